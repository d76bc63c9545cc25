/*
 * Shows one level of the battle pass and turns clicks on it into claims or an offer to buy. The UI
 * runtime makes the row through the bound factory, onConstruct looks up its parts, and the
 * screen's list then hands it a reward through setBattlePassItem. Both tracks are drawn by the
 * same code from a BattlePassTrack, and both claim buttons end in one claim method. The reward
 * states live in ActivityManager, so a notification is enough for the row to fetch its reward
 * again and redraw.
 */
#include "game/screens/meta/FGUIBattlePassItem.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/activity/ActivityManager.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/meta/BattlePassTrack.h"
#include "game/screens/meta/FGUIBattlePassRewardLayer.h"
#include "game/screens/meta/FGUICoinLayer.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";

void selectIndex(ui::Controller* controller, int page) {
    if (controller)
        controller->setSelectedIndex(page);
}

} // namespace

void FGUIBattlePassItem::bindToPackage() {
    // The factory runs handleInit before it hands the row over, because handleInit clears the
    // pointers that onConstruct fills. In the other order the row would lose its buttons and
    // controllers.
    ui::Package::setExtension(itemURL, []() -> engine::Ref<ui::Component> {
        auto row = engine::make<FGUIBattlePassItem>();
        row->handleInit();
        return row;
    });
}

FGUIBattlePassItem::FGUIBattlePassItem() {
    engine::Engine::instance().notifications().observe(this, notifyActivityUpdateClaim,
                                                       [this](engine::Object* payload) { _onChangeUI(payload); });
}

FGUIBattlePassItem::~FGUIBattlePassItem() {
    // The observer's callback captures this row, so it has to be forgotten before the row is gone.
    // With the engine stopped there is nothing to ask.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIBattlePassItem::handleInit() {
    ui::Component::handleInit();
    _type = _current = _reached = nullptr;
    _level = nullptr;
    _smallBtn = _bigBtn = _diamondBtn = nullptr;
}

void FGUIBattlePassItem::onConstruct() {
    ui::Component::onConstruct();
    _type = getController("c1");
    _current = getController("c2");
    _reached = getController("c3");
    _level = child("m_level");
    // Each part is optional: a missing button gets no handler, and the drawing code checks the
    // pointer again.
    if ((_smallBtn = child<ui::Button>("m_smallBtn")))
        _smallBtn->onClick(this, &FGUIBattlePassItem::onClickSmallBtn);
    if ((_bigBtn = child<ui::Button>("m_bigBtn")))
        _bigBtn->onClick(this, &FGUIBattlePassItem::onClickBigBtn);
    if ((_diamondBtn = child<ui::Button>("m_diamondBtn")))
        _diamondBtn->onClick(this, &FGUIBattlePassItem::onClickDiamondBtn);
    // The glow of a claimable reward breathes for as long as the row lives.
    uiHelpers::playForever(*this, "t0");
}

// Safe to call repeatedly, since every visible state is set both ways and a reused row keeps
// nothing of its last level.
void FGUIBattlePassItem::setBattlePassItem(VAReward* row) {
    setRewardModel(row);
    if (!row)
        return;
    const ActivityManager& pass = *ActivityManager::getInstance();
    const int level = pass.getBattlePassLevel();
    if (_level)
        _level->setText(engine::format("%d", row->getLevel()));
    selectIndex(_type, row->getType());
    // With level 3 reached, row 3 is the current one, rows 1 to 3 count as reached and row 4 is
    // the one that may show the buy button. At level 0 no row is current and row 1 may show it.
    selectIndex(_current, level != 0 && row->getLevel() == level ? 1 : 0);
    selectIndex(_reached, row->getLevel() <= level ? 1 : 0);
    showTrack(_smallBtn, true);
    showTrack(_bigBtn, false);
    // The row of the level in progress offers to buy the rest of it.
    if (_diamondBtn)
        _diamondBtn->setVisible(row->getLevel() == level + 1 && !FGUICoinLayer::isBattlePassComplete());
}

void FGUIBattlePassItem::showTrack(ui::Button* button, bool isNomal) {
    if (!button)
        return;
    // The row must be set by now; setBattlePassItem returns on null before it gets here.
    const BattlePassTrack track = BattlePassTrack::of(*_row.get(), isNomal);
    button->setIcon(track.file);
    button->setText(track.name.empty() ? "" : getLocalString(track.name.c_str()));
    if (auto* amount = button->child("m_reward")) {
        const int shown = track.shownAmount();
        amount->setVisible(shown != 0);
        if (shown != 0)
            amount->setText(engine::format("%d", shown));
    }
    // Only a claimable reward takes touches. The pages of the button's "c1" follow the claim
    // states: 0 not reached, 1 claimable, 2 claimed.
    button->setTouchable(track.state == BattlePassTrack::claimable);
    selectIndex(button->getController("c1"), track.state);
}

void FGUIBattlePassItem::_onChangeUI(engine::Object*) {
    // The index of a reward counts from 1 and the positions in ActivityManager from 0, so index 5
    // is read back from position 4.
    if (const VAReward* row = _row.get())
        setBattlePassItem(ActivityManager::getInstance()->getActivityReward(row->getIndex() - 1));
}

void FGUIBattlePassItem::onClickSmallBtn(ui::Event&) {
    claim(true);
}

void FGUIBattlePassItem::onClickBigBtn(ui::Event&) {
    claim(false);
}

void FGUIBattlePassItem::claim(bool isNomal) {
    const VAReward* row = _row.get();
    // The state is read again from the reward instead of relying on the button being untouchable,
    // so a click on a track that is not claimable changes nothing.
    if (!row || BattlePassTrack::of(*row, isNomal).state != BattlePassTrack::claimable)
        return;
    const int position = row->getIndex() - 1;
    ActivityManager& pass = *ActivityManager::getInstance();
    if (isNomal)
        pass.setNomalActivityState(position, BattlePassTrack::claimed);
    else
        pass.setSpecialActivityState(position, BattlePassTrack::claimed);
    const engine::Ref<FGUIBattlePassRewardLayer> popup = FGUIBattlePassRewardLayer::create(position, isNomal);
    if (ui::Root* root = ui::Root::current(); popup && root)
        root->addChild(popup, popupOrder);
    GameData::getInstance()->playEffect(clickSound);
}

void FGUIBattlePassItem::onClickDiamondBtn(ui::Event&) {
    // A popup blocks a second one only while it has a parent. Once it is closed the button works
    // again, even if something still holds the popup.
    if (!_row.get() || (_buying.get() && _buying.get()->getParent()))
        return;
    _buying = FGUICoinLayer::open(FGUICoinLayer::battlePassPage).get();
    GameData::getInstance()->playEffect(clickSound);
}
