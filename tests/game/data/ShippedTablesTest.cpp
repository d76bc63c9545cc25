/*
 * Cross-checks the game's real data: ids against each other, items and countries against their
 * pictures, reward weights against their total, and every translation against English. Each test
 * lets a manager load its table through init() and then walks the entries through the getters. The
 * static helpers bypass the managers and read through the engine's file access, which gives the
 * tests a second view of the same resources.
 */
#include "game/data/MultiLanguageManager.h"
#include "game/data/PersonManger.h"
#include "game/data/SkinManger.h"
#include "game/data/SongWaveManger.h"

#include "ShippedResources.h"

#include <tinyxml2.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

/// The tables and pictures of the built resources, read as the game reads them.
class ShippedTablesTest : public ShippedResources {
protected:
    /// A picture in the form its name says, no longer scrambled.
    /// The texts of a language's table by key; empty when it cannot be read.
    static std::map<std::string, std::string> textsOf(const std::string& folder) {
        std::map<std::string, std::string> texts;
        const std::optional<std::string> bytes =
            engine::Engine::instance().files().read("language/" + folder + "/strMap.xml");
        tinyxml2::XMLDocument document;
        if (!bytes || document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS)
            return texts;
        // An item without a key lands under the empty key and one without a value becomes an empty
        // text, so the translation test can notice them. When a key is repeated, the last value
        // wins.
        for (const tinyxml2::XMLElement* item = document.RootElement()->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
            texts[item->Attribute("key") ? item->Attribute("key") : ""] =
                item->Attribute("value") ? item->Attribute("value") : "";
        return texts;
    }

    /// What a text hands to the game besides its words: its placeholders and markup, in order.
    static std::string slotsOf(const std::string& text) {
        // For example, "50% off %s" gives "% %s": each percent sign is taken with the character
        // after it, and the loop then steps past both, so "%%" counts once. A percent sign at the
        // very end is ignored. Of markup only the brackets are kept, not the words between them.
        std::string slots;
        for (size_t at = 0; at < text.size(); ++at)
            if (text[at] == '%' && at + 1 < text.size())
                slots += text.substr(at++, 2);
            else if (text[at] == '[' || text[at] == ']')
                slots += text[at];
        return slots;
    }

    static bool isPicture(const std::string& path) {
        // Looks at the leading bytes only: the JPEG marker for a .jpg path, the PNG signature for
        // any other. A file that cannot be read counts as no picture.
        const std::optional<std::string> bytes = engine::Engine::instance().files().read(path);
        return bytes &&
               (path.ends_with(".jpg") ? bytes->starts_with("\xFF\xD8\xFF") : bytes->starts_with("\x89PNG\r\n\x1a\n"));
    }
};

TEST_F(ShippedTablesTest, SkinsStartOnAFreeSkin) {
    SkinManger& skins = *SkinManger::getInstance();
    skins.init();
    ASSERT_GE(skins.getSkinCount(), 2);
    // No skin has been chosen at this point, so getSkinID() gives the default, which must be
    // usable without unlocking.
    const SkinModel* first = skins.getSkinByID(skins.getSkinID());
    ASSERT_NE(first, nullptr) << "the skin of a fresh install is in the table";
    EXPECT_TRUE(first->isUsable());
    // The counterpart to the free skin: 102 must exist and still be locked on a fresh install.
    ASSERT_NE(skins.getSkinByID(102), nullptr);
    EXPECT_FALSE(skins.getSkinByID(102)->isUsable());
    std::set<int> ids;
    for (int index = 0; index < skins.getSkinCount(); ++index)
        EXPECT_TRUE(ids.insert(skins.getSkinList()[index]->getID()).second) << "skin ids are unique";
}

TEST_F(ShippedTablesTest, ProfileItemsHaveUniqueIdsAndTheirPictures) {
    PersonManger& persons = *PersonManger::getInstance();
    persons.init();
    ASSERT_GT(persons.getPersonCount(), 0);
    EXPECT_TRUE(isPicture("frame/ph_pic_0.png")) << "the starting frame";
    EXPECT_TRUE(isPicture("banner/pf_banner_0.png")) << "the list's entry for no banner";
    std::set<int> ids;
    // Gathers the item types that occur, so the check after the loop fails both when a type is
    // missing and when an unknown one appears.
    std::set<int> kinds;
    for (int index = 0; index < persons.getPersonCount(); ++index) {
        const PersonModel& item = *persons.getPersonByIndex(index);
        SCOPED_TRACE(item.getID());
        // The battle pass unlocks an item by its id, whatever its kind.
        EXPECT_TRUE(ids.insert(item.getID()).second) << "item ids are unique";
        kinds.insert(item.getPersonType());
        // Avatars are song covers, which belong to the catalogue's art.
        if (item.getPersonType() == 2)
            EXPECT_TRUE(isPicture(engine::format("frame/ph_pic_%d.png", item.getFrameID())));
        else if (item.getPersonType() == 3)
            EXPECT_TRUE(isPicture(engine::format("banner/pf_banner_%d.png", item.getBannerID())));
        else
            EXPECT_EQ(item.getPersonType(), 1);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
}

TEST_F(ShippedTablesTest, EveryCountryHasItsFlagAndNoCountryCanBeChosenAgain) {
    PersonManger& persons = *PersonManger::getInstance();
    persons.init();
    // The count includes the letter headers, so the number of real countries is somewhat lower
    // than the figure compared here.
    EXPECT_GT(persons.getCountryCount(), 200);
    bool hasNoCountry = false;
    for (const auto& [name, code] : persons.getCountryInfo()) {
        // An equal name and code mark a letter header, which has no flag.
        if (name == code)
            continue;
        SCOPED_TRACE(name);
        // Either code stands for the entry without a country. Its picture is a JPEG with a fixed
        // name, while the others are PNG files named after their code.
        const bool isEarth = code == "Aearth" || code == "0";
        hasNoCountry = hasNoCountry || isEarth;
        EXPECT_TRUE(isPicture(isEarth ? "country/Aearth.jpg" : "country/" + code + ".png"));
    }
    EXPECT_TRUE(hasNoCountry) << "a row stands for no particular country, the default";
}

TEST_F(ShippedTablesTest, TokenBoxRewardsWeighAHundredAndPayWhatTheyShow) {
    SongWaveManger& waves = *SongWaveManger::getInstance();
    waves.init();
    ASSERT_GT(waves.getSongWaveRewardCount(), 0);
    int weights = 0;
    std::set<int> chests;
    for (int index = 0; index < waves.getSongWaveRewardCount(); ++index) {
        // Selects the row by index, although the setter speaks of an id; getSongWaveModel() then
        // returns that row, so the two calls must stay in this order.
        waves.setRewardID(index);
        const SongWaveModel& reward = *waves.getSongWaveModel();
        SCOPED_TRACE(reward.getID());
        weights += reward.getRateNum();
        chests.insert(reward.getRewardType());
        // A target of 0 would be reached before anything was done.
        EXPECT_GT(reward.getFinishNum(), 0);
        EXPECT_TRUE(reward.getCoinsNum() > 0 || reward.getDiamondsNum() > 0 || reward.getMusicID() == -1)
            << "the chest pays coins, diamonds or a locked song";
        // The chest grants no profile item, so a row that names one would promise what it never pays.
        EXPECT_EQ(reward.getCoverID(), 0);
        EXPECT_EQ(reward.getFrameID(), 0);
        EXPECT_EQ(reward.getBannerID(), 0);
    }
    // With a total of 100, each row's weight reads directly as its chance in percent; changing one
    // row means balancing another.
    EXPECT_EQ(weights, 100);
    // Each of the three chest types needs at least one reward, and no other type may occur.
    EXPECT_EQ(chests, (std::set<int>{1, 2, 3}));
}

TEST_F(ShippedTablesTest, EveryOfferedLanguageHasEveryEnglishTextWithItsPlaceholders) {
    const std::map<std::string, std::string> english = textsOf("english");
    // Without this stop an unreadable English table would leave nothing to compare, and the inner
    // loop would pass without checking a text.
    ASSERT_FALSE(english.empty());
    MultiLanguageManager& languages = *MultiLanguageManager::getInstance();
    languages.init("data/language_support.json");
    EXPECT_EQ(languages.getSupportCount(), 23);
    for (const LanguageDisplayName& offered : languages.getDisplayNameList().first(languages.getSupportCount())) {
        // Loading moves the manager to this language, so the folder read next belongs to the entry
        // being checked.
        languages.loadLanguage(offered.code, false);
        const std::string folder = languages.getCurLanguageString();
        SCOPED_TRACE(folder);
        EXPECT_FALSE(offered.name.empty());
        EXPECT_EQ(languages.getCurLanguageType(), offered.code) << "an offered language loads its own table";
        // Another code that resolves to the English folder has no table name of its own and would
        // show English under a foreign name.
        EXPECT_TRUE(offered.code == 0 || folder != "english");
        const std::map<std::string, std::string> texts = textsOf(folder);
        // Equal sizes, together with every English key being found below, mean that both tables
        // have exactly the same keys. A mismatch ends the whole test, so later languages go
        // unchecked until it is resolved.
        ASSERT_EQ(texts.size(), english.size());
        for (const auto& [key, words] : english) {
            const auto translated = texts.find(key);
            ASSERT_NE(translated, texts.end()) << key;
            EXPECT_FALSE(translated->second.empty()) << key;
            // Order matters as well as number: a translation that swaps %d and %s would be given
            // its arguments in the wrong places when the text is formatted.
            EXPECT_EQ(slotsOf(translated->second), slotsOf(words)) << key;
        }
    }
}

} // namespace
