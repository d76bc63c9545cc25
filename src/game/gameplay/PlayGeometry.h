#pragma once

#include "ui/Root.h"

#include "engine/Engine.h"

/// Where the play field lies on the window: four lanes of a unit width, and the judge line at 65% of the height.
namespace playGeometry {

inline constexpr float judgeLineFactor = 0.65f;

/// The design size of the UI root, or of the engine when no scene has a root yet.
inline engine::Size windowSize() {
    if (const ui::Root* root = ui::Root::current())
        return root->getSize();
    return engine::Engine::instance().designResolution();
}

inline float judgeLineY() {
    return windowSize().height * judgeLineFactor;
}

} // namespace playGeometry
