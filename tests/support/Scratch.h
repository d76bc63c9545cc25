#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace support {

/// A path of its own in the test's temporary folder. CTest runs the cases of one program side by side, so a fixed name
/// would let two cases write and read the same file at once.
inline std::filesystem::path scratchPath(const std::string& stem) {
    return std::filesystem::path(testing::TempDir()) /
           ("velmora-" + stem + "-" + std::to_string(std::random_device()()));
}

} // namespace support
