/*
 * Feeds small CSV tables to the manager of profile items and countries and checks what it makes of
 * them. The fixture starts the engine in its constructor, so a test writes its tables first and
 * then calls init(), which reads them. Unlocks go through savePersonUnlock() into the storage and
 * come back at the init() that follows a restart.
 */
#include "game/data/PersonManger.h"

#include "EngineFixture.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::StoredValue;

constexpr char itemTable[] = "data/personlist.csv";
constexpr char countryTable[] = "data/country.csv";
constexpr char itemHeader[] = "ID,PersonName,PersonType,ProfileID,FrameID,BannerID,UnLockType,IsVIPUsed\n";

class PersonMangerTest : public support::EngineFixture {
protected:
    PersonMangerTest() { startEngine(); }

    // Looked up on each call, so no test carries a reference to the manager across a restart.
    PersonManger& persons() { return *PersonManger::getInstance(); }

    // Files and stored values survive the stop, so whatever is still unlocked afterwards must have
    // come from the storage.
    void restart() {
        stopEngine();
        startEngine();
        persons().init();
    }

    /// The country map as its pairs in map order.
    std::vector<std::pair<std::string, std::string>> countries() {
        const PersonManger::CountryMap map = persons().getCountryInfo();
        return {map.begin(), map.end()};
    }
};

TEST_F(PersonMangerTest, ReadsTheItemsInFileOrder) {
    // Of seven rows, the one without an id is dropped. Blank or absent fields read as 0 or empty
    // text, and a ninth field is ignored. The last column is true for 1 and 01, but false for 2
    // and yes.
    writeResource(itemTable, std::string(itemHeader) + "1001,Sunrise,1,4,0,0,1,0\n"
                                                       ",No id,2,0,3,0,0,1\n"
                                                       "2001,Gold ring,2,,3,,,1,extra\n"
                                                       "3001,Night sky,3,0,0,5,2,01\n"
                                                       "3002,Aurora,3,0,0,6,2,2\n"
                                                       "3003,Stage,3,0,0,7,2,yes\n"
                                                       "3004\n");
    persons().init();

    struct Expected {
        int id;
        const char* name;
        int type, profile, frame, banner, unlockType;
        bool vip;
    };
    const Expected expected[] = {
        {1001, "Sunrise", 1, 4, 0, 0, 1, false},  {2001, "Gold ring", 2, 0, 3, 0, 0, true},
        {3001, "Night sky", 3, 0, 0, 5, 2, true}, {3002, "Aurora", 3, 0, 0, 6, 2, false},
        {3003, "Stage", 3, 0, 0, 7, 2, false},    {3004, "", 0, 0, 0, 0, 0, false},
    };
    ASSERT_EQ(persons().getPersonCount(), 6);
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const PersonModel& item = *persons().getPersonByIndex(index);
        EXPECT_EQ(item.getID(), expected[index].id);
        EXPECT_EQ(item.getPersonName(), expected[index].name);
        EXPECT_EQ(item.getPersonType(), expected[index].type);
        EXPECT_EQ(item.getProfileID(), expected[index].profile);
        EXPECT_EQ(item.getFrameID(), expected[index].frame);
        EXPECT_EQ(item.getBannerID(), expected[index].banner);
        EXPECT_EQ(item.getUnLockType(), expected[index].unlockType);
        EXPECT_EQ(item.getIsVIPUsed(), expected[index].vip);
    }
    // An index just outside either end gives null instead of an item.
    EXPECT_EQ(persons().getPersonByIndex(-1), nullptr);
    EXPECT_EQ(persons().getPersonByIndex(6), nullptr);
}

TEST_F(PersonMangerTest, ItemsToBeWonAreOwnedOnceUnlockedByIdAcrossARestart) {
    // Unlock type 0 is owned from the start, while type 2 stays locked until a record says
    // otherwise.
    writeResource(itemTable,
                  std::string(itemHeader) + "11,Free,2,0,1,0,0,0\n12,Won,2,0,2,0,2,0\n13,Later,3,0,0,1,2,0\n");
    persons().init();
    EXPECT_TRUE(persons().getPersonByIndex(0)->getIsUnLock());
    EXPECT_FALSE(persons().getPersonByIndex(1)->getIsUnLock());

    // The argument is the item's id, not its index: 12 is the item at index 1.
    persons().savePersonUnlock(12, true);
    persons().savePersonUnlock(11, false);
    persons().savePersonUnlock(99, true);
    EXPECT_TRUE(persons().getPersonByIndex(1)->getIsUnLock());

    restart();
    // Comparing the whole storage also shows what is absent: id 99 is in no row and leaves no
    // record, and 13 was never touched. The 0 stored for item 11 does not lock it, because its
    // type makes it free.
    EXPECT_EQ(storage.values, (engine::StoredValues{{"key_skin_record_11", StoredValue(int64_t{0})},
                                                    {"key_skin_record_12", StoredValue(int64_t{1})}}));
    EXPECT_TRUE(persons().getPersonByIndex(0)->getIsUnLock()) << "an item owned from the start stays owned";
    EXPECT_TRUE(persons().getPersonByIndex(1)->getIsUnLock());
    EXPECT_FALSE(persons().getPersonByIndex(2)->getIsUnLock());
}

TEST_F(PersonMangerTest, CountriesSortUnderOneHeaderForEachFirstLetter) {
    // The rows cover the odd cases: a second Norway, whose code XX must not replace NO, a surplus
    // field, an empty name that is dropped, and a name starting with a two-byte letter.
    writeResource(countryTable, "ID,Code,Name\n"
                                "1,NO,Norway\n"
                                "2,BE,Belgium\n"
                                "3,AT,Austria\n"
                                "4,XX,Norway\n"
                                "5,BR,Brazil,ignored\n"
                                "6,AX,\xC3\x85land Islands\n"
                                "7,ZZ,\n"
                                "0,Aearth,Earth\n");
    persons().init();
    // A header is an entry whose name equals its code. Order follows the bytes of the name, so the
    // two-byte letter comes after N, and its header holds both bytes.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A", "A"},
        {"Austria", "AT"},
        {"B", "B"},
        {"Belgium", "BE"},
        {"Brazil", "BR"},
        {"E", "E"},
        {"Earth", "Aearth"},
        {"N", "N"},
        {"Norway", "NO"},
        {"\xC3\x85", "\xC3\x85"},
        {"\xC3\x85land Islands", "AX"},
    };
    EXPECT_EQ(countries(), expected);
    // The count includes the headers: 5 letters and 6 countries make 11.
    EXPECT_EQ(persons().getCountryCount(), 11);
}

TEST_F(PersonMangerTest, MissingTablesLeaveEmptyParts) {
    // The country table has a header row and no data, and the item table is not written at all;
    // both must give empty results.
    writeResource(countryTable, "ID,Code,Name\n");
    persons().init();
    EXPECT_EQ(persons().getPersonCount(), 0);
    EXPECT_EQ(persons().getPersonByIndex(0), nullptr);
    EXPECT_EQ(persons().getCountryCount(), 0);
    EXPECT_TRUE(persons().getCountryInfo().empty());
    // With no items loaded the id is unknown, so nothing may reach the storage.
    persons().savePersonUnlock(1, true);
    EXPECT_TRUE(storage.values.empty());
}

} // namespace
