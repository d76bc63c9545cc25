#pragma once

#include "game/data/activity/VAReward.h"

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/Controller.h"

class FGUICoinLayer;

/// One level row of the battle pass, made by the UI runtime for every item "ui://BattlePassLayer/battlepassItem"
/// once the screen has bound the class: the level, its free reward and its premium reward, each claimable only
/// while its state says so, and on the row of the level in progress a button that buys the rest of it. A claim is
/// saved, then its reward popup opens and stores the reward in the same step. The row draws itself again whenever a
/// claim changes.
class FGUIBattlePassItem : public ui::Component {
public:
    static constexpr char itemURL[] = "ui://BattlePassLayer/battlepassItem";

    /// Binds the class to `itemURL`: every row of that item made from now on is one.
    static void bindToPackage();

    /// Observes the claims.
    FGUIBattlePassItem();
    ~FGUIBattlePassItem() override;

    void handleInit() override;
    void onConstruct() override;

    /// The row shown; it belongs to `ActivityManager`.
    virtual VAReward* getRewardModel() const { return _row.get(); }
    virtual void setRewardModel(VAReward* row) { _row = row; }

    /// Stores the row and shows it; null shows nothing new.
    void setBattlePassItem(VAReward* row);
    void _onChangeUI(engine::Object* payload);

    /// Claims the free reward.
    void onClickSmallBtn(ui::Event& event);
    /// Claims the premium reward.
    void onClickBigBtn(ui::Event& event);
    /// Offers to buy the rest of the current level.
    void onClickDiamondBtn(ui::Event& event);

private:
    void showTrack(ui::Button* button, bool isNomal);
    void claim(bool isNomal);

    engine::WeakRef<VAReward> _row;
    ui::Controller* _type = nullptr;
    ui::Controller* _current = nullptr;
    ui::Controller* _reached = nullptr;
    ui::Object* _level = nullptr;
    ui::Button* _smallBtn = nullptr;
    ui::Button* _bigBtn = nullptr;
    ui::Button* _diamondBtn = nullptr;
    /// The currency popup that the row opened, so that a second finger opens no second one.
    engine::WeakRef<FGUICoinLayer> _buying;
};
