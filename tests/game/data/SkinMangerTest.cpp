/*
 * Exercises the skin catalogue, the selected skin and the saved unlocks by writing a small CSV
 * into the fixture's resources and reading the results back through the SkinManger singleton. A
 * test writes its table before it calls init(), since init() is what reads the rows. What the
 * manager saves lands in the fixture's storage.values, which outlives a stop of the engine, so a
 * test can compare the exact keys there or restart and see what comes back.
 */
#include "game/data/SkinManger.h"

#include "EngineFixture.h"

#include <cstdint>
#include <string>

namespace {

using engine::StoredValue;

constexpr char skinTable[] = "data/skin_list.csv";
constexpr char tableHeaders[] = "ID,SkinName,UnlockType,UseMoney\nid,name,unlock,price\n";

class SkinMangerTest : public support::EngineFixture {
protected:
    SkinMangerTest() { startEngine(); }

    SkinManger& skins() { return *SkinManger::getInstance(); }

    /// Ends the game and starts it again on the same store, as far as the skins go.
    void restart() {
        stopEngine();
        startEngine();
        skins().init();
    }
};

TEST_F(SkinMangerTest, ReadsTheCatalogueInFileOrder) {
    // The second row has no ID and is dropped, so four rows give three skins. An empty name stays
    // empty and an empty price reads as 0. The quoted comma belongs to the name, and numbers are
    // read from their leading digits: "2x" is 2 and "300 coins" is 300.
    writeResource(skinTable, std::string(tableHeaders) + "101,Classic,0,0\n"
                                                         ",Nameless,1,50\n"
                                                         "103,,1,\n"
                                                         "102,\"Neon, bright\",2x,300 coins\n");
    skins().init();

    ASSERT_EQ(skins().getSkinCount(), 3);
    struct Expected {
        int id;
        const char* name;
        int unlockType;
        int useMoney;
    };
    const Expected expected[] = {{101, "Classic", 0, 0}, {103, "", 1, 0}, {102, "Neon, bright", 2, 300}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const SkinModel& skin = *skins().getSkinList()[index];
        EXPECT_EQ(skin.getID(), expected[index].id);
        EXPECT_EQ(skin.getSkinName(), expected[index].name);
        EXPECT_EQ(skin.getUnlockType(), expected[index].unlockType);
        EXPECT_EQ(skin.getUseMoney(), expected[index].useMoney);
        EXPECT_FALSE(skin.getIsUnLock());
    }
    // Neither skin has been unlocked; 101 is usable because its unlock type is 0, while 102 has
    // type 2.
    EXPECT_TRUE(skins().getSkinByID(101)->isUsable());
    EXPECT_FALSE(skins().getSkinByID(102)->isUsable());
    EXPECT_EQ(skins().getSkinByID(104), nullptr);
}

TEST_F(SkinMangerTest, FirstSkinWithAnIdIsTheOneFound) {
    writeResource(skinTable, std::string(tableHeaders) + "101,First,0,0\n101,Second,0,0\n");
    skins().init();
    EXPECT_EQ(skins().getSkinByID(101)->getSkinName(), "First");
}

TEST_F(SkinMangerTest, FreshInstallSelects101WithOrWithoutATable) {
    EXPECT_EQ(skins().getSkinID(), 101);
    skins().init();
    EXPECT_EQ(skins().getSkinCount(), 0);
    EXPECT_EQ(skins().getSkinID(), 101);
    EXPECT_EQ(skins().getSkinByID(101), nullptr);
    // Skin 101 is the selected id even with no catalogue, yet it is not in one, so neither call
    // may write to the store.
    skins().setSkinID(101);
    skins().saveSkinUnlock(101, true);
    EXPECT_TRUE(storage.values.empty());
}

TEST_F(SkinMangerTest, UnlockingSelectsTheSkinAndSurvivesARestart) {
    writeResource(skinTable, std::string(tableHeaders) + "101,Classic,0,0\n102,Neon,1,0\n103,Ember,1,0\n");
    skins().init();
    // Unlocking 102 and then 103 moves the selection along. Saving false for 103 afterwards stores
    // a 0 for it but leaves 103 selected.
    skins().saveSkinUnlock(102, true);
    skins().saveSkinUnlock(103, true);
    skins().saveSkinUnlock(103, false);
    EXPECT_EQ(skins().getSkinID(), 103);

    restart();
    EXPECT_EQ(storage.values, (engine::StoredValues{{"key_skin_record102", StoredValue(int64_t{1})},
                                                    {"key_skin_record103", StoredValue(int64_t{0})},
                                                    {"key_song_skin_id", StoredValue(int64_t{103})}}));
    EXPECT_TRUE(skins().getSkinByID(102)->getIsUnLock());
    EXPECT_FALSE(skins().getSkinByID(103)->getIsUnLock());
    EXPECT_FALSE(skins().getSkinByID(101)->getIsUnLock());
    EXPECT_EQ(skins().getSkinID(), 103);
}

TEST_F(SkinMangerTest, IdsOutsideTheCatalogueChangeNothing) {
    writeResource(skinTable, std::string(tableHeaders) + "101,Classic,0,0\n102,Neon,1,0\n");
    skins().init();
    // Selecting needs a known id, not an unlocked skin: 102 has unlock type 1 and is still
    // accepted. The unknown 999 leaves no key of either sort.
    skins().setSkinID(102);
    skins().setSkinID(999);
    skins().saveSkinUnlock(999, true);
    EXPECT_EQ(skins().getSkinID(), 102);
    EXPECT_EQ(storage.values, (engine::StoredValues{{"key_song_skin_id", StoredValue(int64_t{102})}}));
}

TEST_F(SkinMangerTest, RowsBeyondTheRoomAreDroppedWithALogLine) {
    std::string table = tableHeaders;
    for (int id = 1; id <= SkinManger::skinRoom + 2; ++id)
        table += std::to_string(id) + ",Skin,0,0\n";
    writeResource(skinTable, table);
    // The row number counts from 0 and includes the two header lines, so id n stands in row n + 1:
    // id 30 in row 31 is the last one kept, and id 31 in row 32 is the first one dropped.
    expectLog("data/skin_list.csv holds more than 30 skins: row 32 and those after it are dropped");
    skins().init();
    EXPECT_EQ(skins().getSkinCount(), SkinManger::skinRoom);
    EXPECT_EQ(skins().getSkinList().back()->getID(), SkinManger::skinRoom);
    EXPECT_EQ(skins().getSkinByID(SkinManger::skinRoom + 1), nullptr);
}

} // namespace
