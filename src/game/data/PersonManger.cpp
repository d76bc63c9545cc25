#include "game/data/PersonManger.h"

#include "game/data/CsvNumber.h"
#include "game/data/GCCsvHelper.h"

#include "engine/Engine.h"

namespace {

constexpr char itemTable[] = "data/personlist.csv";
constexpr char countryTable[] = "data/country.csv";
/// Followed by the item's id in decimal.
constexpr char itemUnlockKey[] = "key_skin_record_";
constexpr unsigned headerRows = 1;

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

std::string unlockKey(int id) {
    return itemUnlockKey + std::to_string(id);
}

/// The first character of a name, whole even when it takes several bytes: a lone first byte of a name such as
/// "Åland Islands" would be no letter at all. A broken sequence gives its first byte alone.
std::string firstLetter(const std::string& name) {
    const auto lead = static_cast<unsigned char>(name[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > name.size())
        return name.substr(0, 1);
    for (size_t index = 1; index < length; ++index)
        if ((static_cast<unsigned char>(name[index]) & 0xC0) != 0x80)
            return name.substr(0, 1);
    return name.substr(0, length);
}

} // namespace

PersonManger* PersonManger::getInstance() {
    return engine::single<PersonManger>();
}

void PersonManger::init() {
    readItems();
    readCountries();
    setCountryCount(static_cast<int>(_countries.size()));
    for (const engine::Ref<PersonModel>& item : _items)
        item->setIsUnLock(store().getBool(unlockKey(item->getID()), false) || item->getUnLockType() == 0);
}

void PersonManger::readItems() {
    _items.clear();
    setPersonCount(0);
    GCCsvHelper table;
    if (!table.openAndResolveFile(itemTable))
        return;
    for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
        if (*table.getData(row, 0) == '\0')
            continue;
        engine::Ref<PersonModel> item = engine::make<PersonModel>();
        item->setID(csvNumber(table.getData(row, 0)));
        item->setPersonName(table.getData(row, 1));
        item->setPersonType(csvNumber(table.getData(row, 2)));
        item->setProfileID(csvNumber(table.getData(row, 3)));
        item->setFrameID(csvNumber(table.getData(row, 4)));
        item->setBannerID(csvNumber(table.getData(row, 5)));
        item->setUnLockType(csvNumber(table.getData(row, 6)));
        item->setIsVIPUsed(csvNumber(table.getData(row, 7)) == 1);
        _items.push_back(item);
        setPersonCount(getPersonCount() + 1);
    }
}

void PersonManger::readCountries() {
    _countries.clear();
    GCCsvHelper table;
    if (!table.openAndResolveFile(countryTable))
        return;
    for (unsigned row = headerRows; row < table.getRowCount(); ++row)
        addCountry(table.getData(row, 1), table.getData(row, 2));
}

// A row without a name has no letter to sort under and nothing to show in the list, so it is left out.
void PersonManger::addCountry(const std::string& code, const std::string& name) {
    if (name.empty())
        return;
    const std::string letter = firstLetter(name);
    _countries.emplace(letter, letter);
    _countries.emplace(name, code);
}

void PersonManger::savePersonUnlock(int id, bool unlocked) {
    for (const engine::Ref<PersonModel>& item : _items) {
        if (item->getID() != id)
            continue;
        item->setIsUnLock(unlocked);
        store().setBool(unlockKey(id), unlocked);
        return;
    }
}

PersonModel* PersonManger::getPersonByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_items.size()))
        return nullptr;
    return _items[index];
}
