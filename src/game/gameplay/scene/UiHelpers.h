#pragma once

#include "ui/Component.h"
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

} // namespace uiHelpers
