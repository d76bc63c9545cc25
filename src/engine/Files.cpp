/*
 * Turns resource names into paths by trying the search folders in order, then reads whole files
 * and passes their bytes to a decoder when the extension has a key. Folders are kept with a
 * trailing separator, so a path is made by plainly joining folder and name. Writing takes a
 * finished path and does not go through the search folders. Lookup, reading and writing report
 * failure as an empty path, none or false.
 */
#include "engine/Files.h"

#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

/// A folder as an absolute path that ends in a separator. A name that begins with a separator is taken as a file of
/// its own rather than a resource, so a folder given relative to the working folder would otherwise hold files that
/// are never found again.
std::string withSeparator(std::string folder) {
    if (folder.empty())
        return folder;
    std::error_code error;
    // When the absolute path cannot be made, the folder stays as it was given. Normalising removes
    // "." and ".." parts: from /game, "data/../res" becomes "/game/res/".
    if (const fs::path absolute = fs::absolute(folder, error); !error)
        folder = absolute.lexically_normal().string();
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

Files::Files(std::vector<std::string> searchPaths, std::string writableFolder)
    : _writablePath(withSeparator(std::move(writableFolder))) {
    for (std::string& folder : searchPaths)
        _searchPaths.push_back(withSeparator(std::move(folder)));
    createFolder(_writablePath);
}

void Files::addSearchPathFirst(const std::string& folder) {
    _searchPaths.insert(_searchPaths.begin(), withSeparator(folder));
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty())
        return {};
    if (name.front() == '/')
        return isFile(name) ? name : std::string();
    // Nothing is cached, so a file written later is found by the next call, and one in an earlier
    // folder hides its namesakes further on.
    for (const std::string& folder : _searchPaths)
        if (isFile(folder + name))
            return folder + name;
    return {};
}

bool Files::hasContents(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    return isFile(path) && file.peek() != std::ifstream::traits_type::eof();
}

std::optional<std::string> Files::read(const std::string& name) const {
    const std::string path = fullPath(name);
    if (path.empty())
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A file that did not open has failed without reaching its end, and gives none. An empty file
    // sets the fail bit on `bytes` instead, so it still reads as an empty string.
    if (!file && !file.eof())
        return std::nullopt;
    std::string data = std::move(bytes).str();
    decode(path, data);
    return data;
}

void Files::decode(const std::string& path, std::string& bytes) const {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || !_decode)
        return;
    const auto key = _keys.find(std::string_view(path).substr(dot + 1));
    if (key == _keys.end())
        return;
    // The decoder works in place and reports the new length here. Of 100 bytes, a reported 80 cuts
    // the string to 80, while a reported 120 leaves it at 100.
    uint64_t length = bytes.size();
    _decode(path, reinterpret_cast<unsigned char*>(bytes.data()), &length, key->second);
    bytes.resize(std::min<uint64_t>(length, bytes.size()));
}

bool Files::createFolder(const std::string& path) const {
    std::error_code error;
    fs::create_directories(path, error);
    // The call itself returns false for a folder that already exists, so success is judged by the
    // error alone.
    if (error)
        log::error("Cannot make the folder " + path + ": " + error.message());
    return !error;
}

bool Files::writeFile(const std::string& path, const std::string& bytes) const {
    // Written beside and renamed, so that a reader never sees half a file.
    const std::string temporary = path + ".writing";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail to reach the disk only now, so the stream is flushed before the
        // rename. On failure a file already at `path` stays as it was.
        if (!file.flush()) {
            log::error("Cannot write " + path);
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        log::error("Cannot write " + path + ": " + error.message());
    return !error;
}

} // namespace engine
