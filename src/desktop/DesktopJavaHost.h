#pragma once

#include "engine/devices/JavaHost.h"

namespace desktop {

/// Stands in for the phone's Java host. No bridge of the game calls it yet, so every call gives its zero value.
class DesktopJavaHost : public engine::JavaHost {
public:
    engine::JavaValue callStatic(const engine::JavaCall& call) override { return call.zero; }
};

} // namespace desktop
