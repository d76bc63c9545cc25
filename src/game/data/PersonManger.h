#pragma once

#include "game/core/Property.h"
#include "game/data/PersonModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <map>
#include <string>
#include <vector>

/// The avatars, frames and banners that the profile can win, with their unlocks, and the countries that the player
/// may choose. Filled once from "data/personlist.csv" and "data/country.csv".
class PersonManger : public engine::Object {
public:
    /// Display name to country code, ordered byte by byte. Each distinct first letter of a name is also a key,
    /// mapped to itself, so that it sorts just before the names that begin with it.
    using CountryMap = std::map<std::string, std::string>;

    static PersonManger* getInstance();

    ~PersonManger() override = default;

    /// The number of catalogue items.
    PROPERTY(int, PersonCount)
    /// The number of entries of the country map, letters included.
    PROPERTY(int, CountryCount)

public:
    /// Reads both tables and the unlocks. A table that cannot be read leaves its part empty.
    void init();
    /// Sets and saves the unlock of the first item with that id; an id that no item has changes nothing.
    void savePersonUnlock(int id, bool unlocked);
    /// The item at that place in file order, or null outside the catalogue.
    PersonModel* getPersonByIndex(int index) const;
    CountryMap getCountryInfo() const { return _countries; }

private:
    friend PersonManger* engine::single<PersonManger>();

    PersonManger() = default;
    void readItems();
    void readCountries();
    void addCountry(const std::string& code, const std::string& name);

    std::vector<engine::Ref<PersonModel>> _items;
    CountryMap _countries;
};
