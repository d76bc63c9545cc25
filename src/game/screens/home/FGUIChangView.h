#pragma once

#include "ui/Button.h"
#include "ui/Component.h"

/// Posted with a `CCInt` of the tab chosen: 1 songs, 2 PK, 3 leaderboards. The tab bar posts it, the home scene
/// shows the page.
inline constexpr char notifyChangeMenuState[] = "change_menu_state";

/// The tab bar along the bottom of the home scene: songs, PK and leaderboards. Choosing a tab that is not the current
/// one announces it with `notifyChangeMenuState`; so does making the bar, for its first tab.
class FGUIChangView : public ui::Component {
public:
    static constexpr int songsTab = 1;
    static constexpr int matchTab = 2;
    static constexpr int rankTab = 3;

    /// Made on tab `state`, which it announces; null when the package lacks the bar.
    static engine::Ref<FGUIChangView> create(int state);

    FGUIChangView();
    ~FGUIChangView() override;

    void handleInit() override;

    virtual int getSelectState() const { return _selectState; }
    virtual void setSelectState(int state) { _selectState = state; }

    /// Makes `state` the current tab and shows its button selected, telling no one.
    void selectTab(int state);

    void onChangeSongBtn(ui::Event& event);
    void onChangePKBtn(ui::Event& event);
    void onChangeRankBtn(ui::Event& event);

private:
    void onChangeTab(ui::Event& event, int tab);
    void showSelected();
    void _onChangeLanguage(engine::Object* payload);

    engine::Ref<ui::Component> _view;
    /// Songs, PK and leaderboards, in tab order.
    ui::Button* _buttons[3] = {};
    int _selectState = songsTab;
};
