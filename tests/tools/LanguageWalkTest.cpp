#include "DriverSteps.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"
#include "UiQuery.h"
#include "backends/sqlite/SqliteStorage.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "ui/Object.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using support::Driver;
using support::DriverOptions;

struct Language {
    /// The folder of its table.
    const char* folder;
    /// A device locale that a fresh install reads as this language.
    const char* locale;
};

constexpr Language languages[] = {
    {"english", "en_GB"},     {"german", "de_DE"},    {"french", "fr_FR"},
    {"italian", "it_IT"},     {"spanish", "es_ES"},   {"portuguese", "pt_BR"},
    {"netherlands", "nl_NL"}, {"norwegian", "nb_NO"}, {"norway", "nn_NO"},
    {"sweden", "sv_SE"},      {"finland", "fi_FI"},   {"russian", "ru_RU"},
    {"turkish", "tr_TR"},     {"arabic", "ar_EG"},    {"persian", "fa_IR"},
    {"hindi", "hi_IN"},       {"thailand", "th_TH"},  {"vietnamese", "vi_VN"},
    {"indonesia", "id_ID"},   {"chinese", "zh_CN"},   {"chinese_tradition", "zh_TW"},
    {"japanese", "ja_JP"},    {"korean", "ko_KR"},
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.folder << " (" << language.locale << ")";
}

/// Seconds since 1970 on the first of August 2024, while a battle-pass season is open.
constexpr int64_t seasonOpen = 1722470400;

/// When set, the walk saves a picture of each screen it checks into this folder.
constexpr char shotsVariable[] = "VELMORA_WALK_SHOTS";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// The XML entities that the tables and the packages use, read as what they stand for.
std::string unescaped(const std::string& text) {
    static const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},   {"&gt;", ">"},   {"&quot;", "\""},
                                                                   {"&apos;", "'"}, {"&#10;", "\n"}, {"&amp;", "&"}};
    std::string plain = text;
    for (const auto& [entity, character] : entities)
        for (size_t at = plain.find(entity); at != std::string::npos; at = plain.find(entity, at + 1))
            plain.replace(at, std::string_view(entity).size(), character);
    return plain;
}

/// Every value of an attribute `name` in the file.
std::set<std::string> attributeValues(const std::string& xml, const std::string& name) {
    std::set<std::string> values;
    const std::regex attribute("\\b" + name + "=\"([^\"]*)\"");
    for (auto match = std::sregex_iterator(xml.begin(), xml.end(), attribute); match != std::sregex_iterator(); ++match)
        values.insert(unescaped((*match)[1].str()));
    return values;
}

/// Whether the text holds a word: two letters in a row, which a sign such as "x3" does not.
bool hasWord(const std::string& text) {
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    return std::ranges::adjacent_find(text, [&](char a, char b) { return letter(a) && letter(b); }) != text.end();
}

/// Whether the text's first letter is of the Arabic script, which Arabic and Persian are written in: such a
/// paragraph runs from right to left. One that starts with a Latin letter, as "x2 ..." does, runs from left to
/// right, as the phone's own labels set it.
bool startsInArabicScript(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The script's main block, U+0600 to U+06FF, is the UTF-8 lead bytes D8 to DB.
        if (byte >= 0xD8 && byte <= 0xDB)
            return true;
        // Latin letters, and the lead bytes of other scripts; U+0080 to U+00BF and U+2000 to U+2FFF are
        // punctuation and signs, which have no direction of their own.
        if (std::isalpha(byte) || (byte >= 0xC3 && byte != 0xE2))
            return false;
    }
    return false;
}

/// The words written into the packages as texts and button titles: shown unchanged, they would be English in
/// every language.
std::set<std::string> packageWords() {
    std::set<std::string> words;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_RESOURCES) / "UI")) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string xml = readFile(entry.path());
        for (const char* attribute : {"text", "title", "placeholder"})
            for (const std::string& value : attributeValues(xml, attribute))
                if (hasWord(value))
                    words.insert(value);
    }
    return words;
}

/// The names of the fields that show a player's name or a song's title or artist: such data may be longer than
/// any box, and ends in an ellipsis by design.
bool showsNameOrTitle(const engine::Node& field) {
    static const std::set<std::string> names = {"m_songName", "m_songname", "m_name", "m_author", "m_playName"};
    for (const engine::Node* node = &field; node; node = node->getParent())
        if (names.contains(node->getName()))
            return true;
    return false;
}

/// Names of the objects from the scene down to `node`, joined by dots.
std::string pathOf(const engine::Node& node) {
    std::string path;
    for (const engine::Node* at = &node; at && at->getParent(); at = at->getParent())
        if (!at->getName().empty())
            path = at->getName() + (path.empty() ? "" : "." + path);
    return path;
}

void forEachShown(engine::Node& node, const std::function<void(engine::Node&)>& visit) {
    for (const engine::Ref<engine::Node>& child : node.getChildren())
        if (child->isVisible() && child->getAlpha() > 0) {
            visit(*child);
            forEachShown(*child, visit);
        }
}

/// One walk through the screens from a fresh install whose device speaks the language, by real touches. On each
/// screen every text in view must have all its glyphs and lie inside its box, a label must not be cut, and outside
/// English no word written into a package may show.
class LanguageWalkTest : public FailOnLogFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        const std::string language = GetParam().folder;
        for (const std::string& value : attributeValues(
                 readFile(std::filesystem::path(VELMORA_RESOURCES) / "language" / language / "strMap.xml"), "value"))
            tableValues.insert(value);
        if (language != "english")
            leftInPackages = packageWords();
        if (const char* folder = std::getenv(shotsVariable); folder && *folder) {
            shots = std::filesystem::path(folder) / language;
            std::filesystem::create_directories(shots);
        }
        // A fresh install but for the integral of earlier matches: a later stage, with a longer name, and a place
        // on the world ranking, whose button shows only then.
        folder = support::scratchPath("walk-" + language);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(backends::SqliteStorage(folder).commit({{"key_match_integral", int64_t{1500}}}));
        game = std::make_unique<Driver>(DriverOptions{
            .dataFolder = folder.string(),
            .wallTime = seasonOpen,
            .seed = 20240801,
            .locale = GetParam().locale,
        });
        ASSERT_DONE(game->start());
    }
    void TearDown() override {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Checks every text in view on the screen, once its entry has had `settle` seconds to ease in, and saves its
    /// picture when asked.
    void check(const std::string& screen, double settle = 0.8) {
        ASSERT_DONE(game->wait(settle));
        ++screens;
        engine::Node* scene = game->engine().getRunningScene();
        ASSERT_NE(scene, nullptr) << screen;
        forEachShown(*scene, [&](engine::Node& node) {
            if (auto* field = dynamic_cast<ui::TextField*>(&node))
                checkText(screen, *field);
        });
        if (!shots.empty()) {
            char file[64];
            std::snprintf(file, sizeof file, "%02d-%s.png", screens, screen.c_str());
            ASSERT_DONE(game->shot((shots / file).string()));
        }
    }

    void checkText(const std::string& screen, ui::TextField& field) {
        const std::string& text = field.getText();
        if (text.empty() || field.getWidth() <= 0 || field.getHeight() <= 0)
            return;
        const std::string where =
            std::string(GetParam().folder) + ", " + screen + ", " + pathOf(field) + " \"" + text + "\"";
        const engine::TextMetrics& metrics = field.getMetrics();
        EXPECT_EQ(metrics.missingGlyphs, 0) << where << ": glyphs missing";
        const bool input = dynamic_cast<ui::TextInput*>(&field) != nullptr;
        EXPECT_TRUE(!metrics.isCut || input || showsNameOrTitle(field)) << where << ": cut with an ellipsis";
        const engine::Rect laid = field.getTextBox();
        const float overflow = std::max(
            {-laid.x, -laid.y, laid.x + laid.width - field.getWidth(), laid.y + laid.height - field.getHeight()});
        EXPECT_LE(overflow, 0.5f) << where << ": overflows its box of " << field.getWidth() << "x" << field.getHeight()
                                  << " by " << overflow << " px (text " << laid.width << "x" << laid.height << ")";
        EXPECT_TRUE(!startsInArabicScript(text) || metrics.rightToLeft) << where << ": not set from right to left";
        EXPECT_FALSE(leftInPackages.contains(text) && !tableValues.contains(text))
            << where << ": a word written in the package, not taken from the table";
    }

    /// Taps `path` and waits until `shown` is in view.
    void open(const std::string& path, const std::string& shown) {
        ASSERT_DONE(game->tap(path)) << game->tree();
        ASSERT_DONE(game->untilVisible(shown)) << game->tree();
    }

    /// Taps `button` and waits until `popup` has gone.
    void close(const std::string& popup, const std::string& button) {
        ASSERT_DONE(game->tap(button));
        for (double waited = 0; game->find(popup); waited += Driver::frameSeconds) {
            ASSERT_LT(waited, 5) << popup << " stays after " << button;
            ASSERT_DONE(game->wait(Driver::frameSeconds));
        }
    }

    std::filesystem::path folder;
    std::unique_ptr<Driver> game;
    std::set<std::string> tableValues;
    std::set<std::string> leftInPackages;
    std::filesystem::path shots;
    int screens = 0;
};

TEST_P(LanguageWalkTest, EveryScreenShowsItsTextWholeAndInsideItsBox) {
    ASSERT_DONE(game->untilScene("FGUILoadScene"));
    ASSERT_NO_FATAL_FAILURE(check("load"));

    // The tutorial's tips, page by page, then its field and its result.
    ASSERT_DONE(game->untilScene("FGUIGameScene"));
    ASSERT_DONE(game->untilVisible("okBtn"));
    for (const char* page : {"tips1", "tips2", "tips3"}) {
        ASSERT_NO_FATAL_FAILURE(check(page));
        ASSERT_DONE(game->tap("okBtn"));
    }
    ASSERT_DONE(game->untilVisible("m_startBtn"));
    ASSERT_NO_FATAL_FAILURE(check("tutorial"));
    ASSERT_DONE(game->tap("m_startBtn"));
    ASSERT_DONE(game->play(0));
    ASSERT_DONE(game->untilScene("FGUIOverScene"));
    ASSERT_DONE(game->wait(2));
    ASSERT_NO_FATAL_FAILURE(check("result"));

    // Home, where the day's challenge opens by itself.
    ASSERT_DONE(game->tap("m_Reset.n4"));
    ASSERT_DONE(game->untilScene("FGUIHomeScene"));
    ASSERT_DONE(game->untilVisible("m_dailyText"));
    ASSERT_NO_FATAL_FAILURE(check("daily"));
    ASSERT_DONE(game->tap("m_closeBtn"));
    ASSERT_DONE(game->wait(1));
    ASSERT_NO_FATAL_FAILURE(check("home"));
    for (const char* tab : {"1", "2", "3"}) {
        ASSERT_DONE(game->tap(std::string("m_selectwitch.") + tab));
        ASSERT_NO_FATAL_FAILURE(check(std::string("songs-tab") + tab));
    }
    ASSERT_DONE(game->tap("m_selectwitch.1"));

    // The currency popup's pages, and the dialog of a song that the player cannot afford yet.
    ASSERT_NO_FATAL_FAILURE(open("coinswitch.n0", "m_CoinItem"));
    ASSERT_NO_FATAL_FAILURE(check("coins"));
    ASSERT_NO_FATAL_FAILURE(close("m_CoinItem", "m_CoinItem.m_closeBtn"));
    ASSERT_NO_FATAL_FAILURE(open("coinswitch.n1", "m_diamondItem"));
    ASSERT_NO_FATAL_FAILURE(check("diamonds"));
    ASSERT_NO_FATAL_FAILURE(close("m_diamondItem", "m_diamondItem.m_closeBtn"));
    std::string coinSong;
    for (int row = 0; row < 6 && coinSong.empty(); ++row)
        if (game->find("m_songList." + std::to_string(row) + ".m_goldBtn"))
            coinSong = "m_songList." + std::to_string(row);
    ASSERT_NE(coinSong, "") << "a song for coins on the hot tab";
    ASSERT_NO_FATAL_FAILURE(open(coinSong + ".m_goldBtn", "m_CoinItem"));
    ASSERT_NO_FATAL_FAILURE(check("unlock"));
    ASSERT_NO_FATAL_FAILURE(close("m_CoinItem", "m_CoinItem.m_closeBtn"));

    // The token box, the battle pass and the prize wheel.
    ASSERT_NO_FATAL_FAILURE(open("m_collectNote1", "n_tokenBox"));
    ASSERT_NO_FATAL_FAILURE(check("tokens"));
    ASSERT_NO_FATAL_FAILURE(close("n_tokenBox", "m_returnBtn"));
    ASSERT_NO_FATAL_FAILURE(open("m_battlepassBtn", "m_activityName"));
    ASSERT_NO_FATAL_FAILURE(check("battlepass"));
    ASSERT_NO_FATAL_FAILURE(close("m_activityName", "m_closeBtn"));
    ASSERT_DONE(game->tap("m_selectwitch.0"));
    ASSERT_DONE(game->wait(0.5));
    ASSERT_NO_FATAL_FAILURE(open("m_turnTable", "m_videoBtn"));
    ASSERT_NO_FATAL_FAILURE(check("wheel"));
    ASSERT_NO_FATAL_FAILURE(close("m_videoBtn", "m_closeBtn"));

    // The PK lobby, whose rules open by themselves the first time, then the search.
    ASSERT_DONE(game->tap("m_pk"));
    ASSERT_DONE(game->untilVisible("m_MatchBtn"));
    ASSERT_DONE(game->untilVisible("m_tips1"));
    ASSERT_NO_FATAL_FAILURE(check("pk-rules"));
    ASSERT_NO_FATAL_FAILURE(close("m_tips1", "m_closeBtn"));
    ASSERT_NO_FATAL_FAILURE(check("pk"));
    // The world ranking, whose button shows once the player has won some integral.
    ASSERT_NO_FATAL_FAILURE(open("m_rankingBtn", "rankDialog.m_closeBtn"));
    ASSERT_NO_FATAL_FAILURE(check("pk-ranking"));
    ASSERT_NO_FATAL_FAILURE(close("rankDialog", "rankDialog.m_closeBtn"));
    ASSERT_DONE(game->tap("m_MatchBtn"));
    ASSERT_DONE(game->untilScene("FGUIMatchChallengeScene"));
    // A song that comes with the game is found in a few seconds: the search is checked at once.
    ASSERT_NO_FATAL_FAILURE(check("search", 0.1));
    ASSERT_DONE(game->tap("m_QuitBrn"));
    ASSERT_DONE(game->untilScene("FGUIHomeScene"));
    ASSERT_DONE(game->untilVisible("m_MatchBtn"));

    // The leaderboards, board by board.
    ASSERT_DONE(game->tap("m_rank"));
    ASSERT_DONE(game->untilVisible("m_scoreBtn"));
    ASSERT_NO_FATAL_FAILURE(check("ranking"));
    for (const char* board : {"m_scoreBtn", "m_totalBtn", "m_weekBtn", "m_monthBtn"}) {
        ASSERT_DONE(game->tap(board));
        ASSERT_NO_FATAL_FAILURE(check(std::string("ranking-") + board));
    }

    // The profile editor's pages.
    ASSERT_NO_FATAL_FAILURE(open("m_head", "m_selectList"));
    for (const char* page : {"0", "1", "2", "3", "4"}) {
        ASSERT_DONE(game->tap(std::string("m_selectList.") + page));
        ASSERT_NO_FATAL_FAILURE(check(std::string("profile") + page));
    }
    ASSERT_NO_FATAL_FAILURE(close("m_selectList", "m_closeBtn"));

    // The settings, the language popup and the question before the data is removed.
    ASSERT_NO_FATAL_FAILURE(open("m_setbtn", "m_languageBtn"));
    ASSERT_NO_FATAL_FAILURE(check("settings"));
    ASSERT_NO_FATAL_FAILURE(open("m_removeDataBtn", "m_removeItem"));
    ASSERT_NO_FATAL_FAILURE(check("remove-data"));
    ASSERT_NO_FATAL_FAILURE(close("m_removeItem", "m_removeItem.m_noBtn"));
    ASSERT_NO_FATAL_FAILURE(open("m_languageBtn", "m_language"));
    ASSERT_NO_FATAL_FAILURE(check("languages"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalkTest, testing::ValuesIn(languages),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.folder); });

} // namespace
