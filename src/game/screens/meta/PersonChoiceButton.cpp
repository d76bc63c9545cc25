/*
 * Keeps rows in step with a stored choice through notifications, without the rows knowing each
 * other. A click leads to `choose`, `announce` posts the kind's notification, and each listening
 * row compares its value with `current` again.
 */
#include "game/screens/meta/PersonChoiceButton.h"

#include "game/data/GameData.h"
#include "game/screens/meta/PersonNotifications.h"

#include "engine/Engine.h"

namespace {

constexpr char pageSound[] = "sound/switchPage_new.mp3";

} // namespace

PersonChoiceButton::~PersonChoiceButton() {
    // The observer captures this row, so it must be forgotten before the row goes; a row that
    // outlives the engine has nothing to ask.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void PersonChoiceButton::handleInit() {
    ui::Button::handleInit();
    // Done here because a constructor could not reach the derived class's `setValue`.
    setValue(0);
    engine::Engine::instance().notifications().observe(this, _changed,
                                                       [this](engine::Object* payload) { onChangeChoice(payload); });
}

void PersonChoiceButton::onConstruct() {
    ui::Button::onConstruct();
    onClick(this, &PersonChoiceButton::onClickSelectBtn);
}

void PersonChoiceButton::onClickSelectBtn(ui::Event&) {
    GameData::getInstance()->playEffect(pageSound);
    // A click on the current choice only plays the sound, so the page is not filled again for
    // nothing.
    if (value() != current())
        choose();
}

void PersonChoiceButton::onChangeChoice(engine::Object*) {
    showSelected();
    // A row waiting in its list's pool shows nothing, so only a row on the list asks for the page.
    if (isSelected() && isRunning())
        engine::Engine::instance().notifications().post(notifyChangePersonList);
}

void PersonChoiceButton::announce(const char* display) {
    engine::Notifications& notifications = engine::Engine::instance().notifications();
    notifications.post(_changed);
    if (display)
        notifications.post(display);
}
