#pragma once

#include "ui/Component.h"

namespace ui {
class Button;
class Controller;
class Loader;
class TextField;
} // namespace ui

/// One row of the match result, made by the UI runtime for every item "ui://MatchOverScene/rankItem" once the
/// result scene has bound the class to it: a participant's place, avatar, name, points and the integral that the
/// place paid. Its controller "c1" marks the player's own row, "c2" a participant still playing.
class FGUIMatchOverItem : public ui::Component {
public:
    /// The package item that this class stands behind.
    static constexpr char itemURL[] = "ui://MatchOverScene/rankItem";

    /// Binds the class to `itemURL`: every row of that item made from now on is one.
    static void bindToPackage();

    /// Forgets the children found by an earlier construction.
    void handleInit() override;
    /// Finds the children and writes the "still playing" label.
    void onConstruct() override;

    /// "1st", "2nd" and "3rd" for places 1 to 3, "4th" for any other; the medal follows.
    void setRankNumber(int rankNumber);
    /// The points scored in the match.
    void setPlayerTotalScore(int score);
    /// The integral that the place paid, as "+%d".
    void setPlayerCurScore(int score);
    /// An avatar is a song cover; 0 shows the tutorial song's, and nothing without its record.
    void setPlayerIconID(int iconID);
    void setPlayerFrameID(int frameID);
    /// Keeps the row unseen for `delay` seconds, then plays its entry "t0".
    void playEffect(float delay);

private:
    ui::Controller* _me = nullptr;
    ui::Controller* _stillIn = nullptr;
    ui::Controller* _place = nullptr;
    ui::TextField* _rankNumber = nullptr;
    ui::TextField* _playName = nullptr;
    ui::TextField* _totalScore = nullptr;
    ui::TextField* _score = nullptr;
    ui::TextField* _progress = nullptr;
    ui::Button* _headBtn = nullptr;
    ui::Loader* _frame = nullptr;
    ui::Loader* _icon = nullptr;
};
