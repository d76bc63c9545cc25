/*
 * Stores keyed numbers and text in a SQLite file with a spare copy beside it. The constructor
 * opens and verifies the file, goes through recover() when it is damaged, or missing although a
 * spare exists, and then renews the spare from what it opened. load() and commit() run statements
 * that configure() prepared once, and commit() writes a batch as one transaction. erase() closes
 * the database and sets _erased, after which load() returns nothing and commit() reports success
 * without writing. If opening fails, the store stays closed: load() is empty and commit() refuses
 * changes.
 */
#include "backends/sqlite/SqliteStorage.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backends {
namespace {

using Health = SqliteDatabase::Health;
namespace fs = std::filesystem;

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    return file.string() + suffix;
}

// An error while looking, such as a folder that may not be searched, counts as not there.
bool isThere(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}

/// Runs a statement to its first result and readies it for the next use, keeping the error for sqlite3_errmsg.
int stepOnce(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    return result;
}

// Text is bound without a copy, so the value must stay alive and unchanged until the statement has
// been stepped. write() steps it within the same turn of its loop.
int bindValue(sqlite3_stmt* statement, int index, const engine::StoredValue& value) {
    return std::visit(
        [&](const auto& kept) {
            using Kind = std::decay_t<decltype(kept)>;
            if constexpr (std::is_same_v<Kind, int64_t>)
                return sqlite3_bind_int64(statement, index, kept);
            else if constexpr (std::is_same_v<Kind, double>)
                return sqlite3_bind_double(statement, index, kept);
            else
                return sqlite3_bind_text64(statement, index, kept.data(), kept.size(), SQLITE_STATIC, SQLITE_UTF8);
        },
        value);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length comes from SQLite, so text with a zero byte inside is kept whole. It is asked for
    // after the text, since fetching the text may convert the value and change its size.
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Null and blob columns have no counterpart among the stored kinds and give nullopt, which load()
// logs and skips.
std::optional<engine::StoredValue> columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return engine::StoredValue(std::in_place_type<int64_t>, sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return engine::StoredValue(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: return engine::StoredValue(columnText(statement, column));
    default: return std::nullopt;
    }
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// All three names must be free, because moveAside() renames up to three files and a rename
// replaces what it meets.
bool isTaken(const fs::path& name) {
    return isThere(name) || isThere(withSuffix(name, "-wal")) || isThere(withSuffix(name, "-shm"));
}

std::error_code syncFile(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    // errno is taken before close(), which could overwrite it.
    std::error_code error = synced ? std::error_code() : std::error_code(errno, std::generic_category());
    if (descriptor >= 0)
        ::close(descriptor);
    return error;
}

} // namespace

SqliteStorage::SqliteStorage(const fs::path& folder)
    : _folder(folder), _file(folder / "save.db"), _spare(folder / "save.db.spare") {
    // An existing spare shows that there was a store before. A missing main file is then a loss to
    // recover from, and not a first start.
    Verdict verdict = open(!isThere(_spare));
    // Only damage leads to recovery. A locked file or a full disk gives Failed, and the file is
    // left where it is. A second failure, from within recover(), ends in the same log below.
    if (verdict.health == Health::Damaged)
        verdict = recover(verdict);
    if (!verdict.isSound()) {
        engine::log::error(
            engine::format("Cannot open the saved state %s: %s.", _file.c_str(), verdict.reason.c_str()));
        close();
        return;
    }
    // Reached only once the file was verified and configured, so the spare is not replaced from a
    // store that failed its checks.
    makeSpare();
}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Verdict SqliteStorage::open(bool mayCreate) {
    if (!mayCreate && !isThere(_file))
        return {Health::Damaged, "it is missing"};
    // A folder that cannot be created needs no report of its own: opening the file in it fails
    // next and gives the reason.
    std::error_code ignored;
    fs::create_directories(_folder, ignored);
    if (Verdict verdict = _database.open(_file, false); !verdict.isSound())
        return verdict;
    // The checks come before configure(), whose statements write to the file. With mayCreate, a
    // file without the table passes and gets it there.
    if (Verdict verdict = _database.verify(mayCreate); !verdict.isSound())
        return verdict;
    return configure();
}

SqliteStorage::Verdict SqliteStorage::configure() {
    if (Verdict verdict = _database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                            "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value)");
        !verdict.isSound())
        return verdict;
    // Prepared after the table exists, since the insert and the select would not compile without
    // it. BEGIN IMMEDIATE takes the write lock at the start, so a busy database is noticed before
    // any row is written.
    for (auto [statement, sql] : {std::pair{&_begin, "BEGIN IMMEDIATE"},
                                  {&_insert, "INSERT OR REPLACE INTO store(key, value) VALUES (?1, ?2)"},
                                  {&_end, "COMMIT"},
                                  {&_rollback, "ROLLBACK"},
                                  {&_select, "SELECT key, value FROM store"}})
        if (Verdict verdict = _database.prepare(sql, *statement); !verdict.isSound())
            return verdict;
    // Remembers which file the path names now; isInPlace() compares against this before each
    // write.
    struct stat identity {};
    if (::stat(_file.c_str(), &identity) != 0)
        return {Health::Failed, std::error_code(errno, std::generic_category()).message()};
    _device = identity.st_dev;
    _inode = identity.st_ino;
    return {};
}

SqliteStorage::Verdict SqliteStorage::recover(const Verdict& damage) {
    // Closed without a checkpoint, so that the log goes aside unmerged along with the damaged
    // file.
    close(false);
    // Asked before moveAside(), after which the file is gone in either case. The answer only picks
    // the wording of the message.
    const bool wasThere = isThere(_file);
    std::string whyNot;
    const auto aside = moveAside(whyNot);
    // Going on would put a new store over the damaged one. Failed makes the constructor give up
    // instead.
    if (!aside)
        return {Health::Failed, engine::format("it is damaged (%s) and cannot be moved aside: %s",
                                               damage.reason.c_str(), whyNot.c_str())};
    std::string message = wasThere ? engine::format("The saved state %s is damaged (%s) and was moved to %s",
                                                    _file.c_str(), damage.reason.c_str(), aside->c_str())
                                   : engine::format("The saved state %s is missing", _file.c_str());
    _recovery = restoreSpare(whyNot) ? Recovery::FromSpare : Recovery::Fresh;
    if (_recovery == Recovery::FromSpare)
        message += engine::format("; the store goes on from its spare copy %s.", _spare.c_str());
    else
        message += "; " + whyNot + ", so the store starts empty.";
    engine::log::error(message);
    // A restored spare must exist and hold the store table, so it is opened as strictly as before;
    // only a fresh start may create the file.
    return open(_recovery == Recovery::Fresh);
}

std::optional<fs::path> SqliteStorage::moveAside(std::string& whyNot) const {
    const std::string base = _file.string() + ".damaged-" + utcStamp();
    fs::path target = base;
    // Two recoveries within one second share a stamp, so the second gets "-2" and the next one
    // "-3".
    for (int count = 2; isTaken(target); ++count)
        target = base + "-" + std::to_string(count);
    // The log goes first: left behind on its own, it would be replayed into whatever file comes next.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = withSuffix(_file, suffix);
        std::error_code error;
        // A part that does not exist is skipped with error still clear, so a missing main file or
        // log does not stop the recovery.
        if (isThere(from))
            fs::rename(from, withSuffix(target, suffix), error);
        if (error) {
            whyNot = error.message();
            return std::nullopt;
        }
    }
    return target;
}

bool SqliteStorage::restoreSpare(std::string& whyNot) const {
    if (!isThere(_spare)) {
        whyNot = "there is no spare copy";
        return false;
    }
    // Opened read-only and verified in full, store table included, before anything is copied. It
    // is closed again so that no connection is open on the spare during the copy.
    SqliteDatabase spare;
    Verdict verdict = spare.open(_spare, true);
    if (verdict.isSound())
        verdict = spare.verify(false);
    spare.close();
    if (!verdict.isSound()) {
        whyNot = engine::format("its spare copy %s is not sound either (%s)", _spare.c_str(), verdict.reason.c_str());
        return false;
    }
    // Copied under another name first, so that a crash never leaves half a file named save.db.
    const fs::path copy = withSuffix(_file, ".restoring");
    std::error_code error;
    fs::copy_file(_spare, copy, fs::copy_options::overwrite_existing, error);
    // The data must reach the disk before the rename. Otherwise a power cut could leave the final
    // name on a file whose content was never written.
    if (!error)
        error = syncFile(copy);
    if (!error)
        fs::rename(copy, _file, error);
    if (!error)
        return true;
    // The message is built first, because remove() overwrites error.
    whyNot = engine::format("its spare copy %s cannot be copied back: %s", _spare.c_str(), error.message().c_str());
    fs::remove(copy, error);
    return false;
}

void SqliteStorage::makeSpare() const {
    // Made under another name first, so that the spare in place is always a whole one.
    const fs::path copy = withSuffix(_spare, "-new");
    std::error_code error;
    // copyTo() needs a name that is not in use, and an interrupted run may have left this one
    // behind.
    fs::remove(copy, error);
    Verdict verdict = _database.copyTo(copy);
    if (verdict.isSound()) {
        fs::rename(copy, _spare, error);
        if (!error)
            return;
        verdict.reason = error.message();
    }
    // A failure is only logged: the store stays usable, and the spare from before, if there is
    // one, remains in place.
    engine::log::error(engine::format("Cannot make the spare copy %s: %s.", _spare.c_str(), verdict.reason.c_str()));
    fs::remove(copy, error);
}

engine::StoredValues SqliteStorage::load() {
    engine::StoredValues values;
    if (_erased || !_database.isOpen())
        return values;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(_select.get())) == SQLITE_ROW) {
        std::string key = columnText(_select.get(), 0);
        if (auto value = columnValue(_select.get(), 1))
            values.insert_or_assign(std::move(key), std::move(*value));
        else
            engine::log::warning(
                engine::format("The saved key '%s' holds no number or text; it is left out.", key.c_str()));
    }
    // Resetting ends the read that the select keeps open and readies it for the next load(). The
    // error message survives it for the log below.
    sqlite3_reset(_select.get());
    if (result == SQLITE_DONE)
        return values;
    engine::log::error(
        engine::format("Cannot read the saved state %s: %s.", _file.c_str(), sqlite3_errmsg(_database.handle())));
    // All or nothing: rows read before the error are dropped, so the caller does not take a part
    // for the whole state.
    return {};
}

bool SqliteStorage::commit(const engine::StoredValues& changes) {
    if (_erased || changes.empty())
        return true;
    const char* whyNot = nullptr;
    if (!_database.isOpen())
        whyNot = "the store is not open";
    else if (!isInPlace())
        whyNot = "the file was moved or deleted while in use";
    else if (write(changes))
        return true;
    else
        whyNot = sqlite3_errmsg(_database.handle());
    // Logged before the rollback, as whyNot may point into SQLite's own message, which the next
    // call replaces.
    engine::log::error(engine::format("Cannot save to %s: %s.", _file.c_str(), whyNot));
    // Autocommit is off only inside a transaction. If BEGIN itself failed there is nothing to roll
    // back; if a later step failed, the open transaction would make the next BEGIN fail.
    if (_database.isOpen() && !sqlite3_get_autocommit(_database.handle()))
        stepOnce(_rollback.get());
    return false;
}

// Returns at the first error with the transaction still open; commit() reports the message and
// rolls back, so either all the changes are kept or none.
bool SqliteStorage::write(const engine::StoredValues& changes) {
    if (stepOnce(_begin.get()) != SQLITE_DONE)
        return false;
    for (const auto& [key, value] : changes) {
        if (sqlite3_bind_text64(_insert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
            bindValue(_insert.get(), 2, value) != SQLITE_OK || stepOnce(_insert.get()) != SQLITE_DONE)
            return false;
    }
    return stepOnce(_end.get()) == SQLITE_DONE;
}

bool SqliteStorage::isInPlace() const {
    // SQLite goes on writing to a file that was deleted or replaced under it, and all of that would be lost.
    struct stat identity {};
    // Both numbers are compared, since an inode number is unique only within its device.
    return ::stat(_file.c_str(), &identity) == 0 && identity.st_dev == _device && identity.st_ino == _inode;
}

bool SqliteStorage::erase() {
    close();
    // Set even if a file below cannot be deleted, so a later commit() does not bring the state
    // back.
    _erased = true;
    bool erasedAll = true;
    // The spare goes first: if the rest were left by a crash, that copy would bring everything back.
    for (const fs::path& file : {_spare, withSuffix(_spare, "-new"), withSuffix(_file, ".restoring"),
                                 withSuffix(_file, "-wal"), withSuffix(_file, "-shm"), _file}) {
        std::error_code error;
        // A file that does not exist is no error for remove(). One that cannot be deleted is
        // logged and the loop goes on, so that as much as possible is gone.
        fs::remove(file, error);
        if (error) {
            engine::log::error(engine::format("Cannot delete %s: %s.", file.c_str(), error.message().c_str()));
            erasedAll = false;
        }
    }
    return erasedAll;
}

void SqliteStorage::close(bool checkpoint) {
    // Statements go first, since one left alive would keep the connection open, and with it the
    // files that recover() moves and erase() deletes. Those not yet prepared are null, and
    // resetting them does nothing.
    for (SqliteStatement* statement : {&_begin, &_insert, &_end, &_rollback, &_select})
        statement->reset();
    _database.close(checkpoint);
}

} // namespace backends
