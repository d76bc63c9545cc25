/*
 * Holds a data folder for one process through flock() on a file inside it. The open descriptor
 * stands for the lock: acquire() opens and locks, release() closes, and -1 means that nothing is
 * held. Moving hands the descriptor over and leaves -1 behind, so that one object alone closes it.
 */
#include "backends/sqlite/DataFolderLock.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace backends {

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)), _failure(std::move(other._failure)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        _descriptor = std::exchange(other._descriptor, -1);
        _failure = std::move(other._failure);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    release();
}

bool DataFolderLock::acquire(const std::filesystem::path& folder) {
    // An earlier lock is given up first, even if the new attempt then fails. Kept, it would refuse
    // a second descriptor on the same file.
    release();
    _failure.clear();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return fail(engine::format("Cannot create the data folder %s: %s.", folder.c_str(), error.message().c_str()));
    // Close-on-exec, so that a program the game starts does not keep the folder after the game has ended.
    const std::filesystem::path file = folder / ".lock";
    _descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_descriptor < 0)
        return fail(engine::format("Cannot open %s: %s.", file.c_str(), std::strerror(errno)));
    int result = 0;
    // LOCK_NB makes a taken folder fail at once instead of waiting; only an interruption by a
    // signal is tried again.
    do
        result = ::flock(_descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return fail(engine::format("Another Velmora Music is already running on the data folder %s.", folder.c_str()));
    return fail(engine::format("Cannot lock %s: %s.", file.c_str(), std::strerror(errno)));
}

void DataFolderLock::release() {
    if (_descriptor >= 0)
        ::close(_descriptor);
    _descriptor = -1;
}

// The text was built from errno before this runs, as closing the descriptor may change errno.
bool DataFolderLock::fail(std::string why) {
    release();
    _failure = std::move(why);
    return false;
}

} // namespace backends
