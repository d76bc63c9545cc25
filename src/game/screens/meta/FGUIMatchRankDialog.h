#pragma once

#include "ui/Component.h"

/// The global PK rank table: five rows around the player's simulated rank, the player's own row marked. The rows
/// are drawn again only once the integral has grown since they were last drawn. While it is open the ad banner
/// shows; on leaving, the scene's banner state comes back.
class FGUIMatchRankDialog : public ui::Component {
public:
    /// Made and initialised; null when the package lacks the dialog. The caller adds it to the UI root at the popup
    /// order.
    static engine::Ref<FGUIMatchRankDialog> create();

    /// Adds the package "UI/MatchingLayer", binds its rows and follows the language.
    FGUIMatchRankDialog();
    ~FGUIMatchRankDialog() override;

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
