#pragma once

#include "ui/Component.h"

#include <string>

namespace ui {

class Loader;
class TextField;

/// A component that the player presses. Its child "title" shows its text and its child "icon" its icon; its
/// controller "button" shows the pages "up", "down", "selected" and "selectedDown", those that it has. While a
/// finger holds it, it shrinks a little about its centre. A toggle flips when clicked, before its click handlers
/// run; a radio selects a page of its group's controller and shows itself selected while that page is chosen.
/// Greyed, it is drawn without colour and takes neither presses nor clicks.
class Button : public Component {
public:
    enum class Mode { Push, Toggle, Radio };

    Button();
    static engine::Ref<Button> create();

    /// `title`, `icon`, `selected`, `mode`, and for a radio `controller` and `page`.
    void readInstance(Element& element) override;
    void onConstruct() override;

    const std::string& getText() const override;
    void setText(const std::string& text) override;
    const std::string& getIcon() const override;
    void setIcon(const std::string& url) override;

    Mode getMode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }
    /// The radio selects `page` of the controller of that name in the nearest component above it that has one.
    void setRadioPage(const std::string& controller, int page);
    bool isSelected() const { return _selected; }
    /// From code: it shows the state, and tells no one. A radio also selects its page.
    void setSelected(bool selected);
    bool isDown() const { return _down; }

    /// The player flipped it; `index` is 1 when it is now selected.
    Listeners& onChanged() { return _changed; }

    void setGrayed(bool grayed) override;
    bool hasClickHandlers() const override;
    void handleClick(Event& event) override;
    void onEnter() override;
    void onExit() override;

private:
    void began(Event& event);
    void moved(Event& event);
    void ended(Event& event);
    void setDown(bool down);
    void showState();
    /// Moves the press towards where it is heading, `seconds` later.
    void animatePress(float seconds);
    void settle();
    Controller* radioController() const;
    void followPage(int page);

    engine::WeakRef<TextField> _title;
    engine::WeakRef<Loader> _icon;
    std::string _text, _iconUrl;
    Mode _mode = Mode::Push;
    bool _selected = false;
    bool _down = false;
    int _pressTouch = -1;
    std::string _radioController;
    int _radioPage = 0;
    engine::WeakRef<Controller> _followed;
    Listeners _changed;

    /// How far pressed it looks, from 0 to 1, and the scale and pivot it had at rest.
    float _pressed = 0;
    engine::Vec2 _restScale{1, 1};
    engine::Vec2 _restPivot;
};

} // namespace ui
