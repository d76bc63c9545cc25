#pragma once

#include "game/core/Property.h"
#include "game/screens/meta/PersonChoiceButton.h"

/// One banner of the profile editor's list, standing behind "ui://PersonLayer/bannerBtn", as a wide card. Banner 0
/// has a picture of its own here and means no banner on the profile. A click on another banner makes it the
/// player's.
class FGUIPersonBannerItem : public PersonChoiceButton {
    PROPERTY(int, BannerID)

public:
    static constexpr char url[] = "ui://PersonLayer/bannerBtn";

    FGUIPersonBannerItem();

    void setPersonBannerItem(int bannerID);

protected:
    int value() const override { return getBannerID(); }
    void setValue(int value) override { setBannerID(value); }
    int current() const override;
    void choose() override;
};
