#pragma once

#include "ui/Component.h"

namespace ui {
class List;
class TextField;
} // namespace ui

/// The language popup, full screen over the settings: every language that the game offers, in the order of the
/// language list, with the current one marked. Choosing another switches the whole game to it at once and keeps
/// the popup open; only its back button closes it.
class FGUILanguageLayer : public ui::Component {
public:
    /// Null when the package lacks the popup.
    static engine::Ref<FGUILanguageLayer> create();

    /// Adds the package, binds the rows and observes the language.
    FGUILanguageLayer();
    ~FGUILanguageLayer() override;

    /// Builds the popup with a row a language, and eases it in.
    void handleInit() override;

    void onReturnBtn(ui::Event& event);
    /// A row was clicked: its language becomes the current one, unless it is already.
    void onClickItemBtn(ui::Event& event);

private:
    void _onChangeLanguage(engine::Object* payload);

    engine::Ref<ui::Component> _view;
    ui::TextField* _language = nullptr;
    ui::List* _list = nullptr;
};
