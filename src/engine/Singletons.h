#pragma once

#include "engine/Object.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

/// Everything made by `single`, destroyed in the reverse order of making when the engine shuts down, so that a
/// test can stop the game and start it again.
class Singletons {
public:
    static void adopt(std::function<void()> destroy) { destroyers().push_back(std::move(destroy)); }
    static void destroyAll();
    /// Grows with each shutdown; a singleton made in an earlier generation is gone.
    static unsigned generation() { return generationNumber(); }

private:
    static std::vector<std::function<void()>>& destroyers();
    static unsigned& generationNumber();
};

/// The one `T` of this generation, made on first use.
template <class T>
T* single() {
    static T* instance = nullptr;
    static unsigned madeIn = 0;
    if (!instance || madeIn != Singletons::generation()) {
        instance = new T();
        madeIn = Singletons::generation();
        // A counted singleton holds a count of its own, so that a timer or a reply that holds it for a while never
        // deletes it when it lets go.
        if constexpr (std::is_base_of_v<Object, T>)
            instance->retain();
        Singletons::adopt([] {
            if constexpr (std::is_base_of_v<Object, T>)
                instance->release();
            else
                delete instance;
            instance = nullptr;
        });
    }
    return instance;
}

} // namespace engine
