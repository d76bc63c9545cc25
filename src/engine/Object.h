#pragma once

#include <memory>
#include <utility>

namespace engine {

class Object;

namespace detail {
/// Outlives its object, so that a weak reference can tell that the object is gone.
struct Anchor {
    Object* object;
};
} // namespace detail

/// A counted object. It is deleted when the last `Ref` to it goes; game code never counts by hand.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain() const { ++_references; }
    void release() const;
    int referenceCount() const { return _references; }

    /// Keeps the object alive until the running step ends, even when every `Ref` to it goes before: an object that
    /// removes itself inside its own handler finishes the handler safely.
    void keepUntilStepEnds() const;

    std::shared_ptr<detail::Anchor> anchor() const;

    /// How many objects exist now: a count that grows run after run is a leak.
    static long liveCount();

private:
    mutable int _references = 0;
    mutable std::shared_ptr<detail::Anchor> _anchor;
};

/// A counted reference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) { take(); }
    Ref(const Ref& other) : _object(other._object) { take(); }
    Ref(Ref&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : _object(other.get()) {
        take();
    }
    ~Ref() { drop(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

    void reset() { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(_object, other._object); }

private:
    void take() {
        if (_object)
            _object->retain();
    }
    void drop() {
        if (_object)
            _object->release();
    }

    T* _object = nullptr;
};

/// Makes a counted object; the result holds the only reference.
template <class T, class... Arguments>
Ref<T> make(Arguments&&... arguments) {
    return Ref<T>(new T(std::forward<Arguments>(arguments)...));
}

/// A reference that does not keep its object alive and reads null once the object is gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(const T* object) : _anchor(object ? object->anchor() : nullptr) {}

    /// The object, or null once it is deleted.
    T* get() const { return _anchor ? static_cast<T*>(_anchor->object) : nullptr; }
    /// A counted reference, so that the object lives through what the caller does with it.
    Ref<T> lock() const { return Ref<T>(get()); }
    bool expired() const { return get() == nullptr; }
    /// Whether this refers to `object`, even after it is gone.
    bool refersTo(const Object* object) const { return _anchor && object && _anchor == object->anchor(); }
    const void* identity() const { return _anchor.get(); }

private:
    std::shared_ptr<detail::Anchor> _anchor;
};

/// Releases everything kept by `Object::keepUntilStepEnds`; the engine calls it at the end of each step.
void releaseKeptObjects();

} // namespace engine
