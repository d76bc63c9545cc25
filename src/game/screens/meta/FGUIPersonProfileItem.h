#pragma once

#include "game/core/Property.h"
#include "game/screens/meta/PersonChoiceButton.h"

/// One avatar of the profile editor's grid, standing behind "ui://PersonLayer/profileBtn": a song cover that the
/// player owns. A click on another avatar makes it the player's.
class FGUIPersonProfileItem : public PersonChoiceButton {
    /// The cover id of the avatar.
    PROPERTY(int, ProfileID)

public:
    static constexpr char url[] = "ui://PersonLayer/profileBtn";

    FGUIPersonProfileItem();

    /// Shows avatar `profileID`; 0 shows the tutorial song's cover.
    void setPersonProfileItem(int profileID);

protected:
    int value() const override { return getProfileID(); }
    void setValue(int value) override { setProfileID(value); }
    int current() const override;
    void choose() override;
};
