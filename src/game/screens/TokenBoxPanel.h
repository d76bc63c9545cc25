#pragma once

#include "ui/Component.h"

namespace ui {
class Button;
class ProgressBar;
} // namespace ui

/// The song-wave token box and the battle-pass entry beside it, as the song page and the result show them: a
/// component whose controller "c1" shows the box alone (1) or beside the battle pass while a season runs (0). The box
/// is "m_collectNote", or "m_collectNote1" beside the battle pass, each with its bar "m_rewardPro" (text "score") and
/// its chest "m_rewardBtn"; the battle pass is the button "m_battlepassBtn" with its bar, "m_tips" and "m_level".
/// The panel keeps no value: each show reads the managers again.
class TokenBoxPanel {
public:
    /// What a press of the box did.
    enum class Press {
        /// The ladder has no reward to collect toward.
        NoReward,
        /// The tokens are not complete yet: the popup of what the box holds opened.
        Previewed,
        /// The tokens are complete: the chest was asked to open.
        Opened,
    };

    /// Finds the parts of `view` and empties the bars.
    explicit TokenBoxPanel(ui::Component& view);

    /// Sends a press of either chest to `onBox` and of the battle pass to `onBattlePass`.
    template <class Owner>
    void bind(Owner* owner, void (Owner::*onBox)(ui::Event&), void (Owner::*onBattlePass)(ui::Event&)) {
        _view.onClick("m_collectNote.m_rewardBtn", owner, onBox);
        // The compact box takes the press on its whole card, of which its chest is a part.
        _view.onClick("m_collectNote1.n6", owner, onBox);
        _view.onClick("m_battlepassBtn", owner, onBattlePass);
    }

    /// The tokens collected toward the current chest, and its chest: closed while they are short, open and bobbing
    /// once they are complete.
    void showSongWaves();
    /// The box alone or beside the battle pass, the season's level and how far into it, and whether a reward waits.
    void showActivity();
    void showTexts();

    /// The ladder has a reward, and its tokens are complete.
    static bool isComplete();
    /// What a press of the box does: shows what the box holds, or opens its chest.
    Press press();
    /// Opens the chest, then draws the next reward; only when the chest screen opened, so that no tokens are
    /// spent for nothing. Whether it opened.
    bool openChest();
    /// The centre of the token icon of the box that shows, in the coordinates of the UI root: where tokens fly.
    engine::Vec2 tokenTarget() const;

private:
    void showBoxButton(ui::Button* button, bool reached, int rewardType);

    ui::Component& _view;
    ui::ProgressBar* _boxPro = nullptr;
    ui::Object* _boxScore = nullptr;
    ui::Object* _boxTips = nullptr;
    ui::Button* _boxBtn = nullptr;
    ui::ProgressBar* _boxPro2 = nullptr;
    ui::Object* _boxScore2 = nullptr;
    ui::Button* _boxBtn2 = nullptr;
    ui::Button* _battlePassBtn = nullptr;
    ui::ProgressBar* _battlePassPro = nullptr;
    ui::Object* _battlePassScore = nullptr;
    ui::Object* _battlePassTips = nullptr;
    ui::Object* _battlePassLevel = nullptr;
};
