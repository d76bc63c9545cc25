#include "engine/Singletons.h"

namespace engine {

std::vector<std::function<void()>>& Singletons::destroyers() {
    static std::vector<std::function<void()>> all;
    return all;
}

unsigned& Singletons::generationNumber() {
    static unsigned number = 1;
    return number;
}

void Singletons::destroyAll() {
    // One may make another while it goes; that one goes too.
    while (!destroyers().empty()) {
        const std::function<void()> destroy = std::move(destroyers().back());
        destroyers().pop_back();
        destroy();
    }
    ++generationNumber();
}

} // namespace engine
