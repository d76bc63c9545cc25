/*
 * Steps the engine forward to a given clock time.
 */
#include "engine/Pacer.h"

#include "engine/Engine.h"

namespace engine {

void Pacer::advanceTo(double now) {
    if (now <= _last)
        return;
    _engine.step(now - _last);
    _last = now;
}

} // namespace engine
