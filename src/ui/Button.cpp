/*
 * Turns touches into a pressed look and clicks into a selection. The touch handlers follow one
 * finger and set `_down`, which picks a page of the "button" controller and drives a short
 * shrinking animation. Clicks arrive separately through `handleClick`, which changes the selection
 * by mode. Radio buttons do not know each other: each follows a controller of a component above it
 * and is selected while that shows its page.
 */
#include "ui/Button.h"

#include "ui/Alignment.h"
#include "ui/Element.h"
#include "ui/Loader.h"
#include "ui/Root.h"
#include "ui/TextField.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

constexpr float pressedScale = 0.95f;
/// Seconds from rest to fully pressed, and back.
constexpr float pressTime = 0.08f;
constexpr const char* pressTimer = "press";
constexpr const char* buttonController = "button";

// The search starts at the node itself and gives null when no root stands above it.
Root* rootOf(engine::Node& node) {
    for (engine::Node* each = &node; each; each = each->getParent())
        if (auto* root = dynamic_cast<Root*>(each))
            return root;
    return nullptr;
}

} // namespace

Button::Button() {
    // Listening to its own touches makes the root send it their moves and ends.
    onTouchBegin().add(this, [this](Event& event) { began(event); });
    onTouchMove().add(this, [this](Event& event) { moved(event); });
    onTouchEnd().add(this, [this](Event& event) { ended(event); });
}

engine::Ref<Button> Button::create() {
    return engine::make<Button>();
}

void Button::readInstance(Element& element) {
    // Mode and page are read before "selected", because selecting a radio button switches its
    // controller to that page. The words stand in the order of the modes, as the index is cast.
    if (const auto mode = readChoice(element, "mode", {"push", "toggle", "radio"}))
        _mode = static_cast<Mode>(*mode);
    const auto controller = element.text("controller");
    const int page = element.integer("page", 0);
    if (controller || element.has("page")) {
        if (_mode == Mode::Radio)
            setRadioPage(controller.value_or("c1"), page);
        else
            element.fault("only a button with mode=\"radio\" selects a page");
    }
    if (element.has("selected"))
        setSelected(element.flag("selected", false));
    if (const auto title = element.text("title"))
        setText(*title);
    if (const auto icon = element.text("icon"))
        setIcon(*icon);
}

// Text and icon may be set before the children exist; they wait in `_text` and `_iconUrl` and are
// handed on here. Empty ones leave the children as they were built.
void Button::onConstruct() {
    _title = optionalChild<TextField>("title");
    _icon = optionalChild<Loader>("icon");
    if (!_text.empty())
        setText(_text);
    if (!_iconUrl.empty())
        setIcon(_iconUrl);
    showState();
}

const std::string& Button::getText() const {
    const TextField* title = _title.get();
    return title ? title->getText() : _text;
}

void Button::setText(const std::string& text) {
    _text = text;
    if (TextField* title = _title.get())
        title->setText(text);
}

const std::string& Button::getIcon() const {
    const Loader* icon = _icon.get();
    return icon ? icon->getIcon() : _iconUrl;
}

void Button::setIcon(const std::string& url) {
    _iconUrl = url;
    if (Loader* icon = _icon.get())
        icon->setIcon(url);
}

void Button::setRadioPage(const std::string& controller, int page) {
    _mode = Mode::Radio;
    _radioController = controller;
    _radioPage = page;
}

// Selecting a radio button moves the shared controller, while deselecting one leaves it alone. No
// change event is sent from here; only a click sends one.
void Button::setSelected(bool selected) {
    if (_mode == Mode::Radio && selected)
        if (Controller* controller = radioController())
            controller->setSelectedIndex(_radioPage);
    _selected = selected;
    showState();
}

void Button::setGrayed(bool grayed) {
    Component::setGrayed(grayed);
    if (grayed) {
        // Forgetting the touch makes its later moves and end count for nothing. `settle` comes
        // after `setDown`, which would otherwise leave its animation running.
        _pressTouch = -1;
        setDown(false);
        settle();
    }
}

bool Button::hasClickHandlers() const {
    // A toggle or radio button wants clicks even without handlers, since the click itself changes
    // it.
    return !isGrayed() && (_mode != Mode::Push || Component::hasClickHandlers());
}

void Button::handleClick(Event& event) {
    if (isGrayed())
        return;
    // A handler may remove the button, so it is held until the end.
    const engine::Ref<Button> keep(this);
    const bool was = _selected;
    if (_mode == Mode::Toggle)
        setSelected(!_selected);
    else if (_mode == Mode::Radio)
        setSelected(true);
    // Clicking a radio button that is already selected sends no change. The change goes out before
    // the click handlers run, on a copy, so they still get the event with its own sender and
    // index.
    if (_selected != was) {
        Event change = event;
        change.sender = this;
        change.index = _selected ? 1 : 0;
        _changed.emit(change);
    }
    Component::handleClick(event);
}

void Button::began(Event& event) {
    // A second finger is ignored while the first still holds the button.
    if (isGrayed() || _pressTouch >= 0)
        return;
    // A button inside this one takes the press for itself.
    for (engine::Node* node = event.target; node && node != this; node = node->getParent())
        if (auto* inner = dynamic_cast<Button*>(node); inner && !inner->isGrayed())
            return;
    _pressTouch = event.touchId;
    setDown(true);
}

void Button::moved(Event& event) {
    if (event.touchId != _pressTouch || isGrayed())
        return;
    // It looks pressed while letting go would click it.
    const Root* root = rootOf(*this);
    const bool cancelled = root && root->isClickCancelled(event.touchId);
    // The touch is kept when the finger slides off, so sliding back in presses the button again.
    setDown(!cancelled && contains(toLocal(event.point)));
}

void Button::ended(Event& event) {
    if (event.touchId != _pressTouch)
        return;
    _pressTouch = -1;
    setDown(false);
}

void Button::setDown(bool down) {
    if (down == _down)
        return;
    _down = down;
    showState();
    // The rest scale is taken only at rest: pressed again while still growing back, the button
    // would take its shrunken scale for the normal one.
    if (down && _pressed == 0) {
        _restScale = getScale();
        _restPivot = getPivot();
        // About the centre, whatever the pivot; the box stays where it is.
        setPivot({0.5f, 0.5f}, isPivotAsAnchor());
    }
    schedule(pressTimer, [this](float seconds) { animatePress(seconds); });
}

void Button::animatePress(float seconds) {
    const float target = _down ? 1.f : 0.f;
    const float change = seconds / pressTime;
    // A frame of 0.02 seconds moves `_pressed` by 0.02 / 0.08 = 0.25, so the first one gives a
    // scale of 0.9875 and the fourth 0.95. Clamping to the target makes the equality tests below
    // exact.
    _pressed = _pressed < target ? std::min(target, _pressed + change) : std::max(target, _pressed - change);
    const float factor = 1 - (1 - pressedScale) * _pressed;
    setScale(engine::Vec2{_restScale.x * factor, _restScale.y * factor});
    if (_pressed == target)
        unschedule(pressTimer);
    if (_pressed == 0)
        settle();
}

void Button::settle() {
    unschedule(pressTimer);
    // The pivot is compared too, because a press dropped before its first frame has moved the
    // pivot while `_pressed` is still 0.
    if (_pressed == 0 && getPivot() == _restPivot)
        return;
    _pressed = 0;
    setScale(_restScale);
    setPivot(_restPivot, isPivotAsAnchor());
}

void Button::showState() {
    Controller* controller = getController(buttonController);
    if (!controller)
        return;
    // Each list runs from the exact page to ever plainer ones: a selected button held down,
    // without "selectedDown", shows "selected". When no name matches, the page stays as it is.
    static const std::vector<const char*> up = {"up"}, down = {"down", "up"}, selected = {"selected", "down", "up"},
                                          selectedDown = {"selectedDown", "selected", "down", "up"};
    const std::vector<const char*>& choices = _selected ? (_down ? selectedDown : selected) : (_down ? down : up);
    for (const char* page : choices)
        if (const int index = controller->getPageIndex(page); index >= 0) {
            controller->setSelectedIndex(index);
            return;
        }
}

Controller* Button::radioController() const {
    if (_radioController.empty())
        return nullptr;
    // Starts at the parent, so a controller of the button's own is not considered; the nearest one
    // above with that name wins.
    for (const engine::Node* node = getParent(); node; node = node->getParent())
        if (const auto* component = dynamic_cast<const Component*>(node))
            if (Controller* controller = component->getController(_radioController))
                return controller;
    return nullptr;
}

void Button::followPage(int page) {
    // Sets the flag directly, because `setSelected` would drive the controller that has just
    // reported its page.
    _selected = page == _radioPage;
    showState();
}

void Button::onEnter() {
    Component::onEnter();
    if (_mode != Mode::Radio || _radioController.empty())
        return;
    Controller* controller = radioController();
    if (!controller) {
        engine::log::warning("The radio button " + getName() + " has no controller '" + _radioController +
                             "' above it");
        return;
    }
    // Entering again under the same controller must not register a second follower. The page is
    // read below in either case, so the button starts from the current one.
    if (_followed.get() != controller) {
        controller->follow(this, [this](int page) { followPage(page); });
        _followed = controller;
    }
    followPage(controller->getSelectedIndex());
}

void Button::onExit() {
    _pressTouch = -1;
    // Cleared directly and not through `setDown`, which would schedule the animation again on a
    // button that is leaving.
    _down = false;
    settle();
    showState();
    Component::onExit();
}

} // namespace ui
