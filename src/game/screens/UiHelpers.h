#pragma once

#include "game/data/GameData.h"

#include "ui/Component.h"
#include "ui/Event.h"
#include "ui/Transition.h"

#include "engine/Log.h"

#include <string>

namespace uiHelpers {

/// The component's transition; null, with a warning, when the package lacks it.
inline ui::Transition* transitionOrWarn(ui::Component& component, const std::string& name) {
    ui::Transition* transition = component.getTransition(name);
    if (!transition)
        engine::log::warning("Missing transition '" + name + "' of " + component.getResourceURL());
    return transition;
}

/// Plays the transition for ever, after `delay` seconds.
inline void playForever(ui::Component& component, const std::string& name, float delay = 0) {
    if (ui::Transition* transition = transitionOrWarn(component, name))
        transition->play(-1, delay);
}

/// Takes the way on out of a scene that `event`'s button stands for, once: the button goes dead and `sound` plays.
/// False, and nothing done, when `wayTaken` says another way is on already, or when a second finger or a second tap
/// in the same step finds the button dead.
inline bool takeWayOn(ui::Event& event, bool wayTaken, const std::string& sound) {
    auto* button = dynamic_cast<ui::Object*>(event.sender);
    if (wayTaken || !button || !button->isTouchable())
        return false;
    button->setTouchable(false);
    GameData::getInstance()->playEffect(sound);
    return true;
}

} // namespace uiHelpers
