#pragma once

#include "ui/Component.h"
#include "ui/Controller.h"

#include "engine/Log.h"

#include <string>

/// Shows a page of the component's controller of that name. A component without it is skipped with a warning; no
/// component, quietly.
inline void selectPage(ui::Component* component, const std::string& controller, int page) {
    if (!component)
        return;
    if (ui::Controller* found = component->getController(controller))
        found->setSelectedIndex(page);
    else
        engine::log::warning("Missing controller '" + controller + "' of " + component->getName());
}

/// The same for controller "c1", the one that the packages give a look to choose.
inline void selectPage(ui::Component* component, int page) {
    selectPage(component, "c1", page);
}
