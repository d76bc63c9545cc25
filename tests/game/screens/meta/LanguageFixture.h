/*
 * Prepares the screen tests that depend on languages. The constructor writes a language list and a
 * French string table as resources, hands the list to the language manager and then opens the
 * scene, so the resources and the manager are ready before a screen is built. Derived fixtures may
 * pass a shorter list of their own.
 */
#pragma once

#include "game/data/MultiLanguageManager.h"

#include "screens/ScreenFixture.h"

#include <string>
#include <utility>
#include <vector>

/// The screens with the game's full list of 23 languages, each named in its own script, and a second string table,
/// French, which holds the texts of the settings, the language popup and the leaderboards.
class LanguageFixture : public ScreenFixture {
protected:
    // Positions in allLanguages(), counted from 0. They hold only while that order stays as it is,
    // and a fixture that offers another list needs its own numbers.
    static constexpr int english = 0;
    static constexpr int french = 2;

    using Languages = std::vector<std::pair<const char*, const char*>>;

    static Languages allLanguages() {
        return {{"english", "English"},
                {"chinese", "简体中文"},
                {"french", "Français"},
                {"italian", "Italiano"},
                {"german", "Deutsch"},
                {"spanish", "Español"},
                {"netherlands", "Nederlands"},
                {"russian", "Русский"},
                {"korean", "한국어"},
                {"japanese", "日本語"},
                {"portuguese", "Português"},
                {"arabic", "العربية"},
                {"norwegian", "Norsk bokmål"},
                {"turkish", "Türkçe"},
                {"vietnamese", "Tiếng Việt"},
                {"chinese_tradition", "繁體中文"},
                {"thailand", "ไทย"},
                {"indonesia", "Bahasa Indonesia"},
                {"persian", "فارسی"},
                {"finland", "Suomi"},
                {"sweden", "Svenska"},
                {"norway", "Norsk nynorsk"},
                {"hindi", "हिन्दी"}};
    }

    explicit LanguageFixture(const Languages& offered = allLanguages()) {
        std::string list = "[";
        // Builds a JSON array; the comma is left out while the text is still just "[", and an
        // empty list gives "[]". The names go in unescaped, so they must not contain quotes or
        // backslashes.
        for (const auto& [type, name] : offered)
            list += std::string(list.size() > 1 ? "," : "") + R"({"type":")" + type + R"(","name":")" + name + "\"}";
        writeResource("data/language_support.json", list + "]");
        // Keys differ by case: "TOTAL" is the heading for tokens, "Total" the all-time period.
        writeResource("language/french/strMap.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<string>
    <item key="Settings_Title" value="Paramètres"/>
    <item key="Settings_Language" value="Langue"/>
    <item key="Settings_SoundEffect" value="Effets sonores"/>
    <item key="Settings_Vibrate" value="Vibration"/>
    <item key="Settings_TermOfService" value="Conditions d'utilisation"/>
    <item key="Settings_PrivacyPolicy" value="Politique de confidentialité"/>
    <item key="Settings_RemoveAccountData" value="Supprimer les données"/>
    <item key="TOTAL" value="Jetons"/>
    <item key="SCORE" value="Points"/>
    <item key="Week" value="Cette semaine"/>
    <item key="Month" value="Ce mois-ci"/>
    <item key="Total" value="Depuis toujours"/>
    <item key="My Rank" value="Mon classement"/>
    <item key="TOP" value="Meilleurs"/>
</string>
)");
        // Reads the list written above, so it has to come after the resource.
        MultiLanguageManager::getInstance()->init("data/language_support.json");
        openScene();
    }

    static MultiLanguageManager& languages() { return *MultiLanguageManager::getInstance(); }

    // A null popup gives the same "(missing)" as an unknown path, so a popup that did not open
    // shows up as a failed comparison.
    static std::string textOf(const ui::Component* popup, const std::string& path) {
        const ui::Object* object = popup ? popup->findPath(path) : nullptr;
        return object ? object->getText() : "(missing)";
    }
};
