/*
 * Checks that a data folder has one lock holder at a time, both among objects of one process and
 * across processes. The tests fork children that try the lock or hold it, and learn the outcome
 * through an exit status or a byte on a pipe. They follow the lock through a move, a release, the
 * end of its owner and a kill, and also check the text that a refused caller gets.
 */
#include "backends/sqlite/DataFolderLock.h"

#include "DataFolderTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using backends::DataFolderLock;

class DataFolderLockTest : public DataFolderTest {
protected:
    std::string refusal(const fs::path& folder) const {
        return "Another Velmora Music is already running on the data folder " + folder.string() + ".";
    }

    /// Whether a lock taken in a forked process is refused with the message for the player.
    bool isRefusedInAnotherProcess(const fs::path& folder) const {
        const pid_t child = fork();
        if (child == 0) {
            DataFolderLock lock;
            // The child reports through its exit status: 0 for a refusal with the exact message, 1
            // for anything else. It leaves by _exit so that it runs none of the test program's
            // exit handlers.
            _exit(!lock.acquire(folder) && lock.failure() == refusal(folder) ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(DataFolderLockTest, KeepsASecondGameOffTheFolderWhileHeld) {
    const fs::path folder = folder_ / "not" / "there" / "yet";
    DataFolderLock first;
    ASSERT_TRUE(first.acquire(folder)) << first.failure();
    EXPECT_TRUE(first.isHeld());
    EXPECT_TRUE(fs::exists(folder / ".lock"));

    EXPECT_TRUE(isRefusedInAnotherProcess(folder));
    DataFolderLock second;
    EXPECT_FALSE(second.acquire(folder));
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(second.failure(), refusal(folder));

    // Moved, the lock is still held, and it ends with the object that holds it.
    std::optional<DataFolderLock> moved(std::move(first));
    EXPECT_FALSE(second.acquire(folder));
    moved.reset();
    EXPECT_TRUE(second.acquire(folder)) << second.failure();
    EXPECT_TRUE(isRefusedInAnotherProcess(folder));
    second.release();
    EXPECT_FALSE(isRefusedInAnotherProcess(folder));
}

TEST_F(DataFolderLockTest, EndsWithAKilledProcess) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock;
        const char held = lock.acquire(folder_) ? 'y' : 'n';
        if (write(channel[1], &held, 1) != 1)
            _exit(1);
        // The child keeps its lock until the signal comes, so no destructor ever releases it.
        pause();
    }
    char held = 0;
    // This read blocks until the child has tried the lock, so the attempt below cannot come too
    // early.
    ASSERT_EQ(read(channel[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    DataFolderLock lock;
    EXPECT_FALSE(lock.acquire(folder_));

    kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone before the lock is tried again.
    waitpid(child, nullptr, 0);
    close(channel[0]);
    close(channel[1]);
    EXPECT_TRUE(lock.acquire(folder_)) << lock.failure();
}

TEST_F(DataFolderLockTest, SaysWhyAFolderCannotBeMade) {
    // A plain file stands where a parent folder is needed, so creating the path must fail.
    std::ofstream(folder_ / "file") << "in the way";
    const fs::path folder = folder_ / "file" / "data";
    DataFolderLock lock;
    EXPECT_FALSE(lock.acquire(folder));
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(lock.failure().starts_with("Cannot create the data folder " + folder.string() + ": "))
        << lock.failure();
}

} // namespace
