#pragma once

#include "TestDevices.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fuzz {

/// A promise of the game that the input broke: a fault like a crash, so the fuzzer keeps the input.
inline void expect(bool kept, const char* promise) {
    if (kept)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

/// The engine on recording devices for a fuzz target: a fresh folder that is both its resources and its data, and
/// a log that is dropped, since bad input is meant to make the game warn. One lives for the whole process, made with
/// what the target sets up once, and never destroyed: a shutdown at exit could come after the statics that the
/// engine's singletons need are gone, so only the folder is removed then. A target that needs a fresh store starts
/// and stops the engine around each input.
class FuzzEngine : public support::TestDevices {
public:
    explicit FuzzEngine(const std::function<void(FuzzEngine&)>& setUp = {}) : TestDevices("velmora-fuzz-") {
        removeAtExit(folder);
        quietLog();
        if (setUp)
            setUp(*this);
    }

    void start() { engine::Engine::start(*devices, nullptr); }
    void stop() { engine::Engine::shutdown(); }

    /// Also forgets what `warnOnce` has said, so that a long run does not keep every warning of every input.
    static void quietLog() {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
    }

private:
    static void removeAtExit(const std::filesystem::path& made) {
        static const std::filesystem::path removed = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
    }
};

} // namespace fuzz
