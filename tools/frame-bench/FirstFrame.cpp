/*
 * Times a whole program start from outside the process: `timeFirstFrame` runs the current
 * executable again with `--first-frame`, the child goes through `drawFirstFrame`, and its first
 * byte of output comes back through a pipe and stops the parent's clock. The two functions are
 * tied together by standard output: anything printed there before the frame is drawn would end the
 * measurement too early, and ending without output is how the child reports failure.
 */
#include "FirstFrame.h"

#include "DesktopDevices.h"

#include "backends/sdl/SdlDisplay.h"
#include "backends/sdl/SdlSpeaker.h"
#include "backends/system/SystemClock.h"
#include "engine/Engine.h"
#include "engine/Pacer.h"
#include "game/core/GameApplication.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

namespace bench {

int drawFirstFrame() {
    std::setlocale(LC_ALL, "");
    backends::SdlDisplay display = backends::SdlDisplay::window();
    display.open("Velmora Music", {720, 1280}, GameApplication().surfaceFormat());
    if (!display.isOpen())
        return 1;
    backends::SystemClock clock;
    support::DesktopDevices desktop(clock, {}, {VELMORA_RESOURCES});
    if (!desktop.failure().empty())
        return 1;
    backends::SdlSpeaker speaker;
    engine::Devices devices = desktop.devices(display, speaker, desktop.java(), "en_GB");
    int status = 1;
    if (engine::Engine::start(devices, std::make_unique<GameApplication>())) {
        // The window's loop begins with a step up to now and a frame.
        engine::Pacer pacer(engine::Engine::instance(), clock.now());
        pacer.advanceTo(clock.now());
        engine::Engine::instance().draw();
        std::printf("drawn\n");
        // Standard output is a pipe here and therefore fully buffered. Without the flush the byte
        // would leave at exit, and the shutdown would be timed too.
        std::fflush(stdout);
        status = 0;
    }
    engine::Engine::shutdown();
    return status;
}

double timeFirstFrame() {
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    char program[] = "/proc/self/exe";
    char flag[] = "--first-frame";
    char* arguments[] = {program, flag, nullptr};
    const auto begun = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its own write end, since `read` reports the end of the stream only when
    // no writer is left. Otherwise a child that died silently would block it for ever.
    close(pipe[1]);
    if (spawned != 0) {
        close(pipe[0]);
        throw std::runtime_error("cannot run the game's start");
    }
    // The first byte comes once the frame is presented.
    char byte = 0;
    const bool drawn = read(pipe[0], &byte, 1) == 1;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    close(pipe[0]);
    int status = 0;
    // The time is already taken, so the child's shutdown is waited for but not counted.
    waitpid(child, &status, 0);
    if (!drawn)
        throw std::runtime_error("the game's start drew no frame");
    return elapsed;
}

} // namespace bench
