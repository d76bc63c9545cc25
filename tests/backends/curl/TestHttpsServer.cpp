#include "TestHttpsServer.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string makeFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "velmora-https-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("cannot make a folder for the test server");
    return folder;
}

std::vector<std::string> serverArguments(const std::string& folder, const std::string& songs) {
    std::vector<std::string> arguments{folder};
    if (!songs.empty())
        arguments.push_back(songs);
    return arguments;
}

} // namespace

TestHttpsServer::TestHttpsServer(const std::string& songs) : _folder(makeFolder()) {
    try {
        _server = std::make_unique<support::LoopbackServer>("tests/backends/curl/https_server.py",
                                                            serverArguments(_folder, songs));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
        throw;
    }
}

TestHttpsServer::~TestHttpsServer() {
    _server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_server->port()) + path;
}
