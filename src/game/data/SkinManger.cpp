/*
 * Loads the skin catalogue from a CSV table and joins it with the unlocks and the selection kept
 * in the engine's store. init has to run first, since the lookups by id search the loaded list and
 * the setters ignore an id they do not find there. Changes go to memory and to the store in the
 * same call.
 */
#include "game/data/SkinManger.h"

#include "game/data/CsvNumber.h"
#include "game/data/GCCsvHelper.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <string>

namespace {

constexpr char skinTable[] = "data/skin_list.csv";
constexpr char selectedSkinKey[] = "key_song_skin_id";
/// Followed by the skin's id in decimal.
constexpr char skinUnlockKey[] = "key_skin_record";
constexpr int defaultSkin = 101;
constexpr unsigned headerRows = 2;

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

// The id follows without a separator, as in "key_skin_record101". PersonManger's keys have an
// underscore before the id, so the two sets stay apart in the store.
std::string unlockKey(int id) {
    return skinUnlockKey + std::to_string(id);
}

} // namespace

SkinManger* SkinManger::getInstance() {
    return engine::single<SkinManger>();
}

void SkinManger::init() {
    readTable();
    for (int index = 0; index < getSkinCount(); ++index)
        _skins[index]->setIsUnLock(store().getBool(unlockKey(_skins[index]->getID()), false));
    // Assigned directly and not through setSkinID, so reading the selection writes nothing back to
    // the store.
    _skinID = store().getInt(selectedSkinKey, defaultSkin);
}

void SkinManger::readTable() {
    _skins = {};
    setSkinCount(0);
    GCCsvHelper table;
    if (!table.openAndResolveFile(skinTable))
        return;
    int count = 0;
    for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
        if (*table.getData(row, 0) == '\0')
            continue;
        // Rows with an empty first cell are skipped before this test, so blank rows after the
        // thirtieth skin cause no warning.
        if (count == skinRoom) {
            engine::log::warning(engine::format("%s holds more than %d skins: row %u and those after it are dropped",
                                                skinTable, skinRoom, row));
            break;
        }
        engine::Ref<SkinModel> skin = engine::make<SkinModel>();
        skin->setID(csvNumber(table.getData(row, 0)));
        skin->setSkinName(table.getData(row, 1));
        skin->setUnlockType(csvNumber(table.getData(row, 2)));
        skin->setUseMoney(csvNumber(table.getData(row, 3)));
        _skins[count++] = skin;
    }
    // Set last, once the entries are filled: loops over the catalogue trust that those below the
    // count are not null.
    setSkinCount(count);
}

// Compares ids in file order, so when an id is repeated the later skin cannot be reached this way.
SkinModel* SkinManger::getSkinByID(int id) const {
    for (int index = 0; index < getSkinCount(); ++index)
        if (_skins[index]->getID() == id)
            return _skins[index];
    return nullptr;
}

void SkinManger::setSkinID(int id) {
    if (!getSkinByID(id))
        return;
    _skinID = id;
    store().setInt(selectedSkinKey, id);
}

void SkinManger::saveSkinUnlock(int id, bool unlocked) {
    SkinModel* skin = getSkinByID(id);
    if (!skin)
        return;
    skin->setIsUnLock(unlocked);
    store().setBool(unlockKey(id), unlocked);
    setSkinID(id);
}
