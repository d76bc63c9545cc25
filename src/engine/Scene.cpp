/*
 * Reads the design resolution once, when a scene is made.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

namespace engine {

Scene::Scene() {
    setSize(Engine::instance().designResolution());
}

} // namespace engine
