#pragma once

#include "game/data/MultiLanguageManager.h"

#include "ui/Component.h"

#include <utility>

namespace ui {
class Controller;
class TextField;
} // namespace ui

/// Posted with no payload after the player chose another language in the language popup; every row marks the
/// current language again.
inline constexpr char notifyChangeSelectLanguage[] = "change_select_language";

/// One row of the language popup, made by the UI runtime for every item "ui://LanguageLayer/languageItem" once the
/// class is bound to it: a language's name, with a mark on the current one.
class FGUILanguageItem : public ui::Component {
public:
    /// The package item that this class stands behind.
    static constexpr char itemURL[] = "ui://LanguageLayer/languageItem";

    /// Binds the class to `itemURL`: every row of that item made from now on is one.
    static void bindToPackage();

    ~FGUILanguageItem() override;

    /// Observes the choice of a language; run when the row is made, before its children exist.
    void handleInit() override;
    /// Finds the mark's controller "c1" and the title.
    void onConstruct() override;

    virtual const LanguageDisplayName& getLanguageName() const { return _languageName; }
    virtual void setLanguageName(LanguageDisplayName languageName) { _languageName = std::move(languageName); }

    /// Shows the language and whether it is the current one.
    void setLanguageItem(LanguageDisplayName entry);
    void onChangeLanguageState(engine::Object* payload);

private:
    LanguageDisplayName _languageName;
    ui::TextField* _title = nullptr;
    ui::Controller* _c1 = nullptr;
};
