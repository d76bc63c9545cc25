/*
 * Counts references and live objects, lets weak references notice a deletion through a shared
 * anchor, and holds objects that must outlast the running step.
 */
#include "engine/Object.h"

#include <atomic>
#include <vector>

namespace engine {
namespace {

std::vector<const Object*>& keptObjects() {
    static std::vector<const Object*> kept;
    return kept;
}

std::atomic<long> liveObjects = 0;

} // namespace

Object::Object() {
    liveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
    if (_anchor)
        _anchor->object = nullptr;
}

long Object::liveCount() {
    return liveObjects.load(std::memory_order_relaxed);
}

void Object::release() const {
    if (--_references == 0)
        delete this;
}

// An object kept twice is listed twice and released twice, so its count balances.
void Object::keepUntilStepEnds() const {
    retain();
    keptObjects().push_back(this);
}

std::shared_ptr<detail::Anchor> Object::anchor() const {
    // Made on first demand, so an object without weak references allocates no anchor.
    if (!_anchor)
        _anchor = std::make_shared<detail::Anchor>(detail::Anchor{const_cast<Object*>(this)});
    return _anchor;
}

void releaseKeptObjects() {
    // Releasing one may keep others, which wait for the next round.
    std::vector<const Object*> kept;
    kept.swap(keptObjects());
    for (const Object* object : kept)
        object->release();
}

} // namespace engine
