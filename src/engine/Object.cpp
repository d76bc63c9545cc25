#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

std::vector<const Object*>& keptObjects() {
    static std::vector<const Object*> kept;
    return kept;
}

} // namespace

Object::~Object() {
    if (_anchor)
        _anchor->object = nullptr;
}

void Object::release() const {
    if (--_references == 0)
        delete this;
}

void Object::keepUntilStepEnds() const {
    retain();
    keptObjects().push_back(this);
}

std::shared_ptr<detail::Anchor> Object::anchor() const {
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
