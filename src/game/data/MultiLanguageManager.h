#pragma once

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <array>
#include <span>
#include <string>

/// Posted after the current language changed, with no payload; every screen sets its texts again on it.
inline constexpr char notifyLanguage[] = "notify_language";

/// A language that the game offers, as the language list gives it.
struct LanguageDisplayName {
    int code = 0;
    std::string name;
};

/// Which languages the game offers and which one is current, with its string table loaded. The choice is saved;
/// until the player makes one, the device's language is current when it is offered, otherwise English.
class MultiLanguageManager : public engine::Object {
public:
    static constexpr int maxLanguages = 30;

    static MultiLanguageManager* getInstance();

    ~MultiLanguageManager() override = default;

    virtual int getSupportCount() const { return _supportCount; }
    virtual void setSupportCount(int count) { _supportCount = count; }
    virtual int getCurLanguageType() const { return _curLanguageType; }
    virtual void setCurLanguageType(int language) { _curLanguageType = language; }

    /// Reads the offered languages from the list at `path`, then loads the saved or the device's language.
    void init(const char* path);
    /// Makes `language` current when it is offered, English otherwise, and loads its table; `save` keeps the choice.
    void loadLanguage(int language, bool save);
    /// The player's choice: saved, loaded and announced with `notifyLanguage`.
    void changeLanguage(int language);

    /// The folder of the current language's table, also the suffix of per-language data files.
    const char* getCurLanguageString() const;
    /// The offered languages in display order.
    std::span<const LanguageDisplayName> getDisplayNameList() const;
    /// The current language's name in the list, or "" when it is not offered.
    std::string getCurLanguageName() const;

private:
    friend MultiLanguageManager* engine::single<MultiLanguageManager>();

    MultiLanguageManager() = default;
    void readLanguageList(const char* path);
    const LanguageDisplayName* findOffered(int language) const;

    std::array<LanguageDisplayName, maxLanguages> _displayNames;
    int _supportCount = 0;
    int _curLanguageType = 0;
};

/// The language code of the device's locale, as in "fr_FR" or "zh_TW"; English for one the game does not know.
int deviceLanguage();
