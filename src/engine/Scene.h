#pragma once

#include "engine/Node.h"

namespace engine {

/// The root of what shows. Its size is the design resolution's visible size.
class Scene : public Node {
public:
    static Ref<Scene> create() { return make<Scene>(); }
    Scene();
};

} // namespace engine
