/*
 * Wraps one SQLite connection and turns result codes into verdicts that separate a broken file
 * from a call that merely failed. Callers open() first, then verify() the content before they rely
 * on it; prepare() and execute() need an open handle. Errors go through failure(), which pairs the
 * class of the code with SQLite's message. Statements and the connection are owned by smart
 * pointers, whose deleters finalize and close them.
 */
#include "backends/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

namespace backends {
namespace {

SqliteDatabase::Health healthOf(int result) {
    // The low byte is the primary code. An extended one such as SQLITE_CORRUPT_INDEX, 779, is 3 *
    // 256 + 11 and so still counts as SQLITE_CORRUPT.
    switch (result & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return SqliteDatabase::Health::Sound;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return SqliteDatabase::Health::Damaged;
    default: return SqliteDatabase::Health::Failed;
    }
}

} // namespace

void FinishSqliteStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteDatabase::Close::operator()(sqlite3* handle) const {
    // With statements still alive, this form puts off the real closing until the last of them is
    // finalized.
    sqlite3_close_v2(handle);
}

SqliteDatabase::Verdict SqliteDatabase::open(const std::filesystem::path& file, bool readOnly) {
    const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &opened, mode | SQLITE_OPEN_EXRESCODE, nullptr);
    // SQLite usually hands out a handle even when opening fails. It is kept until failure() has
    // copied the message, which lives in the connection, and only then closed.
    _handle.reset(opened);
    if (result == SQLITE_OK)
        return {};
    Verdict verdict = failure(result);
    _handle.reset();
    return verdict;
}

SqliteDatabase::Verdict SqliteDatabase::verify(bool storeMayBeMissing) const {
    // From general to specific: the pages must be sound before the schema is worth asking, and the
    // table must exist before its columns and rows are read.
    if (Verdict verdict = checkIntegrity(); !verdict.isSound())
        return verdict;
    bool found = false;
    if (Verdict verdict = hasStore(found); !verdict.isSound())
        return verdict;
    if (!found)
        return storeMayBeMissing ? Verdict{} : Verdict{Health::Damaged, "it holds no store table"};
    return readStore();
}

SqliteDatabase::Verdict SqliteDatabase::checkIntegrity() const {
    SqliteStatement check;
    if (Verdict verdict = prepare("PRAGMA quick_check", check); !verdict.isSound())
        return verdict;
    const int result = sqlite3_step(check.get());
    if (result != SQLITE_ROW)
        return failure(result);
    // A sound file gives the single row "ok". Otherwise the first row describes a problem and
    // becomes the reason; further rows are not read.
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string said = answer ? answer : "";
    return said == "ok" ? Verdict{} : Verdict{Health::Damaged, said};
}

SqliteDatabase::Verdict SqliteDatabase::hasStore(bool& found) const {
    SqliteStatement lookup;
    if (Verdict verdict = prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'store'", lookup);
        !verdict.isSound())
        return verdict;
    const int result = sqlite3_step(lookup.get());
    // A row means the table exists and SQLITE_DONE that it does not. Both are sound answers, so an
    // absent table is reported through found and left for verify() to judge.
    found = result == SQLITE_ROW;
    return found || result == SQLITE_DONE ? Verdict{} : failure(result);
}

SqliteDatabase::Verdict SqliteDatabase::readStore() const {
    SqliteStatement read;
    if (Verdict verdict = prepare("SELECT key, value FROM store", read); !verdict.isSound()) {
        // The table is there, so a statement that does not compile means it has the wrong columns.
        if ((sqlite3_errcode(handle()) & 0xff) == SQLITE_ERROR)
            verdict.health = Health::Damaged;
        return verdict;
    }
    // The rows are thrown away; stepping to the end makes SQLite walk the table, so that a broken
    // page shows up here and not in a later load.
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW)
        result = sqlite3_step(read.get());
    return result == SQLITE_DONE ? Verdict{} : failure(result);
}

SqliteDatabase::Verdict SqliteDatabase::execute(const char* sql) const {
    const int result = sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? Verdict{} : failure(result);
}

SqliteDatabase::Verdict SqliteDatabase::prepare(const char* sql, SqliteStatement& statement) const {
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v3(handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    // The old statement is finalized here in every case. After an error prepared is null, so the
    // caller is left with an empty statement.
    statement.reset(prepared);
    return result == SQLITE_OK ? Verdict{} : failure(result);
}

SqliteDatabase::Verdict SqliteDatabase::copyTo(const std::filesystem::path& file) const {
    SqliteDatabase copy;
    if (Verdict verdict = copy.open(file, false); !verdict.isSound())
        return verdict;
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", handle(), "main");
    // Errors of a backup are recorded on the destination connection, hence copy.failure() and not
    // our own.
    if (!backup)
        return copy.failure(sqlite3_errcode(copy.handle()));
    sqlite3_backup_step(backup, -1);
    if (const int result = sqlite3_backup_finish(backup); result != SQLITE_OK)
        return copy.failure(result);
    // The pages came with the mark of a write-ahead log; without it, the copy reads with no files beside it.
    return copy.execute("PRAGMA journal_mode = DELETE");
}

SqliteDatabase::Verdict SqliteDatabase::failure(int result) const {
    // Without a connection there is no message to ask for, so the general text for the code stands
    // in. The verdict copies it, so it outlives the handle.
    const char* said = _handle ? sqlite3_errmsg(handle()) : sqlite3_errstr(result);
    return {healthOf(result), said};
}

void SqliteDatabase::close(bool checkpoint) {
    // SQLite normally folds the log into the main file when the last connection closes, which
    // would write to a file meant to be kept as found.
    if (_handle && !checkpoint)
        sqlite3_db_config(handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    _handle.reset();
}

} // namespace backends
