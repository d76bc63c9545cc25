#pragma once

#include "ui/Button.h"
#include "ui/Component.h"

#include <array>
#include <string>

/// What one slot of the prize wheel holds: the prize, by id from 1, the amount that it shows, and its icon, an item
/// of the wheel's package.
struct MyTurnTableItem {
    int id = 0;
    int amount = 0;
    std::string icon;
};

/// The prize wheel, opened from the title rows of the song list. Eight prizes of coins and diamonds stand on the
/// wheel in a fixed circular order, and each rewarded video spins it once, with no daily limit. The prize is drawn
/// when the video has been watched: the prizes turn round the wheel until it stands in the first slot "n1", the
/// wheel is turned back as far so that nothing seems to move, and the package's spin "t1" brings that slot under
/// the pointer, ticking as each slot passes. Then the prize flies to the top bar and the popup leaves. While a video
/// or a spin is under way, neither another spin nor the close button does anything. While it is open the ad banner
/// shows.
class FGUITurnTableLayer : public ui::Component {
public:
    static constexpr int slotCount = 8;
    /// Slots lie this far apart round the wheel, in degrees clockwise, "n1" at the top under the pointer.
    static constexpr float slotAngle = 360.f / slotCount;

    /// One prize of the starting order: what it shows and pays, and the number of its icon.
    struct Prize {
        int amount;
        bool diamonds;
        int icon;
    };
    /// By id from 1: odd ids are diamonds, even ones coins.
    static constexpr Prize prizes[slotCount] = {{2, true, 1}, {200, false, 2},  {20, true, 3}, {500, false, 4},
                                                {5, true, 1}, {1000, false, 6}, {10, true, 3}, {100, false, 8}};

    /// Made and initialised, the wheel arranged by a first roll; null when the package lacks the popup. The caller
    /// adds it to the UI root at the popup order.
    static engine::Ref<FGUITurnTableLayer> create();
    /// How many places a roll of `a`, 0 to 99, turns the starting order; that many places on stands the prize.
    static int rotationOf(int a);

    /// Adds the package "UI/TurnTableLayer".
    FGUITurnTableLayer();

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    /// Refills the wheel in the starting order, turns it by a roll of the engine's random generator, and shows it.
    void _setTurnTableReward();
    /// Exchanges the whole content of two slots.
    static void _ItemSwap(MyTurnTableItem& a, MyTurnTableItem& b);
    /// Each slot "n1" to "n8" of the wheel shows its item's amount and icon; a slot the package lacks is skipped.
    void _updateUI();
    /// Shows the prize in the first slot, which the player data holds since the video was watched, with a flight to
    /// the top bar, and makes the wheel usable again.
    void _showTurnTableReward();

    /// Spins the wheel once after a rewarded video.
    void onClickVideoBtn(ui::Event& event);
    void onClickCloseBtn(ui::Event& event);

    /// The content of a slot, from 0 for "n1".
    const MyTurnTableItem& getItem(int index) const { return _items.at(index); }
    /// A video or a spin is under way.
    bool isSpinning() const { return _spinning; }

private:
    /// The video was watched: draws the prize and spins the wheel to it.
    void spin();
    /// Each slot that passes the pointer ticks and flicks it.
    void tickPassingSlots();
    /// How many slots have passed the pointer since the wheel stood at 0.
    int slotsPassed() const;
    /// The prize of item 0; none for an id outside the wheel.
    const Prize* prizeOfFirstSlot() const;
    /// Adds the prize of item 0 to the player data.
    void storeTurnTableReward();

    std::array<MyTurnTableItem, slotCount> _items{};
    /// The rotation of the last roll, which the wheel shows.
    int _rotation = 0;
    bool _spinning = false;
    int _ticked = 0;
    engine::Ref<ui::Component> _view;
    ui::Component* _pan = nullptr;
    ui::Object* _pointer = nullptr;
    ui::Button* _videoBtn = nullptr;
    ui::Button* _closeBtn = nullptr;
};
