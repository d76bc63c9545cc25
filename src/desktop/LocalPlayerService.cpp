/*
 * Keeps one JSON record for each player id in memory, backed by a file, and ranks the records for
 * the boards. The file is read on the first use of the records, and each accepted upload writes
 * the whole set back. An upload needs an earlier `connect`, which sets the id it is stored under.
 * After `erase` uploads are refused, while a board can still be asked for.
 */
#include "desktop/LocalPlayerService.h"

#include "engine/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace desktop {
namespace {

// Copied into a board row only when the record's "player" object holds them as strings; a missing
// one is left out of the row.
constexpr const char* playerMembers[] = {"Name", "Location", "Avatar"};
// Present in every board row, as 0 where the record has no such integer.
constexpr const char* rankMembers[] = {"weekWave", "monthWave", "totalWave", "totalScore", "totalStar"};

// The names returned here are members of "rankInfo", which `rankValue` looks up for the sort.
const char* orderedBy(const std::string& board) {
    if (board == "RankWeek")
        return "weekWave";
    if (board == "RankMonth")
        return "monthWave";
    if (board == "RankTotal")
        return "totalWave";
    return "totalScore";
}

// Null both when `object` is not an object and when the name is missing, so lookups in records of
// any shape need no check beforehand.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

/// A number of the record's "rankInfo", 0 when it has none.
int64_t rankValue(const rapidjson::Value& record, const char* name) {
    const rapidjson::Value* info = member(record, "rankInfo");
    const rapidjson::Value* value = info ? member(*info, name) : nullptr;
    return value && value->IsInt64() ? value->GetInt64() : 0;
}

// `Writer` chooses the layout: the compact one for board replies, the indented one for the file.
template <class Writer>
std::string written(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

struct LocalPlayerService::Records {
    rapidjson::Document players;
};

LocalPlayerService::Records& LocalPlayerService::records() {
    // The file is read once; later calls share the same document, so changes made through the
    // reference last until `erase` drops it.
    if (_records)
        return *_records;
    _records = std::make_shared<Records>();
    rapidjson::Document& players = _records->players;
    // Made an object before anything can fail, so that each early return below leaves an empty set
    // that members can be added to.
    players.SetObject();
    std::ifstream file(_file, std::ios::binary);
    if (!file)
        return *_records;
    std::ostringstream text;
    text << file.rdbuf();
    rapidjson::Document read;
    // The iterative parser does not recurse for each nested level, so deep nesting does not use up
    // the call stack while parsing.
    read.Parse<rapidjson::kParseIterativeFlag>(text.str().c_str());
    if (read.HasParseError() || !read.IsObject()) {
        engine::log::warning("The player service's records in " + _file.string() +
                             " cannot be read; the boards start empty");
        return *_records;
    }
    // Names and values are copied with the allocator of `players`, because `read` and its memory
    // end with this function. Members that are not objects are dropped.
    for (auto& player : read.GetObject())
        if (player.value.IsObject())
            players.AddMember(rapidjson::Value(player.name, players.GetAllocator()),
                              rapidjson::Value(player.value, players.GetAllocator()), players.GetAllocator());
    return *_records;
}

std::string LocalPlayerService::connect(const std::string& storedId) {
    // "0" counts as no id, just like an empty string. The id is held in memory only; the caller
    // gets it back to store.
    _playerId = storedId.empty() || storedId == "0" ? _newId() : storedId;
    return _playerId;
}

bool LocalPlayerService::upload(const std::string& record) {
    if (_erased)
        return false;
    if (_playerId.empty()) {
        engine::log::warning("A leaderboard record came before the player service was connected; it is dropped");
        return false;
    }
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(record.c_str());
    if (parsed.HasParseError() || !parsed.IsObject()) {
        engine::log::warning("The player service refuses a leaderboard record that is not a JSON object");
        return false;
    }
    rapidjson::Document& players = records().players;
    // The copy lives in the store's allocator, since `parsed` is gone after the return.
    rapidjson::Value copy(parsed, players.GetAllocator());
    // One record for each id: a second upload replaces the first whole, and no members are merged.
    if (const auto found = players.FindMember(_playerId.c_str()); found != players.MemberEnd())
        found->value = std::move(copy);
    else
        players.AddMember(rapidjson::Value(_playerId.c_str(), players.GetAllocator()), copy, players.GetAllocator());
    write();
    return true;
}

std::string LocalPlayerService::board(const std::string& name) {
    const rapidjson::Document& players = records().players;
    const char* key = orderedBy(name);
    std::vector<const rapidjson::Value::Member*> ranked;
    for (const auto& player : players.GetObject())
        ranked.push_back(&player);
    // Higher values come first and equal ones go by id, so the order does not depend on the
    // file's: with scores a=5, b=9, c=5 it is b, a, c. A record without the value ranks as 0.
    std::ranges::stable_sort(ranked, [&](const auto* left, const auto* right) {
        const int64_t a = rankValue(left->value, key), b = rankValue(right->value, key);
        return a != b ? a > b : std::string_view(left->name.GetString()) < std::string_view(right->name.GetString());
    });
    // Cut only after sorting, so that the best rows are the ones that stay.
    if (ranked.size() > boardRows)
        ranked.resize(boardRows);

    rapidjson::Document reply;
    reply.SetArray();
    auto& allocator = reply.GetAllocator();
    for (const auto* player : ranked) {
        rapidjson::Value row(rapidjson::kObjectType);
        // The id comes from the member name in the store, not from the record's contents.
        row.AddMember("_id", rapidjson::Value(player->name, allocator), allocator);
        const rapidjson::Value* info = member(player->value, "player");
        for (const char* field : playerMembers)
            if (const rapidjson::Value* value = info ? member(*info, field) : nullptr; value && value->IsString())
                row.AddMember(rapidjson::StringRef(field), rapidjson::Value(*value, allocator), allocator);
        // `StringRef` keeps a pointer and copies nothing, which works because these names are
        // constants that outlive the reply.
        for (const char* field : rankMembers)
            row.AddMember(rapidjson::StringRef(field), rankValue(player->value, field), allocator);
        reply.PushBack(row, allocator);
    }
    return written<rapidjson::Writer<rapidjson::StringBuffer>>(reply);
}

void LocalPlayerService::erase() {
    // Set before the removal, so uploads are refused even if the file cannot be deleted.
    _erased = true;
    _records.reset();
    std::error_code failed;
    // A file that does not exist is no error here; `failed` is then left clear.
    std::filesystem::remove(_file, failed);
    if (failed)
        engine::log::error("The player service's records in " + _file.string() +
                           " cannot be deleted: " + failed.message());
}

void LocalPlayerService::write() {
    // Whole or not at all: a new file takes the old one's place only once it is written.
    const std::filesystem::path partial = _file.string() + ".partial";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << written<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(records().players) << '\n';
        // Flushing brings out errors of text still in the buffer. On failure the function returns
        // before the rename, and the old file stays as it was.
        if (!file.flush()) {
            engine::log::error("The player service cannot write " + partial.string());
            return;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, _file, failed);
    if (failed)
        engine::log::error("The player service cannot write " + _file.string() + ": " + failed.message());
}

} // namespace desktop
