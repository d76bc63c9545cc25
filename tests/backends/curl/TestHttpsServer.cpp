/*
 * Hands its scratch folder to https_server.py, followed by a songs folder if there is one, and
 * builds loopback URLs. `_folder` must be made before `_server`, which needs its path; paths given
 * to `url` start with a slash.
 */
#include "TestHttpsServer.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> serverArguments(const std::filesystem::path& folder, const std::string& songs) {
    std::vector<std::string> arguments{folder.string()};
    if (!songs.empty())
        arguments.push_back(songs);
    return arguments;
}

} // namespace

TestHttpsServer::TestHttpsServer(const std::string& songs)
    : _server("tests/backends/curl/https_server.py", serverArguments(_folder.path, songs)) {}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_server.port()) + path;
}
