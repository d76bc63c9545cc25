/*
 * Exchanges ranking data with the player service and answers questions about the boards it sent. A
 * request goes out under a board's name, and the reply callback hands that name and the JSON to
 * the parser, which refills one entry of `_boards` and then posts a notification. The row, count
 * and own-rank getters and the percentage estimate read that stored state, so they give nothing
 * useful until a reply has arrived. In the other direction, the player's record is built from
 * `GameData` and `SongRecordManager` at the moment of saving, without touching the boards.
 */
#include "game/data/rank/RankInfoManager.h"

#include "game/data/CsvNumber.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/Split.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

/// The board names that the service knows, by board number.
constexpr const char* boardNames[] = {"RankWeek", "RankMonth", "RankTotal", "TotalScore"};
/// The code that stands for no particular country.
constexpr char noCountry[] = "Aearth";

// The loop ends before the score board, whose name is never compared: "TotalScore" and a name not
// in the table both fall through to board 4.
int boardOfName(const char* name) {
    for (int board = RankInfoManager::RankWeek; board < RankInfoManager::TotalScore; ++board)
        if (std::strcmp(name, boardNames[board - 1]) == 0)
            return board;
    return RankInfoManager::TotalScore;
}

/// The element's member of that name, or null; the first of a name that occurs twice.
const rapidjson::Value* member(const rapidjson::Value& element, const char* name) {
    // `FindMember` may be called on a JSON object only, so `readRow` and `isPlayer` test
    // `IsObject` before they come here.
    const auto found = element.FindMember(name);
    return found == element.MemberEnd() ? nullptr : &found->value;
}

// Takes the stored length instead of stopping at a zero byte, which a JSON string may contain as
// an escape.
std::string text(const rapidjson::Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

/// A country code names a flag picture, so it may hold nothing that would lead elsewhere.
std::string safeCountry(const std::string& code) {
    // An empty code passes, since `all_of` holds for no letters. The bytes of a non-ASCII letter
    // fail the ranges, and one such byte replaces the whole code.
    const bool safe = std::all_of(code.begin(), code.end(), [](unsigned char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') ||
               (letter >= '0' && letter <= '9') || letter == '-' || letter == '_';
    });
    return safe ? code : noCountry;
}

/// "banner_head_frame_country"; pieces that are missing leave their values.
void readAvatar(SongRankModel& row, const std::string& avatar) {
    // "3_12_5_US" gives banner 3, head 12, frame 5 and country "US". The order must match the
    // format string in `generateLeaderboardJSONString`; pieces after the fourth are ignored.
    const std::vector<std::string> pieces = split(avatar, "_");
    if (pieces.size() > 0)
        row.setBannerID(csvNumber(pieces[0].c_str()));
    if (pieces.size() > 1)
        row.setHeadID(csvNumber(pieces[1].c_str()));
    if (pieces.size() > 2)
        row.setFrameID(csvNumber(pieces[2].c_str()));
    if (pieces.size() > 3)
        row.setCountryID(safeCountry(pieces[3]));
}

/// A 32-bit value, or the low 32 bits of a 64-bit one when `wide`.
void readNumber(const rapidjson::Value& element, const char* name, bool wide, void (SongRankModel::*set)(int),
                SongRankModel& row) {
    // A member that is absent, a string or a fraction leaves the row's value alone. When `wide`,
    // 4294967301 is stored as 5 and 3000000000 as -1294967296; otherwise both are skipped.
    const rapidjson::Value* value = member(element, name);
    if (value && value->IsInt())
        (row.*set)(value->GetInt());
    else if (value && wide && value->IsInt64())
        (row.*set)(static_cast<int32_t>(static_cast<uint32_t>(value->GetInt64())));
}

void readRow(SongRankModel& row, const rapidjson::Value& element) {
    // An element that is no object still takes up a place: the caller has already numbered its
    // row, which then keeps its initial values for the rest.
    if (!element.IsObject())
        return;
    const rapidjson::Value* avatar = member(element, "Avatar");
    if (avatar && avatar->IsString() && avatar->GetStringLength() > 0)
        readAvatar(row, text(*avatar));
    const rapidjson::Value* name = member(element, "Name");
    if (name && name->IsString())
        row.setAuthor(text(*name));
    readNumber(element, "weekWave", false, &SongRankModel::setWeekWaveNumber, row);
    readNumber(element, "monthWave", false, &SongRankModel::setMonthWaveNumber, row);
    readNumber(element, "totalWave", true, &SongRankModel::setTotalWaveNumber, row);
    readNumber(element, "totalScore", true, &SongRankModel::setScoreNumber, row);
    readNumber(element, "totalStar", true, &SongRankModel::setStarNumber, row);
}

bool isPlayer(const rapidjson::Value& element) {
    if (!element.IsObject())
        return false;
    // The id counts only as a JSON string; a numeric "_id" never matches.
    const rapidjson::Value* id = member(element, "_id");
    return id && id->IsString() && text(*id) == OrvellaClientLibrary::getInstance()->getOrvellaPlayerID();
}

void postLoadFailure() {
    engine::Engine::instance().notifications().post(notifyChangeLoadInfo);
}

} // namespace

RankInfoManager* RankInfoManager::getInstance() {
    return engine::single<RankInfoManager>();
}

void RankInfoManager::init() {
    _boards = {};
}

void RankInfoManager::onGetRankList(RankType type) {
    // Keeps the index into `boardNames` within 0 to 3, whatever int the caller passes as a type.
    const int board = type >= RankWeek && type <= TotalScore ? type : TotalScore;
    // The callback captures nothing: the name comes back with the reply, so answers to several
    // boards can arrive in any order and still reach the right one.
    OrvellaClientLibrary::getInstance()->getLeaderboard(
        boardNames[board - 1], GameData::getInstance()->getFirstLanguage(), [](const char* name, const char* reply) {
            RankInfoManager::getInstance()->parseLeaderboardJSONString(name, reply);
        });
}

void RankInfoManager::parseLeaderboardJSONString(const char* boardName, const char* json) {
    rapidjson::Document reply;
    // The null tests must stay first, because `strlen` needs a real text. The iterative parser
    // keeps deep nesting off the call stack.
    if (!boardName || !json ||
        // With its length: the check of the encoding reads a character's bytes whole, also past the text's end.
        reply.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(json, std::strlen(json))
            .HasParseError() ||
        !reply.IsArray()) {
        postLoadFailure();
        return;
    }
    const int board = boardOfName(boardName);
    Board& rows = _boards[board - 1];
    // Also resets the own rank and its flag, so a player who is absent from the new reply does not
    // keep the old place.
    rows = {};
    for (const rapidjson::Value& element : reply.GetArray()) {
        // Tested before the row is made: the 101st element still goes to index 100, and the 102nd
        // ends the loop. A player listed after that stays `notRanked`.
        if (rows.count == boardRoom) {
            engine::log::warning(engine::format("The board %s holds more than %d rows; the rest are dropped",
                                                boardNames[board - 1], boardRoom));
            break;
        }
        engine::Ref<SongRankModel> row = engine::make<SongRankModel>();
        row->setRankType(board);
        // From here on `count` is this row's rank, and its index is one less.
        row->setRankNumber(++rows.count);
        // Should the player's id occur twice, the later row becomes the own rank.
        if (isPlayer(element)) {
            rows.ownRank = rows.count;
            rows.ownFound = true;
        }
        readRow(*row, element);
        rows.rows[rows.count - 1] = row;
    }
    // Posted only after the board is complete, so observers may read it at once. An empty array
    // also ends here, as a loaded board with no rows.
    const engine::Ref<CCInt> payload = engine::make<CCInt>();
    payload->value = board;
    engine::Engine::instance().notifications().post(notifyChangeSongRankInfo, payload.get());
}

std::string RankInfoManager::generateLeaderboardJSONString() const {
    GameData& player = *GameData::getInstance();
    SongRecordManager& records = *SongRecordManager::getInstance();
    // Passes the length along, so a zero byte in a name does not cut it short; the writer does the
    // escaping.
    const auto string = [](rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& value) {
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    };
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("properties");
    writer.StartObject();
    writer.Key("ThinkingID");
    string(writer, player.getThinkingDeviceId());
    writer.EndObject();
    writer.Key("player");
    writer.StartObject();
    writer.Key("Name");
    string(writer, player.getPlayerName());
    writer.Key("Location");
    string(writer, player.getFirstLanguage());
    writer.Key("Avatar");
    string(writer, engine::format("%d_%d_%d_%s", player.getPlayerBannerID(), player.getPlayerProFileID(),
                                  player.getPlayerFrameID(), player.getPlayerCountryID().c_str()));
    writer.EndObject();
    // The five names below are the ones `readRow` looks up in a reply's rows, there directly in
    // the element.
    writer.Key("rankInfo");
    writer.StartObject();
    writer.Key("weekWave");
    writer.Int(records.getWeekSongWave());
    writer.Key("monthWave");
    writer.Int(records.getMonthSongWave());
    writer.Key("totalWave");
    writer.Int(records.getTotalSongWave());
    writer.Key("totalScore");
    writer.Int(records.getTotalSongScore());
    writer.Key("totalStar");
    writer.Int(player.getTotalStar());
    writer.EndObject();
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

void RankInfoManager::savePlayerRankInfo() const {
    OrvellaClientLibrary::getInstance()->saveOrvellaPlayerInfo(generateLeaderboardJSONString());
}

SongRankModel* RankInfoManager::getSongRankRecord(int boardIndex, int row) const {
    // The board index is tested first, since the row test already reads that board. The board
    // holds the row only until its next refill or `init`, so callers should not keep the plain
    // pointer.
    if (!isBoardIndex(boardIndex) || row < 0 || row >= _boards[boardIndex].count)
        return nullptr;
    return _boards[boardIndex].rows[row].get();
}

int RankInfoManager::getSongRankRecordCount(int boardIndex) const {
    return isBoardIndex(boardIndex) ? _boards[boardIndex].count : 0;
}

int RankInfoManager::getMySongRankNumber(int boardIndex) const {
    return isBoardIndex(boardIndex) ? _boards[boardIndex].ownRank : notRanked;
}

bool RankInfoManager::isMySongRankRecord(int boardIndex, int row) const {
    // The first test also guards the reads of `_boards` after it. The flag matters on a full board
    // without the player: row 100 has number 101, which equals `notRanked`.
    return getSongRankRecord(boardIndex, row) && _boards[boardIndex].ownFound && _boards[boardIndex].ownRank == row + 1;
}

int RankInfoManager::ownValue(int board) {
    SongRecordManager& records = *SongRecordManager::getInstance();
    switch (board) {
    case RankWeek: return records.getWeekSongWave();
    case RankMonth: return records.getMonthSongWave();
    case RankTotal: return records.getTotalSongWave();
    default: return records.getTotalSongScore();
    }
}

// Each case must give the same quantity as its counterpart in `ownValue`, because `getTopNum`
// compares the two.
int RankInfoManager::rowValue(const SongRankModel& row, int board) {
    switch (board) {
    case RankWeek: return row.getWeekWaveNumber();
    case RankMonth: return row.getMonthWaveNumber();
    case RankTotal: return row.getTotalWaveNumber();
    default: return row.getScoreNumber();
    }
}

float RankInfoManager::getTopNum(int board) const {
    if (board < RankWeek || board > TotalScore || _boards[board - 1].count < 1)
        return -1;
    const Board& rows = _boards[board - 1];
    // The player's value is the current local one, not the one in the reply, so the estimate moves
    // between two loads.
    const int own = ownValue(board);
    // Takes the reply's order as given: the first row stands for the best value and the last for
    // the lowest. Nothing here sorts them.
    const int top = rowValue(*rows.rows[0], board);
    const int last = rowValue(*rows.rows[rows.count - 1], board);
    // A last value of 0 would be a zero divisor below.
    if (last == 0 || own == 0 || own > top)
        return -1;
    // One falling curve of own / last through (0, 100), (0.001, 80), (0.05, 60), (0.2, 40), (0.5, 20), (0.9, 1)
    // and (1, 0), in single precision.
    const float mine = static_cast<float>(own);
    const float bottom = static_cast<float>(last);
    // The bands are tested in rising order, so each formula needs only its upper limit. With own
    // 10 and last 100 the ratio is 0.1, the third band applies, and the result is 66.67 - 13.33,
    // about 53.3.
    if (mine <= 0.001f * bottom)
        return 100.0f - 20000.0f * mine / bottom;
    if (mine <= 0.05f * bottom)
        return 80.408165f - 20000.0f * mine / (49.0f * bottom);
    if (mine <= 0.2f * bottom)
        return 66.666664f - 400.0f * mine / (3.0f * bottom);
    if (mine <= 0.5f * bottom)
        return 53.333332f - 200.0f * mine / (3.0f * bottom);
    if (mine <= 0.9f * bottom)
        return 43.75f - 47.5f * mine / bottom;
    return 10.0f - 10.0f * mine / bottom;
}
