#pragma once

#include "backends/sqlite/SqliteDatabase.h"
#include "engine/devices/Storage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace backends {

/// The store in `save.db` of a data folder, which one game uses at a time (see DataFolderLock). Each good start
/// leaves a spare copy beside it; a damaged file is moved aside, never deleted, and the store goes on from that copy.
class SqliteStorage : public engine::Storage {
public:
    /// What this start had to do because `save.db` was damaged or missing, so that the game can tell the player.
    enum class Recovery { None, FromSpare, Fresh };

    /// Opens the store, recovering it where needed. When it cannot be opened at all, that is logged, `load` gives
    /// nothing and every commit fails.
    explicit SqliteStorage(const std::filesystem::path& folder);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    engine::StoredValues load() override;
    bool commit(const engine::StoredValues& changes) override;

    Recovery recovery() const { return _recovery; }
    /// Deletes the store and its spare copy. From then on it is empty and commits are dropped without a word, so
    /// nothing of the player comes back. Returns false, having logged it, when a file could not be deleted.
    bool erase();

private:
    using Verdict = SqliteDatabase::Verdict;

    Verdict open(bool mayCreate);
    Verdict configure();
    Verdict recover(const Verdict& damage);
    std::optional<std::filesystem::path> moveAside(std::string& whyNot) const;
    bool restoreSpare(std::string& whyNot) const;
    void makeSpare() const;
    bool write(const engine::StoredValues& changes);
    bool isInPlace() const;
    void close(bool checkpoint = true);

    std::filesystem::path _folder;
    std::filesystem::path _file;
    std::filesystem::path _spare;
    std::uint64_t _device = 0;
    std::uint64_t _inode = 0;
    SqliteDatabase _database;
    SqliteStatement _begin, _insert, _end, _rollback, _select;
    Recovery _recovery = Recovery::None;
    bool _erased = false;
};

} // namespace backends
