#pragma once

#include <filesystem>
#include <string>

namespace backends {

/// Keeps a second game off a data folder: an exclusive lock on the file `.lock` in it. The lock ends with the
/// object, or with the process however it ends, since the system drops it with the last open descriptor.
class DataFolderLock {
public:
    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

    /// Takes `folder`, creating it with its parents. On failure nothing is held, and `failure()` says why in words
    /// that the player can be shown.
    bool acquire(const std::filesystem::path& folder);
    void release();

    bool isHeld() const { return _descriptor >= 0; }
    const std::string& failure() const { return _failure; }

private:
    bool fail(std::string why);

    int _descriptor = -1;
    std::string _failure;
};

} // namespace backends
