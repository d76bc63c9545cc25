/*
 * Runs the currency popup, whose coin type is stored before handleInit and decides which page is
 * bound, which texts it gets and which controls updateUI enables. A purchase checks the diamond
 * balance, writes the new one and then posts a notification, which this popup itself observes to
 * redraw its labels. When the diamonds fall short, nothing is charged: the popup removes itself
 * and opens the diamond page instead. Parts that the package lacks stay null and are passed over.
 */
#include "game/screens/meta/FGUICoinLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/activity/ActivityManager.h"
#include "game/screens/BannerState.h"
#include "game/screens/VideoRequest.h"
#include "game/screens/home/FGUICollectEffect.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

#include <string>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char closeSound[] = "sound/menuClick.mp3";
constexpr char videoPlacement[] = "diamond";

/// The page components, by coin type; the controller "c1" shows page `coinType - 1`.
const char* pageName(int coinType) {
    // Type 3 and any other value outside the four cases give null, and handleInit then binds no
    // page.
    switch (coinType) {
    case FGUICoinLayer::coinPage: return "m_CoinItem";
    case FGUICoinLayer::diamondPage: return "m_diamondItem";
    case FGUICoinLayer::removePage: return "m_removeItem";
    case FGUICoinLayer::battlePassPage: return "m_battlePassItem";
    default: return nullptr;
    }
}

/// The four cells of the coin page, the gift and then the three exchanges: the coins each shows, and where.
constexpr int coinLabels[] = {FGUICoinLayer::dailyCoins, 100, 1100, 12999};
// The names pair by position with coinLabels, so m_coinLable3 shows "x1100". The last three
// amounts there repeat the coins of the exchanges table, so a changed rate has to be changed in
// both.
constexpr const char* coinLabelNames[] = {"m_coinLable1", "m_coinLable2", "m_coinLable3", "m_coinLable4"};
constexpr const char* exchangeButtonNames[] = {"m_coinBtn1", "m_coinBtn2", "m_coinBtn3"};

std::string times(int amount) {
    return "x" + std::to_string(amount);
}

GameData& data() {
    return *GameData::getInstance();
}

void post(const char* name) {
    engine::Engine::instance().notifications().post(name);
}

void setEnabled(ui::Button* button, bool enabled) {
    if (!button)
        return;
    button->setGrayed(!enabled);
    button->setTouchable(enabled);
}

} // namespace

engine::Ref<FGUICoinLayer> FGUICoinLayer::create(int coinType) {
    auto popup = engine::make<FGUICoinLayer>();
    popup->setCoinType(coinType);
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

engine::Ref<FGUICoinLayer> FGUICoinLayer::open(int coinType) {
    ui::Root* root = ui::Root::current();
    if (!root)
        return nullptr;
    auto popup = create(coinType);
    if (popup)
        root->addChild(popup, popupOrder);
    return popup;
}

FGUICoinLayer::FGUICoinLayer() {
    ui::Package::addPackage("UI/CoinLayer");
    // Observing starts before the view exists. A notification that comes early is harmless,
    // because the handlers test their labels and the page for null.
    engine::Notifications& notifications = engine::Engine::instance().notifications();
    notifications.observe(this, notifyChangeTotalCoins, [this](engine::Object* payload) { onChangeCoins(payload); });
    notifications.observe(this, notifyChangeTotalDiamond,
                          [this](engine::Object* payload) { onChangeDiamond(payload); });
    notifications.observe(this, notifyLanguage, [this](engine::Object* payload) { _onChangeLanguage(payload); });
}

FGUICoinLayer::~FGUICoinLayer() {
    // The callbacks hold a bare pointer to this popup, so they must be dropped before it is gone.
    // The engine is asked for only while it is started.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUICoinLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("CoinLayer", "main");
    if (!_view)
        return;
    _coins = _view->child<ui::TextField>("m_coins");
    _diamonds = _view->child<ui::TextField>("m_diamonds");
    onChangeCoins(nullptr);
    onChangeDiamond(nullptr);

    const char* name = pageName(getCoinType());
    _page = name ? _view->child<ui::Component>(name) : nullptr;
    if (_page) {
        _page->onClick("m_closeBtn", this, &FGUICoinLayer::onClickCloseBtn);
        switch (getCoinType()) {
        case coinPage: bindCoinPage(); break;
        case diamondPage: bindDiamondPage(); break;
        case removePage: bindQuestionPage(&FGUICoinLayer::onClickConfirmBtn); break;
        case battlePassPage: bindQuestionPage(&FGUICoinLayer::onClickBattleLevelUpBtn); break;
        default: break;
        }
        _onChangeLanguage(nullptr);
    }
    // Runs even when no page was found, so the controller is still set from the coin type.
    updateUI();
    _view->playTransition("in");
}

void FGUICoinLayer::bindCoinPage() {
    if ((_getBtn = _page->child<ui::Button>("m_getBtn")))
        _getBtn->onClick(this, &FGUICoinLayer::onClickCoin1Btn);
    // The handlers are numbered one ahead of the buttons, since the first cell is the gift: index
    // 0 joins m_coinBtn1, onClickCoin2Btn and exchanges[0]. The three tables must keep the same
    // order.
    void (FGUICoinLayer::*handlers[])(ui::Event&) = {&FGUICoinLayer::onClickCoin2Btn, &FGUICoinLayer::onClickCoin3Btn,
                                                     &FGUICoinLayer::onClickCoin4Btn};
    for (int index = 0; index < 3; ++index) {
        ui::Button*& button = _coinBtns[index];
        if (!(button = _page->child<ui::Button>(exchangeButtonNames[index])))
            continue;
        button->onClick(this, handlers[index]);
        // The qualified name reaches the component's setText, which writes into the named child;
        // the button's own setText takes just a text. The prices read "x1", "x10" and "x100".
        button->ui::Component::setText("n2", times(exchanges[index].price));
    }
    for (int index = 0; index < 4; ++index)
        _page->setText(coinLabelNames[index], times(coinLabels[index]));
}

void FGUICoinLayer::bindDiamondPage() {
    if (!(_videoBtn = _page->child<ui::Button>("m_videoBtn")))
        return;
    _videoBtn->onClick(this, &FGUICoinLayer::onClickDiamondBtn);
    _videoLeftText = _videoBtn->child<ui::TextField>("n5");
    _videoLeftImage = _videoBtn->child<ui::Image>("n8");
    _page->setText("m_amount", times(videoDiamonds));
}

// The wipe page and the battle-pass page share the same child names and differ here only in the
// handler of the confirm button.
void FGUICoinLayer::bindQuestionPage(void (FGUICoinLayer::*confirm)(ui::Event&)) {
    _page->onClick("m_noBtn", this, &FGUICoinLayer::onClickCloseBtn);
    if ((_confirmBtn = _page->child<ui::Button>("m_confirmBtn")))
        _confirmBtn->onClick(this, confirm);
}

void FGUICoinLayer::_onChangeLanguage(engine::Object*) {
    if (!_page)
        return;
    // Called directly once the page is bound, and again on each language notification, so a text
    // that must follow the language belongs here and not in the bind methods.
    switch (getCoinType()) {
    case coinPage:
        _page->setText("m_tips", getLocalString("Coins_Exchange"));
        if (_getBtn)
            _getBtn->setText(getLocalString("Get_Button"));
        break;
    case diamondPage:
        _page->setText("m_tips", getLocalString("Diamonds_Exchange"));
        _page->setText("m_info", getLocalString("Diamonds_Video_Info"));
        if (_videoBtn)
            _videoBtn->setText(getLocalString("Watch_Button"));
        break;
    case removePage:
        _page->setText("m_tips", getLocalString("Settings_RemoveAccountData"));
        _page->setText("m_connect", getLocalString("RemoveAccountData_Info"));
        _page->setText("m_noBtn", getLocalString("No_Button"));
        if (_confirmBtn)
            _confirmBtn->setText(getLocalString("Confirm_Button"));
        break;
    case battlePassPage:
        // The buy button keeps the price that the package gives it.
        _page->setText("m_tips", getLocalString("BP_skip_title"));
        _page->setText("m_connect", getLocalString("BP_skip_info"));
        _page->setText("m_noBtn", getLocalString("No_Button"));
        break;
    default: break;
    }
}

void FGUICoinLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUICoinLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUICoinLayer::onChangeCoins(engine::Object*) {
    if (_coins)
        _coins->setText(std::to_string(data().getTotalCoins()));
}

void FGUICoinLayer::onChangeDiamond(engine::Object*) {
    if (_diamonds)
        _diamonds->setText(std::to_string(data().getTotalDiamond()));
}

void FGUICoinLayer::updateUI() {
    if (!_view)
        return;
    if (ui::Controller* pages = _view->getController("c1"))
        pages->setSelectedIndex(getCoinType() - 1);
    switch (getCoinType()) {
    // The flag is true while today's gift is still to be taken; onClickCoin1Btn clears it.
    case coinPage: setEnabled(_getBtn, data().getIsDailyCoinsNum()); break;
    case diamondPage: {
        // With 3 videos left the button is enabled and shows "3". At 0 or below it is greyed and
        // both the number and its image are hidden.
        const int left = data().getDailyDiamondNum();
        setEnabled(_videoBtn, left >= 1);
        if (_videoLeftImage)
            _videoLeftImage->setVisible(left >= 1);
        if (_videoLeftText) {
            _videoLeftText->setVisible(left >= 1);
            if (left >= 1)
                _videoLeftText->setText(std::to_string(left));
        }
        break;
    }
    case battlePassPage: setEnabled(_confirmBtn, !isBattlePassComplete()); break;
    default: break;
    }
}

void FGUICoinLayer::close() {
    // Removal may drop the last other reference, so this one keeps the popup alive until the
    // method ends. After that the popup may be destroyed: code that follows a call of close must
    // touch no member, and uses only static methods and the game data.
    const engine::Ref<FGUICoinLayer> keep(this);
    removeFromParent();
}

void FGUICoinLayer::replaceByDiamondPage() {
    close();
    open(diamondPage);
}

void FGUICoinLayer::onClickCloseBtn(ui::Event&) {
    close();
    data().playEffect(closeSound);
}

void FGUICoinLayer::onClickCoin1Btn(ui::Event&) {
    // The button and the day's flag are both turned off before the coins are paid, so a second tap
    // finds the gift taken.
    setEnabled(_getBtn, false);
    data().setIsDailyCoinsNum(false);
    FGUICollectEffect::payCoins(dailyCoins, "free_coin", popupOrder);
    data().playEffect(clickSound);
}

void FGUICoinLayer::onClickCoin2Btn(ui::Event&) {
    exchange(exchanges[0]);
}

void FGUICoinLayer::onClickCoin3Btn(ui::Event&) {
    exchange(exchanges[1]);
}

void FGUICoinLayer::onClickCoin4Btn(ui::Event&) {
    exchange(exchanges[2]);
}

void FGUICoinLayer::exchange(const Exchange& exchange) {
    // With 12 diamonds the exchange {10, 1100} leaves 2 and pays 1100 coins. With 9 it charges
    // nothing and the diamond page opens. A balance equal to the price is enough.
    const int diamonds = data().getTotalDiamond();
    if (diamonds < exchange.price) {
        replaceByDiamondPage();
    } else {
        data().setTotalDiamond(diamonds - exchange.price, "diamond_ts");
        // Posted after the balance is written, because onChangeDiamond reads the amount from the
        // game data and not from the payload.
        post(notifyChangeTotalDiamond);
        FGUICollectEffect::payCoins(exchange.coins, "diamond_ts", overlayOrder);
    }
    data().playEffect(clickSound);
}

void FGUICoinLayer::onClickDiamondBtn(ui::Event&) {
    // The popup may be closed before the video's callback runs, so the callback holds it weakly.
    // The daily count and the payment don't depend on it; only the refresh is skipped when it is
    // gone. The count drops first, so that updateUI shows the new one.
    const engine::WeakRef<FGUICoinLayer> popup(this);
    requestRewardedVideo(videoPlacement, [popup] {
        data().setDailyDiamondNum(data().getDailyDiamondNum() - 1);
        if (const engine::Ref<FGUICoinLayer> alive = popup.lock())
            alive->updateUI();
        FGUICollectEffect::payDiamonds(videoDiamonds, "diamond_ad", overlayOrder);
    });
    data().playEffect(clickSound);
}

void FGUICoinLayer::onClickConfirmBtn(ui::Event&) {
    data().deleteUserDefaultXML();
}

bool FGUICoinLayer::isBattlePassComplete() {
    const ActivityManager& pass = *ActivityManager::getInstance();
    // The sum of the points that all the levels need: levels of 10, 20 and 30 are complete from 60
    // points on. Rows that can't be found add nothing, and a table without rows counts as
    // complete. The wide type keeps the sum from overflowing an int.
    long long needed = 0;
    for (int position = 0; position < pass.getActivityCount(); ++position)
        if (const VAReward* row = pass.getActivityReward(position))
            needed += row->getNumber();
    return pass.getBattlePassNumber() >= needed;
}

void FGUICoinLayer::onClickBattleLevelUpBtn(ui::Event&) {
    data().playEffect(clickSound);
    // Past the last level the purchase would add nothing, so nothing is charged.
    if (isBattlePassComplete()) {
        close();
        return;
    }
    const int diamonds = data().getTotalDiamond();
    if (diamonds < battlePassLevelPrice) {
        replaceByDiamondPage();
        return;
    }
    data().setTotalDiamond(diamonds - battlePassLevelPrice, "diamond_ts");
    post(notifyChangeTotalDiamond);
    ActivityManager& pass = *ActivityManager::getInstance();
    // Adds just what the current level still lacks: with 130 points in all, a final number of 50
    // and a current one of 30, the total becomes 150.
    pass.setBattlePassNumber(pass.getBattlePassNumber() + pass.getFinalActivityNumber() - pass.getCurActivityNumber());
    post(notifyActivityNotification);
    close();
}
