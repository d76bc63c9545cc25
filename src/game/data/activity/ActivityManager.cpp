/*
 * Runs the battle pass on one running total of points. Start-up loads the table rows, puts the
 * saved claim states on them and walks the levels, taking each row's Number off the total until
 * the remainder no longer covers a row. Claim states live both in the rows and in the key-value
 * store; the setters here write both and post. The walk raises states from 0 to 1, and the claim
 * queries read what it left. The season flag is separate and waits for the world-time reply.
 */
#include "game/data/activity/ActivityManager.h"

#include "game/data/CsvNumber.h"
#include "game/data/GCCsvHelper.h"
#include "game/data/GameData.h"
#include "game/platform/HostSettings.h"

#include "engine/Engine.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace {

constexpr char rewardTable[] = "data/FootballReward.csv";
/// Followed by the row's 0-based position in decimal.
constexpr char nomalStateKey[] = "FootballReward_Nomal_";
constexpr char specialStateKey[] = "FootballReward_Special_";
constexpr char pointsKey[] = "Football_RewardNumber";
constexpr unsigned headerRows = 1;

/// What one column of the table fills: a number or a text field.
struct Column {
    void (VAReward::*number)(int) = nullptr;
    void (VAReward::*text)(std::string) = nullptr;
};

// The order is the table's column order, from column 0 to column 24. An entry holds one setter,
// and a text column leaves the first one null, which is how readTable tells the two kinds apart.
const std::array<Column, 25> columns = {{
    {&VAReward::setIndex},
    {&VAReward::setLevel},
    {&VAReward::setNumber},
    {&VAReward::setSpecial},
    {&VAReward::setGold},
    {&VAReward::setDiamond},
    {&VAReward::setCoverId},
    {&VAReward::setFrameId},
    {&VAReward::setBannerId},
    {&VAReward::setSongId},
    {&VAReward::setSkinId},
    {&VAReward::setBoxId},
    {nullptr, &VAReward::setName},
    {nullptr, &VAReward::setFile},
    {&VAReward::setGoldPro},
    {&VAReward::setDiamondPro},
    {&VAReward::setCoverProId},
    {&VAReward::setFrameProId},
    {&VAReward::setBannerProId},
    {&VAReward::setSongProId},
    {&VAReward::setSkinProId},
    {&VAReward::setBoxProId},
    {nullptr, &VAReward::setNamePro},
    {nullptr, &VAReward::setFilePro},
    {&VAReward::setType},
}};

// Position 3 of the free track gives "FootballReward_Nomal_3". The key follows the position and
// not the row's Index, so rows inserted or reordered in the table would take over each other's
// saved states.
std::string stateKey(const char* track, int position) {
    return track + std::to_string(position);
}

engine::KeyValueStore& store() {
    return engine::Engine::instance().store();
}

void post(const char* name) {
    engine::Engine::instance().notifications().post(name);
}

std::string worldTimeUrl() {
    std::string host = HostSettings::current().worldTimeHost;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host.empty() ? host : host + ActivityManager::worldTimePath;
}

} // namespace

ActivityManager* ActivityManager::getInstance() {
    return engine::single<ActivityManager>();
}

ActivityManager::ActivityManager() = default;

// The order matters: states need rows to sit on, and the walk needs both. Walking before
// readStates would judge rows without their saved states and could save a claimed reward as
// claimable. The points go straight into the field, as the setter would save them and walk at
// once.
void ActivityManager::init() {
    readTable();
    readStates();
    _battlePassNumber = store().getInt(pointsKey, 0);
    updateActivityInfo();
    onHttpRequest();
}

void ActivityManager::readTable() {
    _rows.clear();
    GCCsvHelper table;
    table.openAndResolveFile(rewardTable);
    for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
        if (*table.getData(row, 0) == '\0')
            continue;
        engine::Ref<VAReward> reward = engine::make<VAReward>();
        for (unsigned column = 0; column < columns.size(); ++column) {
            const char* cell = table.getData(row, column);
            if (columns[column].number)
                (reward.get()->*columns[column].number)(csvNumber(cell));
            else
                (reward.get()->*columns[column].text)(cell);
        }
        _rows.push_back(reward);
    }
    setActivityCount(static_cast<int>(_rows.size()));
}

void ActivityManager::readStates() {
    for (int position = 0; position < getActivityCount(); ++position) {
        _rows[position]->setRewardState(store().getInt(stateKey(nomalStateKey, position), 0));
        _rows[position]->setRewardProState(store().getInt(stateKey(specialStateKey, position), 0));
    }
}

void ActivityManager::setBattlePassNumber(int points) {
    _battlePassNumber = points;
    store().setInt(pointsKey, points);
    updateActivityInfo();
}

// With Numbers 10, 20 and 30 and 25 points, row 0 takes 10 and the 15 left fall short of 20:
// progress 15 of 20, at row 0's Level. Progress and level are derived afresh from the total, so a
// repeated walk gives the same result.
void ActivityManager::updateActivityInfo() {
    setIsUnlockSpecial(GameData::getInstance()->getTotalStar() >= premiumStars);
    setCurPecialIndex(0);
    setCurActivityNumber(_battlePassNumber);
    setFinalActivityNumber(0);
    setBattlePassLevel(0);
    for (int position = 0; position < getActivityCount(); ++position) {
        const VAReward& row = *_rows[position];
        if (getCurActivityNumber() < row.getNumber()) {
            // Only points below 0 stop at a level of no points; they get the bar of the last level.
            if (row.getNumber() == 0)
                break;
            setFinalActivityNumber(row.getNumber());
            return;
        }
        setCurActivityNumber(getCurActivityNumber() - row.getNumber());
        setBattlePassLevel(row.getLevel());
        if (row.getRewardState() == 0)
            setNomalActivityState(position, 1);
        // Rows reached long ago are looked at again on each walk, so once the premium track opens,
        // the next walk makes their premium rewards claimable too. Testing for 0 leaves claimed
        // ones at 2.
        if (getIsUnlockSpecial() && row.getRewardProState() == 0)
            setSpecialActivityState(position, 1);
    }
    // Past the last row the bar shows full: Numbers 10 and 20 with 100 points leave 70, cut to 20
    // of 20.
    setFinalActivityNumber(_rows.empty() ? 0 : _rows.back()->getNumber());
    setCurActivityNumber(std::min(getCurActivityNumber(), getFinalActivityNumber()));
}

VAReward* ActivityManager::getActivityReward(int position) const {
    return isPosition(position) ? _rows[position].get() : nullptr;
}

void ActivityManager::setNomalActivityState(int position, int state) {
    if (!isPosition(position))
        return;
    _rows[position]->setRewardState(state);
    saveState(nomalStateKey, position, state);
}

void ActivityManager::setSpecialActivityState(int position, int state) {
    if (!isPosition(position))
        return;
    _rows[position]->setRewardProState(state);
    saveState(specialStateKey, position, state);
}

void ActivityManager::saveState(const char* key, int position, int state) {
    store().setInt(stateKey(key, position), state);
    post(notifyActivityUpdateClaim);
    post(notifyActivityNotification);
}

// The walk sets states on both tracks without looking at Type, so a state of 1 on a track that the
// row does not offer has to be ignored here.
bool ActivityManager::isClaimable(const VAReward& row) const {
    switch (row.getType()) {
    case 0: return row.getRewardProState() == 1;
    case 1: return row.getRewardState() == 1 || row.getRewardProState() == 1;
    case 2: return row.getRewardState() == 1;
    default: return false;
    }
}

int ActivityManager::firstClaimable() const {
    // The level serves as the number of reached rows, which holds while Levels run 1, 2, 3 in
    // table order. The second bound covers a Level larger than the table.
    for (int position = 0; position < getBattlePassLevel() && position < getActivityCount(); ++position)
        if (isClaimable(*_rows[position]))
            return position;
    return -1;
}

bool ActivityManager::isClaimReward() const {
    return firstClaimable() >= 0;
}

int ActivityManager::nextNoGetRewardIndex() const {
    const int position = firstClaimable();
    return position >= 0 ? position : getBattlePassLevel();
}

int ActivityManager::nextPecialReward(bool fromCurrentLevel) {
    int found = 0;
    // Starting from the row found last, that row counts as the first match, so the second is
    // wanted: with highlighted rows 4 and 9 and the index at 4, the count reaches 2 at 9.
    const int wanted = fromCurrentLevel ? 1 : 2;
    for (int position = std::max(0, fromCurrentLevel ? getBattlePassLevel() : getCurPecialIndex());
         position < getActivityCount(); ++position) {
        if (_rows[position]->getSpecial() != 0 && ++found == wanted) {
            setCurPecialIndex(position);
            break;
        }
    }
    return getCurPecialIndex();
}

float ActivityManager::getListFraction(int position) const {
    if (getActivityCount() < 2)
        return 0;
    // Of 5 rows, position 2 gives 2 / 4 = 0.5. The clamp takes in a position one past the end,
    // which nextNoGetRewardIndex can give at the last level.
    return std::clamp(static_cast<float>(position) / static_cast<float>(getActivityCount() - 1), 0.0f, 1.0f);
}

void ActivityManager::onHttpRequest() {
    const std::string url = worldTimeUrl();
    if (_rows.empty() || url.empty())
        return;
    engine::Engine::instance().http().get(
        this, url, [this](bool succeeded, const std::string& body) { onHttpComplete(succeeded, body); });
}

void ActivityManager::onHttpComplete(bool succeeded, const std::string& body) {
    if (!succeeded)
        return;
    setIsActivitying(readJson(body));
    post(notifyActivityNotification);
}

bool ActivityManager::readJson(const std::string& body) {
    rapidjson::Document reply;
    // The iterative parser keeps its own stack, so a deeply nested reply cannot exhaust the call
    // stack.
    reply.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (reply.HasParseError() || !reply.IsObject())
        return false;
    const auto member = reply.FindMember("unixtime");
    if (member == reply.MemberEnd() || !member->value.IsInt())
        return false;
    // In 64 bits: a time far from the season must not overflow the countdown.
    const int64_t time = member->value.GetInt();
    const int64_t left = int64_t{seasonLastSecond} - time;
    // The countdown is 5356799 at the first second of the season and 0 at the last, which is still
    // open; afterwards it is negative.
    setCurCountDownTime(
        static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    return time >= seasonFirstSecond && time <= seasonLastSecond;
}
