#pragma once

#include "game/core/Property.h"
#include "game/screens/meta/PersonChoiceButton.h"

namespace ui {
class Loader;
}

/// One avatar frame of the profile editor's grid, standing behind "ui://PersonLayer/frameBtn", drawn around the
/// player's avatar so that the player sees how it will look. A click on another frame makes it the player's.
class FGUIPersonFrameItem : public PersonChoiceButton {
    /// Frame 0 is the starting frame.
    PROPERTY(int, FrameID)

public:
    static constexpr char url[] = "ui://PersonLayer/frameBtn";

    FGUIPersonFrameItem();

    void onConstruct() override;

    /// Shows frame `frameID` around the player's avatar.
    void setPersonFrameItem(int frameID);

protected:
    int value() const override { return getFrameID(); }
    void setValue(int value) override { setFrameID(value); }
    int current() const override;
    void choose() override;

private:
    ui::Loader* _avatar = nullptr;
};
