#pragma once

#include "game/core/Property.h"
#include "game/screens/meta/PersonChoiceButton.h"

#include <string>

/// One tab of the profile editor's strip, standing behind "ui://PersonLayer/selectBtn": its value is the page it
/// shows, 0 avatars to 4 the name. A click on another tab makes its page the player data's person select type.
class FGUIPersonSelectItem : public PersonChoiceButton {
    /// The page, 0 to 4.
    PROPERTY(int, SelectState)

public:
    static constexpr char url[] = "ui://PersonLayer/selectBtn";

    FGUIPersonSelectItem();

    /// The tab of page `index`, titled with the text of `caption`.
    void setPersonSelectItem(const std::string& caption, int index);

protected:
    int value() const override { return getSelectState(); }
    void setValue(int value) override { setSelectState(value); }
    int current() const override;
    void choose() override;
};
