#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds resources along search paths and reads whole files, undoing the scrambling of registered kinds.
class Files {
public:
    /// May shorten `length` in place; `name` is the full path that was read.
    using DecodeFunction = void (*)(const std::string& name, unsigned char* data, uint64_t* length, int key);

    /// `writableFolder` is made when missing.
    Files(std::vector<std::string> searchPaths, std::string writableFolder);

    /// Searched before the others.
    void addSearchPathFirst(const std::string& folder);
    const std::vector<std::string>& searchPaths() const { return _searchPaths; }

    /// An absolute path as it is when the file exists; otherwise the first folder that has it. Empty when none has.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    /// The file at `path` opens for reading and holds at least one byte, without reading it.
    bool hasContents(const std::string& path) const;

    /// The whole file, decoded when its extension is registered. None when it cannot be found or read.
    std::optional<std::string> read(const std::string& name) const;

    /// Ends with a separator.
    const std::string& writablePath() const { return _writablePath; }
    bool createFolder(const std::string& path) const;
    bool writeFile(const std::string& path, const std::string& bytes) const;

    void setDataDecodeFun(DecodeFunction decode) { _decode = decode; }
    /// Registers an extension, the text after the name's last ".", compared case-sensitively.
    void setEnableDataCrypto(const std::string& extension, int key) { _keys[extension] = key; }

private:
    void decode(const std::string& path, std::string& bytes) const;

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    DecodeFunction _decode = nullptr;
    std::map<std::string, int, std::less<>> _keys;
};

} // namespace engine
