#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace backends {

struct FinishSqliteStatement {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, FinishSqliteStatement>;

/// One connection to a store file, with the checks that tell a damaged file from one that merely failed.
class SqliteDatabase {
public:
    /// Damaged is for a file that SQLite finds broken. Failed is for all else (a lock, a full disk, a missing
    /// folder), where the file itself may well be sound and so must stay where it is.
    enum class Health { Sound, Damaged, Failed };
    struct Verdict {
        Health health = Health::Sound;
        std::string reason;

        bool isSound() const { return health == Health::Sound; }
    };

    Verdict open(const std::filesystem::path& file, bool readOnly);
    /// Reads the whole file and its store table, changing nothing. A file without the table passes only when
    /// `storeMayBeMissing`, as a new one does.
    Verdict verify(bool storeMayBeMissing) const;
    Verdict execute(const char* sql) const;
    Verdict prepare(const char* sql, SqliteStatement& statement) const;
    /// Writes a consistent copy of the database to `file`, which must not exist yet.
    Verdict copyTo(const std::filesystem::path& file) const;
    /// What SQLite said last, as a verdict of the given result code.
    Verdict failure(int result) const;

    sqlite3* handle() const { return _handle.get(); }
    bool isOpen() const { return _handle != nullptr; }
    /// Closes the connection. Without `checkpoint`, the write-ahead log stays as it is, which is what a damaged
    /// file that is about to be moved aside needs.
    void close(bool checkpoint = true);

private:
    struct Close {
        void operator()(sqlite3* handle) const;
    };

    Verdict checkIntegrity() const;
    Verdict hasStore(bool& found) const;
    Verdict readStore() const;

    std::unique_ptr<sqlite3, Close> _handle;
};

} // namespace backends
