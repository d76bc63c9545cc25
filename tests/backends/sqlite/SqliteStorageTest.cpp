/*
 * Exercises the store on real files: values are committed, the store is closed or its process
 * killed, and a new store on the same folder must show what survived. Many tests first bring the
 * folder to a known state with saveAndRestart, then damage, block or remove files and compare the
 * recovery, the loaded values and the log lines. A second SQLite connection plays another program
 * that reads, locks or rewrites the file. Stores are mostly temporaries or sit in a narrow scope,
 * because closing one and opening the next is what a restart means here.
 */
#include "backends/sqlite/SqliteStorage.h"

#include "DataFolderTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using backends::SqliteStorage;
using Recovery = SqliteStorage::Recovery;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string garbage(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

/// A connection of another program to the same file, as a test's accomplice.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& file) { sqlite3_open(file.c_str(), &handle_); }
    // Closing the connection also drops its locks, which the tests below use to let a blocked
    // store go on.
    ~OtherProgram() { sqlite3_close_v2(handle_); }

    void run(const char* sql) { ASSERT_EQ(sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    /// The first column of the first row, bound to `key` where the statement takes one.
    std::string ask(const char* sql, const std::string& key = "") {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr);
        if (sqlite3_bind_parameter_count(statement) > 0)
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // This answer stands for a statement that gives no row, so that a missing key shows up in
        // the failed comparison.
        std::string answer = "(none)";
        if (sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return answer;
    }

private:
    sqlite3* handle_ = nullptr;
};

/// Whether `name` is save.db.damaged-<yyyymmdd-hhmmss>.
bool isAsideName(const std::string& name) {
    const std::string prefix = "save.db.damaged-";
    // The start is capped at the length of the name, as substr throws beyond it: "save.db" gives
    // an empty stamp and is then turned down by its prefix.
    const std::string stamp = name.substr(std::min(name.size(), prefix.size()));
    // Eight digits, a dash and six digits make 15 characters, with the dash at index 8, as in
    // 20240701-120000.
    return name.starts_with(prefix) && stamp.size() == 15 && stamp[8] == '-' &&
           std::all_of(stamp.begin(), stamp.end(), [](unsigned char c) { return c == '-' || std::isdigit(c); });
}

/// What a player has saved: enough keys to fill several pages of the file.
engine::StoredValues playerData() {
    engine::StoredValues values = {{"coins", int64_t{1250}}, {"volume", 0.75}, {"name", std::string("Mira")}};
    // Two hundred texts of 100 characters come to 20,000 characters. The letter goes round with
    // the number, so song.27 holds 100 times 'b' and mixed-up rows would be noticed.
    for (int song = 0; song < 200; ++song)
        values.emplace("song." + std::to_string(song), std::string(100, static_cast<char>('a' + song % 26)));
    return values;
}

class SqliteStorageTest : public DataFolderTest {
protected:
    fs::path file() const { return folder_ / "save.db"; }
    fs::path spare() const { return folder_ / "save.db.spare"; }

    /// Saves `values` and starts again, so that the spare copy holds them too.
    void saveAndRestart(const engine::StoredValues& values) {
        // The temporary store is destroyed at the end of the statement, so the file is closed
        // before the next line opens it again. That second start is the one that brings the spare
        // copy up to date.
        ASSERT_TRUE(SqliteStorage(folder_).commit(values));
        EXPECT_EQ(SqliteStorage(folder_).recovery(), Recovery::None);
    }

    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with("save.db.damaged-"))
                found.push_back(entry.path());
        // A directory is listed in no particular order. Sorting puts a moved database before its
        // own "-shm" and "-wal" files, as a name comes before the longer names that begin with it.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(SqliteStorageTest, KeepsEachKindOfValueAcrossARestart) {
    // The values sit at the edges of each kind: the ends of the integer range, a double that is a
    // whole number, digits that must stay text, a nul inside a text and quotes that would break a
    // statement put together from strings. Kinds count in the comparison, so 3.0 coming back as
    // the integer 3 would fail.
    const engine::StoredValues values = {
        {"coins", int64_t{1250}},
        {"lowest", std::numeric_limits<int64_t>::min()},
        {"highest", std::numeric_limits<int64_t>::max()},
        {"volume", 0.1},
        {"whole", 3.0},
        {"huge", 1e300},
        {"smallest", std::numeric_limits<double>::denorm_min()},
        {"endless", std::numeric_limits<double>::infinity()},
        {"name", std::string("Mira")},
        {"empty", std::string()},
        {"digits", std::string("42")},
        {"words", std::string("Привет, 你好, مرحبا")},
        {"with nul", std::string("a\0b", 3)},
        {"it's'); DROP TABLE store; --", std::string("x'); DELETE FROM store; --")},
    };
    ASSERT_TRUE(SqliteStorage(folder_).commit(values));
    EXPECT_EQ(SqliteStorage(folder_).load(), values);

    // A later commit replaces a value, even with one of another kind, and keeps the rest.
    engine::StoredValues changed = values;
    changed["coins"] = std::string("many");
    changed["name"] = int64_t{7};
    // Only the two changed keys are handed over; the comparison below with the full set shows that
    // the others were left alone.
    ASSERT_TRUE(SqliteStorage(folder_).commit({{"coins", changed["coins"]}, {"name", changed["name"]}}));
    SqliteStorage reopened(folder_);
    EXPECT_EQ(reopened.load(), changed);
    EXPECT_EQ(reopened.recovery(), Recovery::None);

    // Other tools read the same file: a write-ahead log and values stored with their own types.
    OtherProgram other(file());
    // These answers come straight from SQLite, so they check the file itself and not what the
    // store makes of it.
    EXPECT_EQ(other.ask("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(other.ask("SELECT typeof(value) FROM store WHERE key = ?1", "highest"), "integer");
    EXPECT_EQ(other.ask("SELECT typeof(value) FROM store WHERE key = ?1", "whole"), "real");
    EXPECT_EQ(other.ask("SELECT typeof(value) FROM store WHERE key = ?1", "digits"), "text");
}

TEST_F(SqliteStorageTest, KeepsEveryCommitOfAKilledProcess) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The store is still alive when the signal strikes, so its destructor never runs and
        // nothing is tidied up at the end.
        SqliteStorage storage(folder_);
        for (int64_t key = 0; key < 50; ++key)
            if (!storage.commit({{"key." + std::to_string(key), key}}))
                _exit(1);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that failed a commit leaves with status 1 instead, which would make the checks below
    // meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The commits are still only in the log, as the process never closed the file.
    EXPECT_TRUE(fs::exists(folder_ / "save.db-wal"));

    SqliteStorage storage(folder_);
    EXPECT_EQ(storage.recovery(), Recovery::None);
    const engine::StoredValues loaded = storage.load();
    EXPECT_EQ(loaded.size(), 50u);
    for (int64_t key = 0; key < 50; ++key)
        EXPECT_EQ(loaded.at("key." + std::to_string(key)), engine::StoredValue(key)) << key;
}

/// Commits eight equal keys at a time, with a varying load of text, and reports each commit on `acknowledge`.
[[noreturn]] void commitForever(const fs::path& folder, int acknowledge) {
    SqliteStorage storage(folder);
    // Rounds start at 1, so the 0 that the reader starts with can't be mistaken for a commit.
    for (int64_t round = 1;; ++round) {
        // The length changes from round to round, so that commits touch differing numbers of
        // pages: round 7 has no padding, round 8 has 3,000 characters and round 13 has 18,000.
        engine::StoredValues changes = {{"padding", std::string(round % 7 * 3000, 'x')}};
        for (int key = 0; key < 8; ++key)
            changes.emplace("pair." + std::to_string(key), round);
        // The number is sent after the commit has returned, so each round that the reader sees is
        // one that the store has promised to keep.
        if (!storage.commit(changes) || write(acknowledge, &round, sizeof round) != sizeof round)
            _exit(1);
    }
}

TEST_F(SqliteStorageTest, NeverKeepsHalfACommitOfAProcessKilledMidway) {
    // The different waits let the kill fall at different points of the stream of commits. Each
    // wait has a folder of its own, so no run starts from the data of another.
    for (const int milliseconds : {1, 4, 15, 40}) {
        SCOPED_TRACE(milliseconds);
        const fs::path folder = folder_ / std::to_string(milliseconds);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            commitForever(folder, channel[1]);
        }
        // The parent must give up its own writing end. Otherwise the draining loop below would
        // wait for ever after the child's death instead of reaching the end of the pipe.
        close(channel[1]);
        int64_t acknowledged = 0;
        // Waiting for the first report means that at least one commit is complete, so the wait is
        // counted from a working store and pair.0 must exist.
        ASSERT_EQ(read(channel[0], &acknowledged, sizeof acknowledged), sizeof acknowledged);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        // Reads what the child reported before it died. The last full number is the newest commit
        // known to be complete, and the end of the pipe ends the loop.
        for (int64_t round = 0; read(channel[0], &round, sizeof round) == sizeof round;)
            acknowledged = round;
        close(channel[0]);

        SqliteStorage storage(folder);
        EXPECT_EQ(storage.recovery(), Recovery::None);
        const engine::StoredValues loaded = storage.load();
        ASSERT_TRUE(loaded.contains("pair.0"));
        const int64_t kept = std::get<int64_t>(loaded.at("pair.0"));
        // The one commit under way when the kill came may have made it or not; nothing before it may be lost.
        EXPECT_TRUE(kept == acknowledged || kept == acknowledged + 1) << kept << " after " << acknowledged;
        // The eight keys and the padding were written in one commit, so they must all tell of the
        // same round. With kept at 9, each pair holds 9 and the padding has 2 * 3000 = 6,000
        // characters.
        for (int key = 1; key < 8; ++key)
            EXPECT_EQ(loaded.at("pair." + std::to_string(key)), engine::StoredValue(kept)) << key;
        EXPECT_EQ(loaded.at("padding"), engine::StoredValue(std::string(kept % 7 * 3000, 'x')));
    }
}

// One way to spoil a closed save.db, with the name that a failure is reported under.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

// The kinds differ in how far the file still looks like a database: random bytes, a file cut in
// half that keeps its beginning, a valid database whose table has the wrong columns, and random
// bytes with log files beside them.
const Damage damages[] = {
    {"garbage", [](const fs::path& file) { writeBytes(file, garbage(8192)); }},
    {"truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    {"a store of other columns",
     [](const fs::path& file) {
         // The old file has to go first, as creating a table named store in it would fail on the
         // one already there.
         fs::remove(file);
         OtherProgram(file).run("CREATE TABLE store(name, amount); INSERT INTO store VALUES ('coins', 5)");
     }},
    {"garbage with a log",
     [](const fs::path& file) {
         writeBytes(file, garbage(4096));
         writeBytes(file.string() + "-wal", garbage(5000));
         writeBytes(file.string() + "-shm", garbage(100));
     }},
};

// The state of the spare copy when the damaged file is found, which decides between going on from
// it and starting empty.
enum class Spare { Sound, Missing, Damaged };

TEST_F(SqliteStorageTest, MovesADamagedFileAsideAndGoesOnFromTheSpare) {
    for (const Damage& damage : damages) {
        // Each kind of damage meets each state of the spare. The loop variable hides the fixture's
        // method of the same name, hence the calls through this.
        for (const Spare spare : {Spare::Sound, Spare::Missing, Spare::Damaged}) {
            SCOPED_TRACE(::testing::Message() << damage.name << ", spare " << static_cast<int>(spare));
            fs::remove_all(folder_);
            saveAndRestart(playerData());
            if (spare == Spare::Missing)
                fs::remove(this->spare());
            if (spare == Spare::Damaged)
                writeBytes(this->spare(), garbage(3000));
            damage.apply(file());
            // The bytes are noted before the store opens the folder, for comparison with the files
            // moved aside. Keys are the suffixes, and a file that isn't there gets no entry.
            std::map<std::string, std::string> damagedBytes;
            for (const char* suffix : {"", "-wal", "-shm"})
                if (fs::exists(file().string() + suffix))
                    damagedBytes[suffix] = readBytes(file().string() + suffix);

            {
                // The inner scope closes this store before the next start below, which must find
                // its commit in a file that is no longer open.
                SqliteStorage storage(folder_);
                const std::vector<fs::path> aside = damagedFiles();
                ASSERT_FALSE(aside.empty());
                // The list is sorted, so its first entry is the database itself. Its log files
                // must carry the same name with their usual suffix, or SQLite could not match them
                // with it again.
                const std::string base = aside.front().string();
                EXPECT_TRUE(isAsideName(aside.front().filename().string())) << base;
                // The shared-memory index is SQLite's own and rebuilt from the log at each opening.
                for (const auto& [suffix, bytes] : damagedBytes)
                    EXPECT_TRUE(suffix == "-shm" ? fs::exists(base + suffix) : readBytes(base + suffix) == bytes)
                        << "the moved file changed: save.db" << suffix;
                const bool fromSpare = spare == Spare::Sound;
                EXPECT_EQ(storage.recovery(), fromSpare ? Recovery::FromSpare : Recovery::Fresh);
                EXPECT_EQ(storage.load(), fromSpare ? playerData() : engine::StoredValues());
                // One log line has to name the damaged file, the place it was moved to and what
                // the store goes on from.
                expectError({file().string() + " is damaged", base,
                             spare == Spare::Sound     ? "goes on from its spare copy " + this->spare().string()
                             : spare == Spare::Missing ? "there is no spare copy, so the store starts empty"
                                                       : this->spare().string() + " is not sound either"});
                checkLog();
                ASSERT_TRUE(storage.commit({{"after", int64_t{1}}}));
            }
            // The store goes on as usual, and this start left a sound spare for the next time.
            EXPECT_EQ(SqliteStorage(folder_).recovery(), Recovery::None);
            // Damages the file a second time. Even where the spare was missing or damaged before,
            // there must be a usable one by now.
            writeBytes(file(), garbage(100));
            EXPECT_EQ(SqliteStorage(folder_).recovery(), Recovery::FromSpare);
            expectError({"is damaged", "goes on from its spare copy"});
            checkLog();
        }
    }
}

TEST_F(SqliteStorageTest, ComesBackFromTheSpareWhenTheFileIsMissingOrEmptied) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "missing");
        fs::remove_all(folder_);
        saveAndRestart(playerData());
        if (emptied)
            fs::resize_file(file(), 0);
        else
            fs::remove(file());

        SqliteStorage storage(folder_);
        EXPECT_EQ(storage.recovery(), Recovery::FromSpare);
        EXPECT_EQ(storage.load(), playerData());
        // An emptied file is still a file and is moved aside, while a missing one leaves nothing
        // to move.
        EXPECT_EQ(damagedFiles().empty(), !emptied);
        expectError({file().string() + (emptied ? " is damaged (it holds no store table)" : " is missing"),
                     "goes on from its spare copy"});
        checkLog();
    }
}

TEST_F(SqliteStorageTest, LeavesAFileItCannotOpenWhereItIs) {
    struct Case {
        const char* name;
        // Blocks the file and gives back the function that frees it again.
        std::function<std::function<void()>(const fs::path& folder)> block;
        const char* reason;
    };
    const Case cases[] = {
        {"another program holds the file",
         [](const fs::path& folder) {
             // The connection is shared because std::function needs a callable that can be copied,
             // while the connection must be closed just once.
             auto other = std::make_shared<OtherProgram>(folder / "save.db");
             // In exclusive locking mode the connection keeps its lock after the COMMIT, for as
             // long as it stays open.
             other->run("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
             return [other]() mutable { other.reset(); };
         },
         "locked"},
        {"save.db is a folder",
         [](const fs::path& folder) {
             // The real file is kept under another name, so that unblocking can put it back and
             // show that it came to no harm.
             fs::rename(folder / "save.db", folder / "elsewhere");
             fs::create_directory(folder / "save.db");
             return [folder] {
                 fs::remove(folder / "save.db");
                 fs::rename(folder / "elsewhere", folder / "save.db");
             };
         },
         "unable to open"},
    };
    for (const Case& blocked : cases) {
        SCOPED_TRACE(blocked.name);
        fs::remove_all(folder_);
        saveAndRestart(playerData());
        auto unblock = blocked.block(folder_);
        {
            SqliteStorage storage(folder_);
            // A file that can't be opened is not taken for a damaged one: there is no recovery
            // from the spare, the store is empty and a commit fails. Otherwise a passing lock
            // would replace the player's newest data with an older copy.
            EXPECT_EQ(storage.recovery(), Recovery::None);
            EXPECT_TRUE(storage.load().empty());
            EXPECT_FALSE(storage.commit({{"coins", int64_t{1}}}));
            expectError({"Cannot open the saved state " + file().string(), blocked.reason});
            // The opening and the refused commit each log a line of their own, so two expectations
            // are needed.
            expectError({"Cannot save to " + file().string(), "not open"});
            checkLog();
        }
        EXPECT_TRUE(damagedFiles().empty());
        // By now the blocked store is closed, so the next one opens the freed file afresh.
        unblock();
        EXPECT_EQ(SqliteStorage(folder_).load(), playerData());
    }
}

TEST_F(SqliteStorageTest, AFailedCommitWritesNothingAndSaysSo) {
    struct Case {
        const char* name;
        /// Makes the next commit fail and gives what undoes that, or nothing where it cannot be undone.
        std::function<std::function<void()>(const fs::path& folder)> provoke;
        const char* reason;
    };
    const Case cases[] = {
        {"another program is writing",
         [](const fs::path& folder) -> std::function<void()> {
             auto other = std::make_shared<OtherProgram>(folder / "save.db");
             // Takes the write lock at once and keeps it, as the transaction is left open until
             // the connection closes.
             other->run("BEGIN IMMEDIATE");
             return [other]() mutable { other.reset(); };
         },
         "locked"},
        {"the disk is full",
         [](const fs::path&) -> std::function<void()> {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             const rlimit before = limit;
             // Files may not grow beyond 64 KiB, far less than the 1 MiB text in the changes
             // below. Just the soft limit is lowered, so that the process may raise it again.
             limit.rlim_cur = 64 * 1024;
             // Going over the limit raises SIGXFSZ, which ends a process by default. Ignored, it
             // leaves the write to fail with an error that the store can report.
             signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &limit);
             return [before] {
                 setrlimit(RLIMIT_FSIZE, &before);
                 signal(SIGXFSZ, SIG_DFL);
             };
         },
         ""},
        {"the folder was removed",
         [](const fs::path& folder) -> std::function<void()> {
             fs::remove_all(folder);
             return nullptr;
         },
         "moved or deleted"},
    };
    // Big enough to be written out before the commit ends, so that a failure comes in the middle of it.
    const engine::StoredValues changes = {{"coins", int64_t{5}}, {"replay", std::string(1 << 20, 'r')}};
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        fs::remove_all(folder_);
        saveAndRestart({{"coins", int64_t{1}}});
        // The store is opened before the trouble starts, so it is the commit that fails and not
        // the opening.
        SqliteStorage storage(folder_);
        auto undo = failing.provoke(folder_);
        EXPECT_FALSE(storage.commit(changes));
        if (undo)
            undo();
        expectError({"Cannot save to " + file().string(), failing.reason});
        checkLog();
        // The old value must still be there after the failure. Coins at 5 would mean that a part
        // of the commit got through.
        EXPECT_EQ(storage.load(), engine::StoredValues({{"coins", int64_t{1}}}));
        // A removed folder can't be brought back, so there is no second attempt in that case.
        if (!undo)
            continue;
        // The engine commits the same changes again later, and then they hold.
        EXPECT_TRUE(storage.commit(changes));
        EXPECT_EQ(SqliteStorage(folder_).load(), changes);
    }
}

TEST_F(SqliteStorageTest, EraseLeavesNothingThatCouldComeBack) {
    saveAndRestart(playerData());
    {
        SqliteStorage storage(folder_);
        ASSERT_TRUE(storage.commit({{"coins", int64_t{9}}}));
        // Makes sure that there is a log with a fresh commit in it, which erasing has to remove
        // along with the file and its spare.
        ASSERT_TRUE(fs::exists(folder_ / "save.db-wal"));

        EXPECT_TRUE(storage.erase());
        EXPECT_TRUE(folderContents().empty()) << ::testing::PrintToString(folderContents());
        // After erasing, a commit reports success but keeps nothing, so a late save neither fails
        // nor brings data back.
        EXPECT_TRUE(storage.commit({{"coins", int64_t{10}}}));
        EXPECT_TRUE(storage.load().empty());
    }
    // Checked again after the destructor, as closing the store must not create files either.
    EXPECT_TRUE(folderContents().empty()) << ::testing::PrintToString(folderContents());

    SqliteStorage again(folder_);
    // With file and spare both gone, the empty folder counts as a first start and not as a loss.
    EXPECT_EQ(again.recovery(), Recovery::None);
    EXPECT_TRUE(again.load().empty());
}

} // namespace
