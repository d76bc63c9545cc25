#pragma once

#include "ui/Button.h"

/// A row of the profile editor that stands for one value of the player's profile: a tab, an avatar, a frame or a
/// banner. It shows itself selected while its value is the player's; a click on another value chooses it, and the
/// row of that kind which then finds itself current asks the editor to fill its page again. Rows are reused, so the
/// value is set whenever the list fills the row.
class PersonChoiceButton : public ui::Button {
public:
    ~PersonChoiceButton() override;

    /// Clears the value and listens for another choice of its kind.
    void handleInit() override;
    /// Takes its own clicks.
    void onConstruct() override;

    /// Plays the page sound, and chooses this row's value when it is not the current one.
    void onClickSelectBtn(ui::Event& event);
    /// Shows whether the value is the current one; the current row asks for its page to be filled again.
    void onChangeChoice(engine::Object* payload);

protected:
    /// `changed` names the notification of its kind of row.
    explicit PersonChoiceButton(const char* changed) : _changed(changed) {}

    /// The value the row stands for.
    virtual int value() const = 0;
    virtual void setValue(int value) = 0;
    /// The player's choice of this kind now.
    virtual int current() const = 0;
    /// Stores the value as the player's choice and announces it.
    virtual void choose() = 0;
    /// Posts the notification of the row's kind, then `display`'s, when there is one, for the profile displays.
    void announce(const char* display = nullptr);
    /// Shows whether the row is the current choice.
    void showSelected() { setSelected(value() == current()); }

private:
    const char* _changed;
};
