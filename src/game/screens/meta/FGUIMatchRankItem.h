#pragma once

#include "ui/Component.h"

#include <string>

namespace ui {
class Loader;
} // namespace ui

/// One row of the global PK rank table, made by the UI runtime for every item "ui://MatchingLayer/rankItem" once
/// the rank dialog has bound the class: the rank, the avatar in its frame, the name and the integral. Its controller
/// "c1" marks the player's own row (page 1).
class FGUIMatchRankItem : public ui::Component {
public:
    /// The package item that this class stands behind.
    static constexpr char itemURL[] = "ui://MatchingLayer/rankItem";

    /// Binds the class to `itemURL`: every row of that item made from now on is one.
    static void bindToPackage();

    void onConstruct() override;

    void setRankNumber(int rank);
    void setPlayerName(const std::string& name);
    void setPlayerScore(int score);
    /// The avatar's song cover; 0 shows the tutorial song's, and nothing without its record.
    void setPlayerIconID(int iconID);
    void setPlayerFrameID(int frameID);

private:
    ui::Object* _rankNumber = nullptr;
    ui::Object* _playName = nullptr;
    ui::Object* _score = nullptr;
    ui::Loader* _frame = nullptr;
    ui::Loader* _icon = nullptr;
};
