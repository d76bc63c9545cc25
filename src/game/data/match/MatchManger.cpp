/*
 * Runs the ranked match: who plays, how the robots score against the player, and what the player's
 * running integral means for stage and ladder place. Start-up loads stages, robots and nicknames,
 * then finds the stage from the saved integral. A match begins with resetMatchRankInfo, which
 * seats the player and the drawn robots in _participants; each updateRobotInfo then scores, sorts
 * and ranks that array, so a position in it means a place and not a person. The ladder list is
 * built apart from it, from fresh objects.
 */
#include "game/data/match/MatchManger.h"

#include "game/data/CsvNumber.h"
#include "game/data/GCCsvHelper.h"
#include "game/data/GameData.h"
#include "game/data/match/PkRankEstimate.h"
#include "game/data/songs/SongRecordManager.h"

#include "engine/Engine.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>

namespace {

constexpr char rankTable[] = "data/rank.csv";
constexpr char robotTable[] = "data/robot.csv";
constexpr char nickNameFile[] = "data/nick_name.json";
constexpr char nickNameMember[] = "nickname";
constexpr char matchIntegralKey[] = "key_match_integral";
constexpr char matchPlayNumberKey[] = "key_match_play_number";
constexpr char noNickName[] = "null";
constexpr unsigned headerRows = 2;
constexpr int largestDraw = 2147483647;

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

/// One draw from the engine's shared generator, uniform over a..b with both ends included.
int uniform(int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(engine::Engine::instance().random());
}

/// A 5 % chance, on the C library's generator.
bool rollsEmoji() {
    return static_cast<float>(std::rand()) * 0x1p-31f < 0.05f;
}

} // namespace

MatchManger* MatchManger::getInstance() {
    return engine::single<MatchManger>();
}

// deriveStageNumber goes last because it compares the loaded stages with the loaded integral. The
// integral is put in the field directly, as setMatchIntegral would add to it and save.
void MatchManger::init() {
    readStages();
    readRobots();
    initNickName();
    _matchIntegral = store().getInt(matchIntegralKey, 0);
    setMatchPlayCount(store().getInt(matchPlayNumberKey, 0));
    deriveStageNumber();
}

void MatchManger::readStages() {
    _stages.clear();
    GCCsvHelper table;
    if (!table.openAndResolveFile(rankTable))
        return;
    for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
        if (*table.getData(row, 1) == '\0')
            continue;
        const auto number = [&](unsigned column) { return csvNumber(table.getData(row, column)); };
        const engine::Ref<MatchModel> stage = engine::make<MatchModel>();
        stage->setIndex(static_cast<int>(_stages.size()));
        stage->setLevel(number(1));
        stage->setStageName(table.getData(row, 2));
        stage->setEasyProp(number(3));
        stage->setNomalProp(number(4));
        stage->setHardProp(number(5));
        stage->setExpertProp(number(6));
        stage->setCrazyProp(number(7));
        // Taken from the last kept stage before this one is appended, so the stages join up: pass
        // marks 100 and 250 make the second stage run from 100 to 250.
        stage->setLastRankIntegral(_stages.empty() ? 0 : _stages.back()->getRankIntegral());
        stage->setRankIntegral(number(8));
        stage->setRewardDiamonds(number(9));
        stage->setProfileID(number(10));
        stage->setFrameID(number(11));
        stage->setBannerID(number(12));
        stage->setSongID(number(13));
        stage->setScoreprize(number(14));
        _stages.push_back(stage);
    }
}

void MatchManger::readRobots() {
    _robots.clear();
    GCCsvHelper table;
    if (!table.openAndResolveFile(robotTable))
        return;
    for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
        if (*table.getData(row, 0) == '\0')
            continue;
        const auto number = [&](unsigned column) { return csvNumber(table.getData(row, column)); };
        const engine::Ref<RobotModel> robot = engine::make<RobotModel>();
        robot->setID(number(0));
        robot->setRankLevel(number(1));
        robot->setAccmin(number(2));
        robot->setAccmax(number(3));
        robot->setGreatRate(number(4));
        robot->setPerfectRate(number(5));
        robot->setLongnoteRate(number(6));
        _robots.push_back(robot);
    }
}

// Every failure on the way leaves the list empty, and getRandRobotName then answers with its fixed
// fallback, so robots can be named without the file.
void MatchManger::initNickName() {
    _nickNames.clear();
    const std::optional<std::string> text = engine::Engine::instance().files().read(nickNameFile);
    if (!text)
        return;
    rapidjson::Document document;
    if (document.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size()).HasParseError() ||
        !document.IsObject())
        return;
    const auto names = document.FindMember(nickNameMember);
    if (names == document.MemberEnd() || !names->value.IsArray())
        return;
    for (const rapidjson::Value& name : names->value.GetArray())
        if (name.IsString())
            _nickNames.emplace_back(name.GetString(), name.GetStringLength());
}

// The number of leading stages whose pass mark the integral has reached: every stage once all are passed.
void MatchManger::deriveStageNumber() {
    _matchStageNumber = 0;
    for (const engine::Ref<MatchModel>& stage : _stages) {
        // Stopping at the first unreached mark relies on marks that rise down the table: with 100,
        // 250 and 500, an integral of 250 gives 2, as an exact hit counts as passed.
        if (stage->getRankIntegral() > _matchIntegral)
            break;
        ++_matchStageNumber;
    }
}

std::string MatchManger::getRandRobotName() {
    if (_nickNames.empty())
        return noNickName;
    return _nickNames[static_cast<size_t>(uniform(0, static_cast<int>(_nickNames.size()) - 1))];
}

int MatchManger::getMatchStageNumber() const {
    if (_stages.empty())
        return 0;
    // Once all stages are passed the stored number equals the stage count, one past the end: with
    // 10 stages, 10 becomes 9 and the last stage stays current.
    return std::clamp(_matchStageNumber, 0, static_cast<int>(_stages.size()) - 1);
}

MatchModel* MatchManger::getMatchStageModel() const {
    if (_stages.empty())
        return nullptr;
    return _stages[static_cast<size_t>(getMatchStageNumber())];
}

int MatchManger::getMatchRobotLevel() const {
    const MatchModel* stage = getMatchStageModel();
    return stage ? stage->getLevel() : 0;
}

int MatchManger::getMatchLevelUpDiamond() const {
    const MatchModel* stage = getMatchStageModel();
    return stage ? stage->getRewardDiamonds() : 0;
}

// The argument is added to the total, not stored in its place, so a negative amount lowers it. The
// stage number is left as it was, which lets hasIsMatchLevelUp notice a mark crossed since.
void MatchManger::setMatchIntegral(int amount) {
    _matchIntegral += amount;
    store().setInt(matchIntegralKey, _matchIntegral);
}

bool MatchManger::hasIsMatchLevelUp() const {
    // The unclamped number is tested here: past the last stage there is no mark left to reach, and
    // the clamped number would go on reporting a level-up on the last stage.
    if (_matchStageNumber < 0 || static_cast<size_t>(_matchStageNumber) >= _stages.size())
        return false;
    return _matchIntegral >= _stages[static_cast<size_t>(_matchStageNumber)]->getRankIntegral();
}

int MatchManger::getMatchPlaySongID() {
    const MatchModel* stage = getMatchStageModel();
    if (!stage || !canStartMatch())
        return 0;
    const int roll = uniform(0, largestDraw) % 100;
    // A difficulty without songs hands the draw on to the next, harder one. In 64 bits: the shares are a table's
    // cells, and five of them need not fit an int.
    int64_t reach = 0;
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        // The shares add up to bands: with 20, 30 and 50, a roll of 35 is past 20 but below 50, so
        // difficulty 2 is chosen. Once a band holds the roll the later ones hold it too, as long
        // as no share is negative, which is what hands the draw on.
        reach += stage->getDifficultyShares()[static_cast<size_t>(difficulty - 1)];
        if (roll >= reach)
            continue;
        if (const SongRecordModel* song = SongRecordManager::getInstance()->getRoundRecord(difficulty))
            return song->getSongID();
    }
    return 0;
}

std::vector<RobotModel*> MatchManger::candidatesFor(int level) const {
    std::vector<RobotModel*> candidates;
    const auto takeLevel = [&](int taken) {
        for (const engine::Ref<RobotModel>& robot : _robots)
            if (robot->getRankLevel() == taken)
                candidates.push_back(robot);
    };
    takeLevel(level);
    // Whole levels are borrowed, the nearest first and the lower one of two as near, until three can be drawn.
    std::vector<int> others;
    for (const engine::Ref<RobotModel>& robot : _robots)
        if (robot->getRankLevel() != level)
            others.push_back(robot->getRankLevel());
    // At level 5, robots of levels 3, 4, 6 and 8 are borrowed in the order 4, 6, 3, 8. The values
    // are widened first because the difference of two ints can overflow. Breaking ties by value
    // puts equal levels side by side, as std::unique below needs.
    std::ranges::sort(others, [level](int a, int b) {
        const long long distanceA = std::llabs(static_cast<long long>(a) - level);
        const long long distanceB = std::llabs(static_cast<long long>(b) - level);
        return distanceA != distanceB ? distanceA < distanceB : a < b;
    });
    others.erase(std::unique(others.begin(), others.end()), others.end());
    for (const int other : others) {
        if (candidates.size() >= participantCount - 1)
            break;
        takeLevel(other);
    }
    return candidates;
}

engine::Ref<RobotModel> MatchManger::makePlayerEntry(int rankNumber) const {
    GameData* player = GameData::getInstance();
    const engine::Ref<RobotModel> entry = engine::make<RobotModel>();
    entry->setIsMe(true);
    entry->setMatchIntegral(_matchIntegral);
    entry->setRobotHeadID(player->getPlayerProFileID());
    entry->setRobotName(player->getPlayerName());
    entry->setRankNumber(rankNumber);
    return entry;
}

// The array is emptied before the check, so a match that cannot start keeps no seats of the one
// before. The remainder in the draw needs at least one candidate left on every turn.
void MatchManger::resetMatchRankInfo() {
    _participants = {};
    if (!canStartMatch())
        return;
    _participants[0] = makePlayerEntry(1);
    std::vector<RobotModel*> candidates = candidatesFor(getMatchRobotLevel());
    for (int entry = 1; entry < participantCount; ++entry) {
        const auto chosen =
            candidates.begin() + static_cast<ptrdiff_t>(uniform(0, largestDraw) % static_cast<int>(candidates.size()));
        // The seat shares its robot object with _robots, so prepareRobot has to clear what an
        // earlier match left in it. Erasing comes last because it invalidates `chosen`; it keeps a
        // robot from being seated twice.
        prepareRobot(**chosen, entry + 1);
        _participants[entry] = *chosen;
        candidates.erase(chosen);
    }
    rollEmojis();
}

void MatchManger::prepareRobot(RobotModel& robot, int rankNumber) {
    // A table that gives its bounds the wrong way round still draws between them.
    const int lowest = std::min(robot.getAccmin(), robot.getAccmax());
    const int highest = std::max(robot.getAccmin(), robot.getAccmax());
    // Finish is the progress at which the robot drops out: bounds 80 and 95 with a draw of 87 give
    // 0.87. An Accmin of 100 skips the draw and lets the robot last until progress 1, whatever
    // Accmax says.
    const float finish = robot.getAccmin() == 100 ? 1.0f : static_cast<float>(uniform(lowest, highest)) / 100.0f;
    const int integral = uniform(_matchIntegral - 100, _matchIntegral + 100);
    const int head = SongRecordManager::getInstance()->getRoundRecordIcon();
    const std::string name = getRandRobotName();
    robot.setFinish(finish);
    robot.setIsDead(false);
    robot.setIsShowSound(false);
    robot.setScore(0);
    robot.setIsMe(false);
    robot.setMatchIntegral(std::max(0, integral));
    robot.setRankNumber(rankNumber);
    robot.setRobotHeadID(head);
    robot.setRobotName(name);
}

RobotModel* MatchManger::getRobotByIndex(int index) const {
    if (index < 0 || index >= participantCount)
        return nullptr;
    return _participants[static_cast<size_t>(index)];
}

// One call handles one side: with isMe the player's entry takes over the song score, otherwise
// each robot still in plays one note. The player is found by flag, since sorting moves the
// entries. Seats are filled together, so an empty first seat means no match.
void MatchManger::updateRobotInfo(bool isMe, float progress, bool isLongNote) {
    if (!_participants[0])
        return;
    for (const engine::Ref<RobotModel>& entry : _participants) {
        if (isMe && entry->getIsMe())
            entry->setScore(getSongIntegral());
        else if (!isMe && !entry->getIsMe() && !entry->getIsDead())
            playNote(*entry, progress, isLongNote);
    }
    placeParticipants();
    rollEmojis();
}

void MatchManger::playNote(RobotModel& robot, float progress, bool isLongNote) {
    if (progress >= robot.getFinish()) {
        robot.setIsDead(true);
        return;
    }
    // The points of a good, a perfect and a perfect+ hit; a hold may earn a bonus on top.
    const int roll = uniform(0, 100);
    // The rates are cumulative thresholds: with 20 and 60, a roll of 15 gives 1 point, 45 gives 2
    // and 80 gives 3. PerfectRate therefore matters just as far as it exceeds GreatRate.
    int points = roll <= robot.getGreatRate() ? 1 : roll <= robot.getPerfectRate() ? 2 : 3;
    if (isLongNote && uniform(0, 100) <= robot.getLongnoteRate())
        points += 5;
    robot.setScore(robot.getScore() + points);
}

// Equal scores keep their order, so a tie never swaps places.
void MatchManger::placeParticipants() {
    std::ranges::stable_sort(_participants, [](const engine::Ref<RobotModel>& a, const engine::Ref<RobotModel>& b) {
        return a->getScore() > b->getScore();
    });
    // Ranks are rewritten from the sorted order, so after an update getRobotByIndex(0) is the
    // leader.
    for (int place = 0; place < participantCount; ++place)
        _participants[static_cast<size_t>(place)]->setRankNumber(place + 1);
}

// One roll for every participant, out of the match or not, so that the draws never depend on who is still in.
void MatchManger::rollEmojis() {
    for (const engine::Ref<RobotModel>& entry : _participants) {
        entry->setIsShowEmoj(false);
        const bool lucky = rollsEmoji();
        entry->setIsShowEmoj(lucky && !entry->getIsDead());
    }
}

template <class Test>
RobotModel* MatchManger::findParticipant(Test test) const {
    for (const engine::Ref<RobotModel>& entry : _participants)
        if (entry && test(*entry))
            return entry;
    return nullptr;
}

bool MatchManger::isRobotAllDead() const {
    // Also true when no seat is filled, since the search then finds nobody.
    return !findParticipant([](const RobotModel& entry) { return !entry.getIsMe() && !entry.getIsDead(); });
}

int MatchManger::getEnddingRankNumber() const {
    const RobotModel* me = findParticipant([](const RobotModel& entry) { return entry.getIsMe(); });
    return me ? me->getRankNumber() : 0;
}

void MatchManger::setMyselfIsDead() {
    if (RobotModel* me = findParticipant([](const RobotModel& entry) { return entry.getIsMe(); }))
        me->setIsDead(true);
}

void MatchManger::setAllRobotIsDead() {
    // The player's entry is marked as well, as IsMe is not looked at here.
    for (const engine::Ref<RobotModel>& entry : _participants)
        if (entry)
            entry->setIsDead(true);
}

int MatchManger::getMatchTotalRankNumber() const {
    const int days = daysSincePkLadderOpened(engine::Engine::instance().devices().clock);
    return estimatePkRank(days, getMatchPlayCount(), _matchIntegral);
}

void MatchManger::resetMatchTotalRankInfo() {
    // The list is rebuilt once the integral exceeds the one it was last built for. An equal or
    // lower integral keeps the rows, so repeated calls do not redraw the robots.
    if (_matchIntegral <= _lastBuiltIntegral)
        return;
    _lastBuiltIntegral = _matchIntegral;
    _totalRankRows.clear();
    const int rank = getMatchTotalRankNumber();
    // The player's row: first at rank 1, second at rank 2, otherwise in the middle with two rows either side.
    const int playerRow = std::min(rank, 3);
    // At rank 50 the rows get ranks 48 to 52. The robots above the player lie 2 to 4 and 0 to 2
    // over the player's integral, those below 2 to 4 and 4 to 6 under it. Neighbouring ranges at
    // most touch, so the integrals do not rise going down the list.
    for (int row = 1; row <= totalRankRowCount; ++row) {
        const int offset = 2 * (row - 1);
        const int rankNumber = rank >= 3 ? rank + row - 3 : row;
        if (row == playerRow)
            _totalRankRows.push_back(makePlayerEntry(rankNumber));
        else if (rank == 1)
            _totalRankRows.push_back(makeRankRobot(-offset, 2 - offset, false, rankNumber));
        else if (rank == 2 && row == 1)
            _totalRankRows.push_back(makeRankRobot(0, 3, true, rankNumber));
        else
            _totalRankRows.push_back(makeRankRobot(2 - offset, 4 - offset, false, rankNumber));
    }
}

engine::Ref<RobotModel> MatchManger::makeRankRobot(int lowest, int highest, bool keepsNegative, int rankNumber) {
    const int integral = _matchIntegral + uniform(lowest, highest);
    const int head = SongRecordManager::getInstance()->getRoundRecordIcon();
    const engine::Ref<RobotModel> row = engine::make<RobotModel>();
    row->setMatchIntegral(keepsNegative ? integral : std::max(0, integral));
    row->setRobotHeadID(head);
    row->setRobotName(getRandRobotName());
    row->setRankNumber(rankNumber);
    return row;
}

RobotModel* MatchManger::getMatchTotalRankRobotByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _totalRankRows.size())
        return nullptr;
    // The index counts from 0 while the build loop counts rows from 1: from rank 3 on, the
    // player's row is at index 2.
    return _totalRankRows[static_cast<size_t>(index)];
}
