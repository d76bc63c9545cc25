/*
 * Drives the language choice and the text lookup over small resource files that each test can
 * replace. The fixture's constructor writes a list of three languages and their string tables;
 * start() then runs the engine and lets the language manager read a list, after which
 * getLocalString answers from the loaded table. Tests steer the result through the device locale,
 * the list and the tables, and read it back from the manager, the lookup and the stored values.
 * Stored values outlast stopEngine(), which is what the restart test relies on.
 */
#include "game/data/CStrinCfg.h"
#include "game/data/MultiLanguageManager.h"

#include "EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

constexpr char listPath[] = "data/language_support.json";

class LocalisationTest : public support::EngineFixture {
protected:
    LocalisationTest() {
        // Codes 0, 2 and 21 are the ones on offer here. Several tests depend on German and
        // Japanese being absent, so adding a language can change their outcome.
        writeResource(listPath, R"([{"type": "english", "name": "English"},
                                    {"type": "french", "name": "Français"},
                                    {"type": "chinese_tradition", "name": "繁體中文"}])");
        writeTable("english", {{"Title", "Songs"}, {"Percent", "50% off %s"}});
        // French lacks Percent and has a key of its own, so a test can tell a text left over from
        // an earlier table from one in the current table.
        writeTable("french", {{"Title", "Chansons"}, {"Only_French", "Bonjour"}});
        writeTable("chinese_tradition", {{"Title", "歌曲"}});
    }

    // Keys and values are pasted into the XML without escaping, so they must not contain quotes,
    // ampersands or angle brackets.
    void writeTable(const std::string& folder, const Items& items) {
        std::string xml = "<string>";
        for (const auto& [key, value] : items)
            xml += "<item key=\"" + key + "\" value=\"" + value + "\"/>";
        writeResource("language/" + folder + "/strMap.xml", xml + "</string>");
    }

    /// Starts the game as the load scene does.
    MultiLanguageManager& start(const char* list = listPath) {
        startEngine();
        MultiLanguageManager* languages = MultiLanguageManager::getInstance();
        languages->init(list);
        return *languages;
    }

    // Null means that no choice was ever stored, which differs from a stored 0 for English. The
    // pointer refers to the entry inside the storage, so ask again after a change.
    const engine::StoredValue* savedLanguage() const {
        const auto found = storage.values.find("save_cur_language");
        return found == storage.values.end() ? nullptr : &found->second;
    }
};

struct FirstStart {
    const char* locale;
    int language;
    const char* title;
    const char* name;
};

TEST_F(LocalisationTest, FirstStartShowsTheDeviceLanguageWhenItIsOffered) {
    // German has a code of its own, 4, but the list does not offer it, so de_DE ends at English,
    // 0.
    const FirstStart starts[] = {
        {"fr_FR", 2, "Chansons", "Français"},
        {"zh_TW", 21, "歌曲", "繁體中文"},
        {"de_DE", 0, "Songs", "English"},
    };
    for (const FirstStart& expected : starts) {
        SCOPED_TRACE(expected.locale);
        devices->locale = expected.locale;
        MultiLanguageManager& languages = start();
        EXPECT_EQ(languages.getCurLanguageType(), expected.language);
        EXPECT_STREQ(getLocalString("Title"), expected.title);
        EXPECT_EQ(languages.getCurLanguageName(), expected.name);
        // A language taken from the device is not stored. That also keeps the rounds independent:
        // a saved code would outlast stopEngine() and decide the next start in place of the
        // locale.
        EXPECT_EQ(savedLanguage(), nullptr);
        stopEngine();
    }
}

TEST_F(LocalisationTest, ChosenLanguageIsSavedAnnouncedAndKeptAfterARestart) {
    MultiLanguageManager& languages = start();
    const engine::Ref<engine::Object> screen = engine::make<engine::Object>();
    int announced = 0;
    // The check inside the callback fixes the order: the new table must already answer lookups
    // when the notification goes out, or a screen redrawing itself here would show the old text.
    engine::Engine::instance().notifications().observe(screen, notifyLanguage, [&](engine::Object*) {
        EXPECT_STREQ(getLocalString("Title"), "Chansons");
        ++announced;
    });

    languages.changeLanguage(2);
    EXPECT_EQ(announced, 1);
    ASSERT_NE(savedLanguage(), nullptr);
    // The choice is stored as a 64-bit integer under the language code, not as the folder name.
    EXPECT_EQ(*savedLanguage(), engine::StoredValue(int64_t{2}));
    EXPECT_STREQ(languages.getCurLanguageString(), "french");

    stopEngine();
    // The locale is unchanged since the first start, so only the stored 2 can bring French back.
    EXPECT_EQ(start().getCurLanguageType(), 2);
    EXPECT_STREQ(getLocalString("Title"), "Chansons");
}

TEST_F(LocalisationTest, ChoosingALanguageThatIsNotOfferedChoosesEnglish) {
    devices->locale = "fr_FR";
    MultiLanguageManager& languages = start();
    // Code 9 belongs to Japanese, which this list leaves out; 10 is a code the device locale can
    // yield although no list name maps to it; 17 and 29 occur in none of the tables here; -1 lies
    // below the range.
    for (int language : {9, 10, 17, 29, -1}) {
        SCOPED_TRACE(language);
        languages.changeLanguage(language);
        EXPECT_EQ(languages.getCurLanguageType(), 0);
        // The fallback is what gets stored, not the code that was asked for, so a restart does not
        // meet the refused code again.
        EXPECT_EQ(*savedLanguage(), engine::StoredValue(int64_t{0}));
        EXPECT_STREQ(languages.getCurLanguageString(), "english");
        EXPECT_STREQ(getLocalString("Title"), "Songs");
        // Going back to French makes the next round start from another language; otherwise a call
        // that did nothing would pass as a fallback to English.
        languages.changeLanguage(2);
    }
}

TEST_F(LocalisationTest, KeyMissingFromTheNewLanguageKeepsTheEarlierText) {
    devices->locale = "fr_FR";
    // The French table is loaded first because of the locale, and English is then laid over it:
    // Title is replaced, while Only_French stays because loading does not clear earlier entries.
    start().changeLanguage(0);
    EXPECT_STREQ(getLocalString("Title"), "Songs");
    EXPECT_STREQ(getLocalString("Only_French"), "Bonjour");
}

TEST_F(LocalisationTest, TextsAreReturnedAsTheyAreAndAnUnknownKeyIsItsOwnText) {
    start();
    // The value holds a lone percent sign and a placeholder; the lookup must hand it over without
    // formatting it.
    EXPECT_STREQ(getLocalString("Percent"), "50% off %s");
    expectLog("No text for the key Nowhere_%s");
    const char* key = "Nowhere_%s";
    // Comparing two char pointers checks the address, so the caller must get back the very pointer
    // it passed in, not a copy of the key.
    EXPECT_EQ(getLocalString(key), key);
    EXPECT_EQ(getLocalString(key), key);
}

TEST_F(LocalisationTest, TableLoadsOnFirstUseWithoutTheList) {
    // No language manager is involved: the path is set before the engine starts, and the first
    // lookup has to read the table.
    CStrinCfg::setStringFile("language/english/strMap.xml");
    startEngine();
    EXPECT_STREQ(getLocalString("Title"), "Songs");
}

struct Offered {
    const char* type;
    int code;
};

TEST_F(LocalisationTest, ListNamesGiveCodesAndTableFolders) {
    const Offered offered[] = {
        {"english", 0},    {"chinese", 1},    {"french", 2},      {"italian", 3},
        {"german", 4},     {"spanish", 5},    {"netherlands", 6}, {"russian", 7},
        {"korean", 8},     {"japanese", 9},   {"portuguese", 11}, {"arabic", 12},
        {"norwegian", 13}, {"turkish", 15},   {"vietnamese", 20}, {"chinese_tradition", 21},
        {"thailand", 22},  {"indonesia", 23}, {"persian", 24},    {"finland", 25},
        {"sweden", 26},    {"norway", 27},    {"hindi", 28},
    };
    std::string list = "[";
    for (const Offered& language : offered) {
        list += std::string(R"({"type": ")") + language.type + R"(", "name": ")" + language.type + R"("},)";
        // Each table's one text is its own folder name, so the lookup below shows which folder was
        // really read.
        writeTable(language.type, {{"Folder", language.type}});
    }
    // Two odd entries close the list, one with a type that has no code and one without members.
    // Both still take a place, hence the size plus 2 below.
    writeResource("data/all.json", list + R"({"type": "hungarian", "name": "Magyar"}, {}])");

    MultiLanguageManager& languages = start("data/all.json");
    const std::span<const LanguageDisplayName> names = languages.getDisplayNameList();
    ASSERT_EQ(names.size(), std::size(offered) + 2);
    for (size_t index = 0; index < std::size(offered); ++index) {
        SCOPED_TRACE(offered[index].type);
        EXPECT_EQ(names[index].code, offered[index].code);
        EXPECT_EQ(names[index].name, offered[index].type);
        languages.changeLanguage(offered[index].code);
        EXPECT_STREQ(languages.getCurLanguageString(), offered[index].type);
        EXPECT_STREQ(getLocalString("Folder"), offered[index].type);
    }
    // A name outside the table is English again, and a missing member is empty.
    EXPECT_EQ(names[std::size(offered)].code, 0);
    EXPECT_EQ(names[std::size(offered)].name, "Magyar");
    EXPECT_EQ(names.back().code, 0);
    EXPECT_EQ(names.back().name, "");
}

TEST_F(LocalisationTest, ListOffersAtMostThirtyLanguages) {
    std::string list = "[";
    for (int index = 0; index < MultiLanguageManager::maxLanguages; ++index)
        list += R"({"type": "english", "name": "English"},)";
    // English fills all 30 places, so French comes as the 31st entry and is dropped; choosing code
    // 2 then ends at 0.
    writeResource("data/long.json", list + R"({"type": "french", "name": "Français"}])");
    expectLog("more than 30 languages");
    MultiLanguageManager& languages = start("data/long.json");
    EXPECT_EQ(languages.getSupportCount(), MultiLanguageManager::maxLanguages);
    languages.changeLanguage(2);
    EXPECT_EQ(languages.getCurLanguageType(), 0);
}

TEST_F(LocalisationTest, MissingOrBrokenListOffersOnlyEnglish) {
    // The first file breaks off before its closing brackets, the second is valid JSON whose top
    // level is an object instead of an array.
    writeResource("data/broken.json", R"([{"type": "french")");
    writeResource("data/object.json", R"({"type": "french", "name": "Français"})");
    // With a readable list this locale would select French, so ending at 0 shows that nothing was
    // taken from the broken files.
    devices->locale = "fr_FR";
    startEngine();
    MultiLanguageManager* languages = MultiLanguageManager::getInstance();
    for (const char* list : {"data/none.json", "data/broken.json", "data/object.json"}) {
        SCOPED_TRACE(list);
        expectLog("is missing or not a JSON array");
        languages->init(list);
        EXPECT_EQ(languages->getSupportCount(), 0);
        EXPECT_EQ(languages->getCurLanguageType(), 0);
        // English still works without a list, but its display name comes from the list and is
        // therefore empty.
        EXPECT_EQ(languages->getCurLanguageName(), "");
        EXPECT_STREQ(getLocalString("Title"), "Songs");
    }
}

TEST_F(LocalisationTest, ItemsWithoutKeyOrValueAreSkipped) {
    writeResource("language/english/strMap.xml", R"(<string>
        <item key="Title" value="Songs"/>
        <item value="orphan"/>
        <item key="Unfinished"/>
        <item key="Blank" value=""/>
    </string>)");
    expectLog("without a key or a value is skipped, line 3");
    expectLog("without a key or a value is skipped, line 4");
    start();
    EXPECT_STREQ(getLocalString("Title"), "Songs");
    // An empty value counts as a text and is returned; only an absent value makes the item
    // skipped.
    EXPECT_STREQ(getLocalString("Blank"), "");
    expectLog("No text for the key Unfinished");
    EXPECT_STREQ(getLocalString("Unfinished"), "Unfinished");
}

// Null content stands for a table file that does not exist.
struct BrokenTable {
    const char* content;
    const char* warning;
};

TEST_F(LocalisationTest, MissingOrBrokenTableLeavesTheTextsAsTheyWere) {
    MultiLanguageManager& languages = start();
    const BrokenTable tables[] = {
        {nullptr, "No string table language/french/strMap.xml"},
        {"<string><item key=\"Title\" value=\"Chansons\"/>", "is not a <string> document"},
        {"<strings><item key=\"Title\" value=\"Chansons\"/></strings>", "is not a <string> document"},
    };
    // The constructor wrote this file, so it has to go before the first case; the later cases
    // write it again with bad content.
    std::filesystem::remove(folder / "resources/language/french/strMap.xml");
    for (const BrokenTable& table : tables) {
        SCOPED_TRACE(table.warning);
        if (table.content)
            writeResource("language/french/strMap.xml", table.content);
        expectLog(table.warning);
        languages.changeLanguage(2);
        // The chosen code changes even though its table cannot be read, while the lookup goes on
        // with the English texts.
        EXPECT_EQ(languages.getCurLanguageType(), 2);
        EXPECT_STREQ(getLocalString("Title"), "Songs");
    }
}

struct DeviceLocale {
    const char* locale;
    int language;
};

TEST_F(LocalisationTest, DeviceLocaleGivesTheLanguageCode) {
    startEngine();
    // Chinese depends on region or script: TW, HK and Hant give 21, the rest 1. Both nb and no
    // give 13, but nn gives 27. An encoding suffix is ignored, and an unknown or empty locale
    // gives 0.
    const DeviceLocale locales[] = {
        {"en_US", 0},  {"zh_CN", 1},  {"zh", 1},     {"zh_TW", 21},      {"zh_HK", 21}, {"zh_Hant_MO", 21},
        {"fr_CA", 2},  {"nb_NO", 13}, {"no", 13},    {"nn_NO", 27},      {"pt_BR", 11}, {"fa_IR", 24},
        {"hi_IN", 28}, {"sv_SE", 26}, {"hu_HU", 10}, {"de_DE.UTF-8", 4}, {"xx_YY", 0},  {"", 0},
    };
    // The engine keeps running through the loop, so deviceLanguage() has to read the locale afresh
    // on each call.
    for (const DeviceLocale& expected : locales) {
        devices->locale = expected.locale;
        EXPECT_EQ(deviceLanguage(), expected.language) << expected.locale;
    }
}

} // namespace
