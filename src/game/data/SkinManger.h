#pragma once

#include "game/core/Property.h"
#include "game/data/SkinModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <array>

/// The skin catalogue of "data/skin_list.csv", the player's unlocks and the selected skin. Unlocks and the selection
/// are saved at once.
class SkinManger : public engine::Object {
public:
    /// The catalogue holds at most this many skins; the rows after them are dropped.
    static constexpr int skinRoom = 30;
    using SkinList = std::array<engine::Ref<SkinModel>, skinRoom>;

    static SkinManger* getInstance();

    ~SkinManger() override = default;

    /// The selected skin; 101 until the saved one is read.
    virtual int getSkinID() const { return _skinID; }
    /// Selects the skin and saves the choice; an id that is not in the catalogue changes nothing.
    virtual void setSkinID(int id);
    PROPERTY(int, SkinCount)

public:
    /// Reads the catalogue, each skin's unlock and the selected skin. A missing table leaves no skins.
    void init();
    /// The catalogue in file order; the first `getSkinCount()` entries are used.
    const SkinList& getSkinList() const { return _skins; }
    /// The first skin with that id, or null.
    SkinModel* getSkinByID(int id) const;
    /// Sets and saves the skin's unlock, then selects it. An id that is not in the catalogue changes nothing.
    void saveSkinUnlock(int id, bool unlocked);

private:
    friend SkinManger* engine::single<SkinManger>();

    SkinManger() = default;
    void readTable();

    int _skinID = 101;
    SkinList _skins;
};
