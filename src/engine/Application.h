#pragma once

#include "engine/devices/Display.h"

namespace engine {

/// The game's side of the application's life. The engine makes one at start-up and keeps it to the end.
class Application {
public:
    virtual ~Application() = default;

    /// Once, when the engine has started; true when the game runs.
    virtual bool onLaunched() = 0;
    /// The frame loop stops after this.
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    /// What the view's surface needs.
    virtual SurfaceFormat surfaceFormat() const { return {}; }
};

} // namespace engine
