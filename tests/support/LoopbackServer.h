#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace support {

/// A server of the tests, written in Python, on 127.0.0.1: the script is started with its arguments, prints the
/// port that it listens on as its first line and serves until its standard input closes. It stops with the object.
class LoopbackServer {
public:
    /// `script` is a path in the source tree. Throws `std::runtime_error` when the server does not say its port.
    LoopbackServer(const std::string& script, const std::vector<std::string>& arguments);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return _port; }

private:
    /// A server that did not start is stopped too, since no destructor runs after a constructor throws.
    void stop();

    pid_t _process = -1;
    int _input = -1;
    int _port = 0;
};

} // namespace support
