#pragma once

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/Image.h"
#include "ui/TextField.h"

/// The currency popup, one of four pages chosen when it is made (the coin type): coins (a free gift once a day and
/// three exchanges of diamonds for coins), diamonds (for rewarded videos, a few a day), the wipe of all saved data,
/// and the purchase of the rest of the current battle-pass level. While it is open the ad banner shows; on leaving,
/// the scene's banner state comes back. Its balances follow the currency notifications.
class FGUICoinLayer : public ui::Component {
public:
    static constexpr int coinPage = 1;
    static constexpr int diamondPage = 2;
    static constexpr int removePage = 4;
    static constexpr int battlePassPage = 5;

    /// What the daily gift, a video and the battle-pass level are worth or cost.
    static constexpr int dailyCoins = 100;
    static constexpr int videoDiamonds = 5;
    static constexpr int battlePassLevelPrice = 15;

    /// One exchange of the coin page: its price in diamonds and the coins it gives.
    struct Exchange {
        int price;
        int coins;
    };
    static constexpr Exchange exchanges[] = {{1, 100}, {10, 1100}, {100, 12999}};

    /// Null when the package lacks the popup.
    static engine::Ref<FGUICoinLayer> create(int coinType);
    /// Makes the popup and adds it to the UI root in front of the screens; null without a root or the package.
    static engine::Ref<FGUICoinLayer> open(int coinType);

    /// Adds the package and observes the currency notifications.
    FGUICoinLayer();
    ~FGUICoinLayer() override;

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    virtual int getCoinType() const { return _coinType; }
    virtual void setCoinType(int coinType) { _coinType = coinType; }

    void onChangeCoins(engine::Object* payload);
    void onChangeDiamond(engine::Object* payload);
    /// Shows the page and how much of today's gifts is left.
    void updateUI();

    void onClickCloseBtn(ui::Event& event);
    void onClickCoin1Btn(ui::Event& event);
    void onClickCoin2Btn(ui::Event& event);
    void onClickCoin3Btn(ui::Event& event);
    void onClickCoin4Btn(ui::Event& event);
    void onClickDiamondBtn(ui::Event& event);
    void onClickConfirmBtn(ui::Event& event);
    void onClickBattleLevelUpBtn(ui::Event& event);

    /// Every level of the battle pass is complete, so buying one would add nothing.
    static bool isBattlePassComplete();

private:
    void bindCoinPage();
    void bindDiamondPage();
    void bindQuestionPage(void (FGUICoinLayer::*confirm)(ui::Event&));
    void _onChangeLanguage(engine::Object* payload);
    void exchange(const Exchange& exchange);
    /// This popup leaves, and the diamond page takes its place.
    void replaceByDiamondPage();
    void close();

    int _coinType = 0;
    engine::Ref<ui::Component> _view;
    ui::Component* _page = nullptr;
    ui::TextField* _coins = nullptr;
    ui::TextField* _diamonds = nullptr;
    ui::Button* _getBtn = nullptr;
    ui::Button* _coinBtns[3] = {};
    ui::Button* _videoBtn = nullptr;
    ui::TextField* _videoLeftText = nullptr;
    ui::Image* _videoLeftImage = nullptr;
    ui::Button* _confirmBtn = nullptr;
};
