#pragma once

#include "ui/Component.h"

/// The rules of PK matches, over the whole window on the PK backdrop: how a match is played, how integral is won
/// and how stages are climbed, and a button that closes the page. While it is open the ad banner shows; on
/// leaving, the scene's banner state comes back.
class FGUIMatchRuleLayer : public ui::Component {
public:
    /// Made and initialised; null when the package lacks the page. The caller adds it to the UI root at the popup
    /// order.
    static engine::Ref<FGUIMatchRuleLayer> create();

    /// Adds the package "UI/MatchingLayer" and follows the language.
    FGUIMatchRuleLayer();
    ~FGUIMatchRuleLayer() override;

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    void _onChangeLanguage(engine::Object* payload);
    void onReturnBtn(ui::Event& event);

private:
    engine::Ref<ui::Component> _view;
};
