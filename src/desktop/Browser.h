#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

/// Opens web pages in the desktop's browser through `xdg-open`, which runs beside the game and is never waited on.
class Browser {
public:
    Browser() = default;
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    /// Only an address of the web or of a file is handed on, as one argument and without a shell; anything else is
    /// refused with a warning. False when nothing was started.
    bool open(const std::string& url);

    /// Whether `url` is an address that may be opened: "http://", "https://" or "file://", and nothing that a
    /// program could read as one of its options or as more than one word.
    static bool isOpenable(const std::string& url);

private:
    /// Collects the openers that have ended, so that none is left behind as a zombie.
    void reap();

    std::vector<pid_t> _running;
};

} // namespace desktop
