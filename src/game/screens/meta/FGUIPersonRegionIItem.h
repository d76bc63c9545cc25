#pragma once

#include "game/core/Property.h"

#include "ui/Component.h"

#include <string>

namespace ui {
class Controller;
class Loader;
class TextField;
} // namespace ui

/// One row of the profile editor's region list, standing behind "ui://PersonLayer/regionItem": a country with its
/// flag, or the letter that heads the countries whose names begin with it. A country row shows a mark while it is
/// the player's country, and a click on another makes it the player's; a letter takes no touches.
class FGUIPersonRegionIItem : public ui::Component {
    /// The row's key in the country map: the name shown, or the letter.
    PROPERTY(std::string, CountryCode)
    /// The value for that key: the code that the profile stores, or the same letter.
    PROPERTY(std::string, CountryName)

public:
    static constexpr char url[] = "ui://PersonLayer/regionItem";
    /// The heights of a letter's row and a country's, in design pixels.
    static constexpr float letterHeight = 64;
    static constexpr float countryHeight = 96;

    ~FGUIPersonRegionIItem() override;

    /// Clears the row and listens for another country being chosen.
    void handleInit() override;
    /// Finds the look's controllers, texts and flag, and takes its own clicks.
    void onConstruct() override;

    /// The row of `code`, the map's key, and `name`, its value: a letter when the two are the same.
    void setPersonRegionItem(const std::string& code, const std::string& name);
    bool isLetter() const { return getCountryCode() == getCountryName(); }

    void onClickSelectBtn(ui::Event& event);
    /// Shows whether the row is the player's country; the current row asks for its page to be filled again.
    void onChangeCountry(engine::Object* payload);

private:
    void showSelected();
    void showPressed(bool pressed);

    ui::Controller* _look = nullptr;
    ui::Controller* _select = nullptr;
    ui::TextField* _letter = nullptr;
    ui::Loader* _flag = nullptr;
    ui::TextField* _name = nullptr;
    ui::Object* _press = nullptr;
};
