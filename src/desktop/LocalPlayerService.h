#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

/// The player service of the desktop, in one file of the data folder: it issues player ids, keeps the last record
/// that each player uploaded, and answers the boards from those records alone, best first. It invents no players.
///
/// The file is a JSON object whose members are player ids and whose values are the records as the game sent them.
class LocalPlayerService {
public:
    /// The most rows a board reply holds.
    static constexpr size_t boardRows = 100;

    /// `newId` makes a fresh player id.
    LocalPlayerService(std::filesystem::path file, std::function<std::string()> newId)
        : _file(std::move(file)), _newId(std::move(newId)) {}

    /// Connects the player with the id the game kept, or with a new one for "0" or none; the id it is connected
    /// with.
    std::string connect(const std::string& storedId);
    /// Keeps the record of the connected player in place of the last one, and writes the file. Refused, with a
    /// warning, when it is not a JSON object or no player is connected.
    bool upload(const std::string& record);
    /// The reply to a board request: a JSON array of the players, each with its "_id", ordered by the board's value.
    /// "RankWeek", "RankMonth" and "RankTotal" order by the week's, the month's and all the tokens; any other name
    /// by the total score.
    std::string board(const std::string& name);
    /// Deletes the file. Nothing is written from then on, so nothing of the player comes back.
    void erase();

private:
    struct Records;

    Records& records();
    void write();

    std::filesystem::path _file;
    std::function<std::string()> _newId;
    std::string _playerId;
    bool _erased = false;
    std::shared_ptr<Records> _records;
};

} // namespace desktop
