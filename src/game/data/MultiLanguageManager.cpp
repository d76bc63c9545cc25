/*
 * Reads the offered languages from a JSON list, picks the current one and loads its string table.
 * A choice travels as a numeric code: a list name or a locale prefix is turned into a code, the
 * code is checked against the offered list, and its folder name completes the path given to
 * CStrinCfg. The list must therefore be read before a language is loaded, which init sees to.
 * changeLanguage goes through the same load and adds the saving and the notification.
 */
#include "game/data/MultiLanguageManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/data/CStrinCfg.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr char savedLanguageKey[] = "save_cur_language";

struct LanguageEntry {
    int code;
    /// The name that the language list uses; null for a language that the list cannot offer.
    const char* listName;
    const char* folder;
};

// Codes jump from 15 to 20, so an entry is found by its code and not by its position: index 16
// holds code 20. The code is also what the store keeps, so renumbering would change the meaning of
// a choice already saved.
constexpr LanguageEntry languages[] = {
    {0, "english", "english"},
    {1, "chinese", "chinese"},
    {2, "french", "french"},
    {3, "italian", "italian"},
    {4, "german", "german"},
    {5, "spanish", "spanish"},
    {6, "netherlands", "netherlands"},
    {7, "russian", "russian"},
    {8, "korean", "korean"},
    {9, "japanese", "japanese"},
    {10, nullptr, "hungarian"},
    {11, "portuguese", "portuguese"},
    {12, "arabic", "arabic"},
    {13, "norwegian", "norwegian"},
    {14, nullptr, "polish"},
    {15, "turkish", "turkish"},
    {20, "vietnamese", "vietnamese"},
    {21, "chinese_tradition", "chinese_tradition"},
    {22, "thailand", "thailand"},
    {23, "indonesia", "indonesia"},
    {24, "persian", "persian"},
    {25, "finland", "finland"},
    {26, "sweden", "sweden"},
    {27, "norway", "norway"},
    {28, "hindi", "hindi"},
};

/// 0, English, for a name that is not in the table.
int codeOfListName(std::string_view name) {
    // The null test must precede the comparison, because a string_view cannot be built from a null
    // pointer.
    for (const LanguageEntry& language : languages)
        if (language.listName && name == language.listName)
            return language.code;
    return 0;
}

const char* folderOfCode(int code) {
    for (const LanguageEntry& language : languages)
        if (language.code == code)
            return language.folder;
    return "english";
}

// Gives an empty string for an entry that is not an object, an absent member or a value that is
// not a string. The object test comes first because FindMember may only be called on an object.
std::string stringMember(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject())
        return {};
    const auto member = entry.FindMember(name);
    if (member == entry.MemberEnd() || !member->value.IsString())
        return {};
    return {member->value.GetString(), member->value.GetStringLength()};
}

struct LocaleLanguage {
    std::string_view prefix;
    int code;
};

// "nb" and "no" share code 13, while "nn" has its own, 27. "zh" stands here for code 1;
// deviceLanguage settles the traditional variant, 21, before it searches this table.
constexpr LocaleLanguage localeLanguages[] = {
    {"en", 0},  {"zh", 1},  {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},  {"nl", 6},  {"ru", 7},  {"ko", 8},
    {"ja", 9},  {"hu", 10}, {"pt", 11}, {"ar", 12}, {"nb", 13}, {"no", 13}, {"pl", 14}, {"tr", 15}, {"vi", 20},
    {"th", 22}, {"id", 23}, {"fa", 24}, {"fi", 25}, {"sv", 26}, {"nn", 27}, {"hi", 28},
};

bool isTraditionalChinese(std::string_view region) {
    for (std::string_view part : {"TW", "HK", "Hant"})
        if (region.find(part) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

MultiLanguageManager* MultiLanguageManager::getInstance() {
    return engine::single<MultiLanguageManager>();
}

void MultiLanguageManager::init(const char* path) {
    readLanguageList(path);
    // The device's language is just the fallback for a missing key. It is loaded without being
    // saved, so until the player chooses, a changed device locale takes effect at the next init.
    const int saved = engine::Engine::instance().store().getInt(savedLanguageKey, deviceLanguage());
    loadLanguage(saved, false);
}

// Read again from the start, so that a second call never offers a language twice.
void MultiLanguageManager::readLanguageList(const char* path) {
    _displayNames = {};
    setSupportCount(0);
    const std::string name = path ? path : "";
    const std::optional<std::string> text = engine::Engine::instance().files().read(name);
    rapidjson::Document list;
    // The text is tested before it is dereferenced. The iterative flag makes RapidJSON parse
    // without recursion, so deeply nested input cannot exhaust the call stack.
    if (!text || list.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size()).HasParseError() ||
        !list.IsArray()) {
        engine::log::warning(engine::format("The language list %s is missing or not a JSON array", name.c_str()));
        return;
    }
    for (const rapidjson::Value& entry : list.GetArray()) {
        // Checked before the write: the count is also the next free index, so at 30 the array is
        // full.
        if (getSupportCount() == maxLanguages) {
            engine::log::warning(engine::format("The language list %s offers more than %d languages; the rest are "
                                                "left out",
                                                name.c_str(), maxLanguages));
            return;
        }
        _displayNames[getSupportCount()] = {codeOfListName(stringMember(entry, "type")), stringMember(entry, "name")};
        setSupportCount(getSupportCount() + 1);
    }
}

void MultiLanguageManager::loadLanguage(int language, bool save) {
    // Code 10, as the locale "hu" gives it, has no list name and so is never offered; it becomes 0
    // and the table is read from "language/english/strMap.xml".
    setCurLanguageType(findOffered(language) ? language : 0);
    // Saves the code that was accepted, not the argument, so a refused language is stored as 0.
    if (save)
        engine::Engine::instance().store().setInt(savedLanguageKey, getCurLanguageType());
    CStrinCfg* strings = CStrinCfg::getInstance();
    strings->setStringFile(engine::format("language/%s/strMap.xml", getCurLanguageString()));
    strings->loadString();
}

void MultiLanguageManager::changeLanguage(int language) {
    // Loading comes before the post, so that observers who set their texts again find the new
    // strings.
    loadLanguage(language, true);
    engine::Engine::instance().notifications().post(notifyLanguage);
}

const char* MultiLanguageManager::getCurLanguageString() const {
    return folderOfCode(getCurLanguageType());
}

std::span<const LanguageDisplayName> MultiLanguageManager::getDisplayNameList() const {
    // The count has a public setter, so it is clamped to keep the span inside the array. The span
    // views the manager's own entries, which reading the list again overwrites.
    return {_displayNames.data(), static_cast<size_t>(std::clamp(getSupportCount(), 0, maxLanguages))};
}

std::string MultiLanguageManager::getCurLanguageName() const {
    const LanguageDisplayName* offered = findOffered(getCurLanguageType());
    return offered ? offered->name : std::string();
}

const LanguageDisplayName* MultiLanguageManager::findOffered(int language) const {
    const std::span<const LanguageDisplayName> offered = getDisplayNameList();
    const auto found = std::ranges::find(offered, language, &LanguageDisplayName::code);
    return found == offered.end() ? nullptr : &*found;
}

// Splits the locale at its first separator. "zh_Hant_HK" gives "zh" and "_Hant_HK", hence 21;
// "zh_CN" gives 1; "pt-BR" gives 11.
int deviceLanguage() {
    const std::string_view locale = engine::Engine::instance().devices().locale;
    const size_t end = locale.find_first_of("_-.@");
    const std::string_view language = locale.substr(0, end);
    // Without a separator the region must be set to empty by hand, since substr throws for a
    // position past the end.
    const std::string_view region = end == std::string_view::npos ? std::string_view() : locale.substr(end);
    if (language == "zh" && isTraditionalChinese(region))
        return 21;
    for (const LocaleLanguage& known : localeLanguages)
        if (language == known.prefix)
            return known.code;
    return 0;
}
