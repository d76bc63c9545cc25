#pragma once

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/Loader.h"
#include "ui/TextField.h"

#include "engine/Geometry.h"

/// The bar across the top of the home and result scenes: the coins, the diamonds and the total stars, the avatar in
/// its frame and the profile banner. The coin and diamond counters open the currency popup on their page, the
/// settings button the settings, and the avatar the profile editor. It reads every value from the player data when
/// one of its notifications comes, and keeps no copy.
class FGUICoinsView : public ui::Component {
public:
    /// The centres of the coin and the diamond icons, in the coordinates of the UI root: where reward flights land.
    static constexpr engine::Vec2 coinTarget{88, 55};
    static constexpr engine::Vec2 diamondTarget{264, 55};

    /// Null when the package lacks the bar. `isVisibleBtn` is kept and read by nothing.
    static engine::Ref<FGUICoinsView> create(bool isVisibleBtn);

    /// Observes the currency and profile notifications.
    FGUICoinsView();
    ~FGUICoinsView() override;

    void handleInit() override;

    virtual bool getIsVisibleBtn() const { return _isVisibleBtn; }
    virtual void setIsVisibleBtn(bool isVisibleBtn) { _isVisibleBtn = isVisibleBtn; }

    void onChangeCoins(engine::Object* payload);
    void onChangeDiamond(engine::Object* payload);
    void onChangeStarNum(engine::Object* payload);
    void _onChangeAvatar(engine::Object* payload);
    void _onChangeFrame(engine::Object* payload);
    void _onChangeBanner(engine::Object* payload);

    void onClickCoinBtn(ui::Event& event);
    void onClickDiamondBtn(ui::Event& event);
    void onClickSetBtn(ui::Event& event);
    void onClickHeadBtn(ui::Event& event);

private:
    bool _isVisibleBtn = false;
    engine::Ref<ui::Component> _view;
    ui::Button* _coinBtn = nullptr;
    ui::Button* _diamondBtn = nullptr;
    ui::TextField* _starText = nullptr;
    ui::Button* _setBtn = nullptr;
    ui::Loader* _banner = nullptr;
    ui::Button* _headBtn = nullptr;
    ui::Loader* _frame = nullptr;
    ui::Loader* _avatar = nullptr;
};
