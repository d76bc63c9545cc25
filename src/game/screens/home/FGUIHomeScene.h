#pragma once

#include "game/core/FGUIBaseScene.h"

#include "ui/Component.h"

#include "engine/Input.h"

class FGUIChangView;
class FGUICoinsView;

/// The hub of the game: a backdrop, the top bar, the tab bar along the bottom and one of three pages, the song list,
/// the PK lobby and the leaderboards. A page is built the first time its tab is chosen and then only shown or
/// hidden. Being built, the scene brings the daily counters up to date; shortly after, it opens the daily challenge
/// once a day. It shows the no-network toast while the connection is lost, and every touch sparks.
class FGUIHomeScene : public FGUIBaseScene {
public:
    /// Brings the daily values and the ranking clock up to date and observes the tab and network notifications.
    FGUIHomeScene();
    ~FGUIHomeScene() override;

    /// Hides the ad banner and starts the touch sparks.
    void onEnter() override;
    /// Forgets every pending video answer, so that none reaches a screen of this scene.
    void onExit() override;
    void continueInit() override;

    /// Shows the page of the tab in a `CCInt`.
    void onChangeMenuState(engine::Object* payload);
    /// Shows the no-network toast while a `CCCBool` says the network is down; removes it otherwise.
    void onChangeNetWorkState(engine::Object* payload);
    /// Sparks at the touch's point. Takes nothing: the touch goes on to the UI.
    void TouchBegin(const engine::Touch& touch);

private:
    engine::Ref<ui::Component>& page(int tab);
    /// The page of a tab, built and added to the UI root; null when the tab has no page to build.
    engine::Ref<ui::Component> buildPage(int tab);
    void openDailyChellenge();

    engine::Ref<FGUICoinsView> _coinsView;
    engine::Ref<FGUIChangView> _changView;
    engine::Ref<ui::Component> _songLayer;
    engine::Ref<ui::Component> _matchingLayer;
    engine::Ref<ui::Component> _rankLayer;
    /// The tab whose page shows; 0 before the first.
    int _shownTab = 0;
    /// In front of the UI, it hears every touch and hands each one on.
    engine::Ref<engine::Node> _touchWatcher;
};
