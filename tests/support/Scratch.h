#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace support {

/// A path of its own in the test's temporary folder. CTest runs the cases of one program side by side, so a fixed name
/// would let two cases write and read the same file at once.
inline std::filesystem::path scratchPath(const std::string& stem) {
    return std::filesystem::path(testing::TempDir()) /
           ("velmora-" + stem + "-" + std::to_string(std::random_device()()));
}

/// A fresh folder of its own in the test's temporary folder, made at once and removed with the object. Throws
/// `std::runtime_error` when it cannot be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem) : path(make(stem)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path path;

private:
    static std::filesystem::path make(const std::string& stem) {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / ("velmora-" + stem + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder for " + stem);
        return pattern;
    }
};

} // namespace support
