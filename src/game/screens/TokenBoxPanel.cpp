/*
 * Fills both forms of the token box from the same `SongWaveManger` values, whichever form is on
 * view, and the battle pass from `ActivityManager`. A press tests the token count, then either
 * previews the chest or goes through `openChest`, which moves on to the next reward and redraws
 * the box. The constructor only finds the parts and sets the bars to 0, so the owner calls the
 * show methods for the real values, and again when the managers' values change.
 */
#include "game/screens/TokenBoxPanel.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/Progress.h"
#include "game/screens/UiHelpers.h"

#include "ui/Button.h"
#include "ui/ProgressBar.h"
#include "ui/Transition.h"

#include "engine/Log.h"

#include <string>

namespace {

/// The box button's page once the tokens are complete, and its first ready icon.
constexpr int boxReadyPage = 3;
constexpr int readyIconOffset = 3;

void showText(ui::Object* object, const std::string& text) {
    if (object)
        object->setText(text);
}

} // namespace

// The view is kept by reference and its parts as plain pointers, so it must outlive the panel.
TokenBoxPanel::TokenBoxPanel(ui::Component& view) : _view(view) {
    _boxPro = view.child<ui::ProgressBar>("m_collectNote.m_rewardPro");
    _boxScore = view.child("m_collectNote.m_rewardPro.score");
    _boxTips = view.child("m_collectNote.m_tips");
    _boxBtn = view.child<ui::Button>("m_collectNote.m_rewardBtn");
    _boxPro2 = view.child<ui::ProgressBar>("m_collectNote1.m_rewardPro");
    _boxScore2 = view.child("m_collectNote1.m_rewardPro.score");
    _boxBtn2 = view.child<ui::Button>("m_collectNote1.m_rewardBtn");
    _battlePassBtn = view.child<ui::Button>("m_battlepassBtn");
    _battlePassPro = view.child<ui::ProgressBar>("m_battlepassBtn.m_rewardPro");
    _battlePassScore = view.child("m_battlepassBtn.m_rewardPro.score");
    _battlePassTips = view.child("m_battlepassBtn.m_tips");
    _battlePassLevel = view.child("m_battlepassBtn.m_level");
    for (ui::ProgressBar* bar : {_boxPro, _boxPro2, _battlePassPro})
        if (bar)
            bar->setValue(0);
}

void TokenBoxPanel::showSongWaves() {
    const SongWaveManger& waves = *SongWaveManger::getInstance();
    const int collected = waves.getCurSongWaveNumber();
    const int needed = waves.getRewardSongWaveNumber();
    // Without a reward table there is nothing to collect toward: the box shows its first chest, closed.
    const SongWaveModel* reward = waves.getSongWaveModel();
    const int rewardType = reward ? reward->getRewardType() : 1;
    // The test for a reward comes first because, without one, a count of 0 against a need of 0
    // would pass as complete.
    const bool reached = reward && collected >= needed;
    // With 30 of 40 tokens the text is "30/40" and the bars stand at 75; with 45 of 40 the text is
    // "45/40" while the bars stop at 100.
    const std::string score = engine::format("%d/%d", collected, needed);
    for (ui::ProgressBar* bar : {_boxPro, _boxPro2})
        if (bar)
            bar->setValue(percentOf(collected, needed));
    showText(_boxScore, score);
    showText(_boxScore2, score);
    showBoxButton(_boxBtn, reached, rewardType);
    showBoxButton(_boxBtn2, reached, rewardType);
}

void TokenBoxPanel::showBoxButton(ui::Button* button, bool reached, int rewardType) {
    if (!button)
        return;
    ui::Transition* bobbing = uiHelpers::transitionOrWarn(*button, "t0");
    if (!reached) {
        // Reward types count from 1 and pages from 0, so a closed chest of type 2 is page 1. Page
        // 3 is the ready look, which leaves pages 0 to 2 for types 1 to 3.
        selectPage(button, rewardType - 1);
        if (bobbing)
            bobbing->stop();
        return;
    }
    // Type 2 gives 2 + 3 = 5, so the icon is "sy_bx_ic_2_5".
    button->setIcon(engine::format("ui://Common/sy_bx_ic_2_%d", rewardType + readyIconOffset));
    selectPage(button, boxReadyPage);
    // Repeats without end; a later redraw that finds the tokens short stops it.
    if (bobbing)
        bobbing->play(-1, 0);
}

void TokenBoxPanel::showActivity() {
    const ActivityManager& activity = *ActivityManager::getInstance();
    selectPage(&_view, activity.getIsActivitying() ? 0 : 1);
    const int points = activity.getCurActivityNumber();
    const int needed = activity.getFinalActivityNumber();
    if (_battlePassPro)
        _battlePassPro->setValue(percentOf(points, needed));
    showText(_battlePassScore, engine::format("%d/%d", points, needed));
    showText(_battlePassLevel, engine::format("%d", activity.getBattlePassLevel()));
    // This is the button's own "c1", not the view's controller set above.
    selectPage(_battlePassBtn, activity.isClaimReward() ? 1 : 0);
}

void TokenBoxPanel::showTexts() {
    showText(_boxTips, getLocalString("Info_TokenBox"));
    showText(_battlePassTips, getLocalString("BP_mission"));
    showText(_battlePassBtn, getLocalString("BP_available"));
}

// The same condition as `reached` in `showSongWaves`. The two must agree, or a chest drawn closed
// would open on a press.
bool TokenBoxPanel::isComplete() {
    const SongWaveManger& waves = *SongWaveManger::getInstance();
    return waves.getSongWaveModel() && waves.getCurSongWaveNumber() >= waves.getRewardSongWaveNumber();
}

TokenBoxPanel::Press TokenBoxPanel::press() {
    const SongWaveModel* reward = SongWaveManger::getInstance()->getSongWaveModel();
    if (!reward)
        return Press::NoReward;
    if (!isComplete()) {
        navigation::openRewardLayer(0, reward->getRewardType());
        return Press::Previewed;
    }
    // The answer is `Opened` even if the chest screen does not open; only `openChest` itself tells
    // that.
    openChest();
    return Press::Opened;
}

bool TokenBoxPanel::openChest() {
    if (!navigation::openReceiveAward())
        return false;
    SongWaveManger::getInstance()->updateSongWaveReward();
    // The panel observes nothing, so the box is redrawn here to show the next reward's chest and
    // count.
    showSongWaves();
    return true;
}

engine::Vec2 TokenBoxPanel::tokenTarget() const {
    // The compact box is looked up as optional, and its token is the target only while it is
    // visible; otherwise the flight ends at the large box.
    const ui::Object* beside = _view.optionalChild("m_collectNote1");
    const char* path = beside && beside->isVisible() ? "m_collectNote1.n1" : "m_collectNote.n1";
    const ui::Object* token = _view.child(path);
    return token ? token->localToRoot(token->getSize().centre()) : engine::Vec2{};
}
