#include "TestHttpsServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// Reads the first line that the server prints, waiting at most `limitMs`.
std::string readLine(int descriptor, int limitMs) {
    std::string line;
    char letter = 0;
    pollfd wanted{.fd = descriptor, .events = POLLIN, .revents = 0};
    while (::poll(&wanted, 1, limitMs) > 0 && ::read(descriptor, &letter, 1) == 1 && letter != '\n')
        line += letter;
    return line;
}

} // namespace

TestHttpsServer::TestHttpsServer(const std::string& songs) {
    std::string folder = (std::filesystem::temp_directory_path() / "velmora-https-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("cannot make a folder for the test server");
    _folder = folder;

    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes for the test server");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::string script = VELMORA_SOURCE_DIR "/tests/backends/curl/https_server.py";
    std::string songFolder = songs;
    char* arguments[] = {const_cast<char*>("python3"), script.data(), _folder.data(),
                         songFolder.empty() ? nullptr : songFolder.data(), nullptr};
    const int spawned = ::posix_spawnp(&_process, "python3", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    _input = input[1];
    const std::string port = spawned == 0 ? readLine(output[0], 10000) : "";
    ::close(output[0]);
    _port = std::atoi(port.c_str());
    if (_port <= 0)
        throw std::runtime_error("the test server did not start: " + std::string(std::strerror(spawned)));
}

TestHttpsServer::~TestHttpsServer() {
    ::close(_input);
    if (_process > 0) {
        ::kill(_process, SIGTERM);
        ::waitpid(_process, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}
