/*
 * Runs a Python script as a child process joined to the test by two pipes. One is held open as the
 * child's standard input for as long as it should serve; the other brings back its port as the
 * first line of output. A child that gives no positive port is ended through `stop`, as the
 * destructor does, before the constructor throws.
 */
#include "LoopbackServer.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {
namespace {

/// Reads the first line that the server prints, waiting at most `limitMs` for each letter.
std::string readLine(int descriptor, int limitMs) {
    std::string line;
    char letter = 0;
    pollfd wanted{.fd = descriptor, .events = POLLIN, .revents = 0};
    while (::poll(&wanted, 1, limitMs) > 0 && ::read(descriptor, &letter, 1) == 1 && letter != '\n')
        line += letter;
    return line;
}

} // namespace

LoopbackServer::LoopbackServer(const std::string& script, const std::vector<std::string>& arguments) {
    int input[2];
    int output[2];
    // Close-on-exec keeps the pipes' original ends out of the child, while the copies made by dup2
    // stay open there. A child holding the write end of its own input would never see that input
    // close.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes for the server " + script);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // -B: nothing is written into the source tree.
    std::vector<std::string> words{"python3", "-B", VELMORA_SOURCE_DIR "/" + script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into `words`, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&_process, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    _input = input[1];
    // The parent's write end is closed by now, so a child that exits without printing ends the
    // read at once instead of after ten seconds.
    const std::string port = spawned == 0 ? readLine(output[0], 10000) : "";
    ::close(output[0]);
    _port = std::atoi(port.c_str());
    if (_port <= 0) {
        const std::string why = spawned == 0 ? "it said no port" : std::strerror(spawned);
        stop();
        throw std::runtime_error("the server " + script + " did not start: " + why);
    }
}

LoopbackServer::~LoopbackServer() {
    stop();
}

void LoopbackServer::stop() {
    if (_input >= 0)
        ::close(_input);
    if (_process > 0) {
        ::kill(_process, SIGTERM);
        ::waitpid(_process, nullptr, 0);
    }
    _process = -1;
    _input = -1;
}

} // namespace support
