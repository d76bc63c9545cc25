/*
 * Checks an address, starts `xdg-open` on it, and keeps the child's process id until a later call
 * or the destructor finds it ended.
 */
#include "desktop/Browser.h"

#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace desktop {

Browser::~Browser() {
    reap();
}

bool Browser::isOpenable(const std::string& url) {
    const bool known = std::ranges::any_of(std::initializer_list<const char*>{"http://", "https://", "file://"},
                                           [&](const char* scheme) { return url.starts_with(scheme); });
    // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
    // control characters below 0x20.
    return known && std::ranges::none_of(
                        url, [](char letter) { return static_cast<unsigned char>(letter) < 0x20 || letter == 0x7F; });
}

bool Browser::open(const std::string& url) {
    reap();
    if (!isOpenable(url)) {
        engine::log::warning("The page \"" + url + "\" is not opened: only web and file addresses are");
        return false;
    }
    // The argument list needs writable characters and a closing null, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (failed != 0) {
        engine::log::error("The browser cannot be started: xdg-open: " + std::string(std::strerror(failed)));
        return false;
    }
    _running.push_back(child);
    return true;
}

void Browser::reap() {
    std::erase_if(_running, [](pid_t child) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        // A running child gives 0 and stays listed; ECHILD means no such child is left to wait
        // for, so its id goes too.
        return done == child || (done < 0 && errno == ECHILD);
    });
}

} // namespace desktop
