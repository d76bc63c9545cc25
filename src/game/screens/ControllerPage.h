#pragma once

#include "ui/Component.h"
#include "ui/Controller.h"

#include "engine/Log.h"

/// Shows a page of the component's controller "c1", the one that the packages give a look to choose. A component
/// without it is skipped with a warning; no component, quietly.
inline void selectPage(ui::Component* component, int page) {
    if (!component)
        return;
    if (ui::Controller* controller = component->getController("c1"))
        controller->setSelectedIndex(page);
    else
        engine::log::warning("Missing controller 'c1' of " + component->getName());
}
