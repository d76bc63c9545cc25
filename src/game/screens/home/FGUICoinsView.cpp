/*
 * Mirrors the player's balances and profile pictures in the top bar, and turns taps on it into
 * navigation. A notification serves purely as a signal: the handlers ignore its payload and read
 * `GameData` afresh, so whoever posts one must have stored the new value first. `handleInit` finds
 * the parts and then calls the same six handlers to fill them. A part that was not found stays
 * null, and its handler does nothing.
 */
#include "game/screens/home/FGUICoinsView.h"

#include "game/core/Navigation.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/meta/FGUICoinLayer.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

#include <string>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
/// The profile editor's tab of avatars.
constexpr int avatarTab = 0;

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

} // namespace

engine::Ref<FGUICoinsView> FGUICoinsView::create(bool isVisibleBtn) {
    auto bar = engine::make<FGUICoinsView>();
    bar->setIsVisibleBtn(isVisibleBtn);
    bar->handleInit();
    return bar->_view ? bar : nullptr;
}

// Observing starts before the view exists; a notification arriving in between finds null parts and
// changes nothing. The callbacks hold a bare `this`, which is why the destructor must forget them.
FGUICoinsView::FGUICoinsView() {
    const auto observe = [this](const char* name, void (FGUICoinsView::*handler)(engine::Object*)) {
        notifications().observe(this, name, [this, handler](engine::Object* payload) { (this->*handler)(payload); });
    };
    observe(notifyChangeTotalCoins, &FGUICoinsView::onChangeCoins);
    observe(notifyChangeTotalDiamond, &FGUICoinsView::onChangeDiamond);
    observe(notifyChangeTotalStar, &FGUICoinsView::onChangeStarNum);
    observe(notifyChangeCoinsViewAvatar, &FGUICoinsView::_onChangeAvatar);
    observe(notifyChangeCoinsViewFrame, &FGUICoinsView::_onChangeFrame);
    observe(notifyChangeCoinsViewBanner, &FGUICoinsView::_onChangeBanner);
}

FGUICoinsView::~FGUICoinsView() {
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUICoinsView::handleInit() {
    ui::Component::handleInit();
    _view = addFullWidth("Common", "coinswitch");
    if (!_view)
        return;

    if ((_coinBtn = _view->child<ui::Button>("n0")))
        _coinBtn->onClick(this, &FGUICoinsView::onClickCoinBtn);
    if ((_diamondBtn = _view->child<ui::Button>("n1")))
        _diamondBtn->onClick(this, &FGUICoinsView::onClickDiamondBtn);
    _starText = _view->child<ui::TextField>("n2.n2");
    if ((_setBtn = _view->child<ui::Button>("m_setbtn")))
        _setBtn->onClick(this, &FGUICoinsView::onClickSetBtn);
    _banner = _view->child<ui::Loader>("m_banner");
    // The frame and the avatar picture live inside this optional button. Without it all three
    // pointers stay null and the two picture handlers skip their work.
    if ((_headBtn = _view->optionalChild<ui::Button>("m_head"))) {
        _headBtn->onClick(this, &FGUICoinsView::onClickHeadBtn);
        _frame = _headBtn->child<ui::Loader>("frame");
        _avatar = _headBtn->child<ui::Loader>("icon.icon");
    }

    // The first fill has to follow the lookups above: run earlier, it would meet null parts and
    // set nothing.
    _onChangeAvatar(nullptr);
    _onChangeFrame(nullptr);
    _onChangeBanner(nullptr);
    onChangeCoins(nullptr);
    onChangeDiamond(nullptr);
    onChangeStarNum(nullptr);
}

// Shows the stored total. `FGUICollectEffect::payCoins` stores at once but posts on landing, so
// with 100 coins and a reward of 50 this handler turns the counter to 150 when the flight ends, or
// sooner if another notification comes first.
void FGUICoinsView::onChangeCoins(engine::Object*) {
    if (_coinBtn)
        _coinBtn->setText(std::to_string(GameData::getInstance()->getTotalCoins()));
}

void FGUICoinsView::onChangeDiamond(engine::Object*) {
    if (_diamondBtn)
        _diamondBtn->setText(std::to_string(GameData::getInstance()->getTotalDiamond()));
}

void FGUICoinsView::onChangeStarNum(engine::Object*) {
    if (_starText)
        _starText->setText(std::to_string(GameData::getInstance()->getTotalStar()));
}

void FGUICoinsView::_onChangeAvatar(engine::Object*) {
    if (_avatar)
        _avatar->setIcon(ProfilePictures::playerAvatar());
}

void FGUICoinsView::_onChangeFrame(engine::Object*) {
    if (_frame)
        _frame->setIcon(ProfilePictures::frame(GameData::getInstance()->getPlayerFrameID()));
}

void FGUICoinsView::_onChangeBanner(engine::Object*) {
    if (_banner)
        _banner->setIcon(ProfilePictures::banner(GameData::getInstance()->getPlayerBannerID()));
}

void FGUICoinsView::onClickCoinBtn(ui::Event&) {
    FGUICoinLayer::open(FGUICoinLayer::coinPage);
    GameData::getInstance()->playEffect(clickSound);
}

void FGUICoinsView::onClickDiamondBtn(ui::Event&) {
    FGUICoinLayer::open(FGUICoinLayer::diamondPage);
    GameData::getInstance()->playEffect(clickSound);
}

void FGUICoinsView::onClickSetBtn(ui::Event&) {
    navigation::openSetting();
    GameData::getInstance()->playEffect(clickSound);
}

void FGUICoinsView::onClickHeadBtn(ui::Event&) {
    // The tab is chosen before the editor opens, so that it is already set when the editor comes
    // up.
    GameData::getInstance()->setPersonSelectType(avatarTab);
    navigation::openPerson();
    GameData::getInstance()->playEffect(clickSound);
}
