#pragma once

#include "game/core/Property.h"
#include "game/data/activity/VAReward.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <cstdint>
#include <string>
#include <vector>

/// Posted with no payload when a reward's claim state changed; every battle-pass row draws itself again.
inline constexpr char notifyActivityUpdateClaim[] = "activity_update_claim";
/// Posted with no payload when the battle pass or its season changed.
inline constexpr char notifyActivityNotification[] = "activity_notification";

/// The battle pass: the levels of "data/FootballReward.csv", the season's points, the claim state of every reward
/// (saved at once), and the season window, which is measured against the time of a world-time service asked once a
/// process.
///
/// A level is complete once the points left over from the levels before it reach its Number. Reaching a level makes
/// its free reward claimable, and its premium reward too while the premium track is open (at least 50 stars); a
/// claimed reward stays claimed.
///
/// Without rows the battle pass is inert: no level, nothing to claim, and the season never opens.
class ActivityManager : public engine::Object {
public:
    /// The season runs from this second of UTC to `seasonLastSecond`, both included.
    static constexpr int32_t seasonFirstSecond = 1721750400;
    static constexpr int32_t seasonLastSecond = 1727107199;
    /// The path asked of the world-time service, whose reply carries "unixtime" in whole seconds of UTC.
    static constexpr char worldTimePath[] = "/api/timezone/Etc/UTC";
    /// Total stars that open the premium track.
    static constexpr int premiumStars = 50;

    static ActivityManager* getInstance();

    ~ActivityManager() override = default;

    /// The position of the highlighted row found last by `nextPecialReward`.
    PROPERTY(int, CurPecialIndex)
    /// Points earned into the current level.
    PROPERTY(int, CurActivityNumber)
    /// Points that the current level needs; past the last level, the last level's.
    PROPERTY(int, FinalActivityNumber)
    /// The Level of the last complete row; 0 before the first.
    PROPERTY(int, BattlePassLevel)
    PROPERTY(int, ActivityCount)
    /// Seconds left in the season, as of the world-time reply.
    PROPERTY(int, CurCountDownTime)
    /// The season is open.
    PROPERTY(bool, IsActivitying)
    /// The premium track is open.
    PROPERTY(bool, IsUnlockSpecial)

public:
    /// All points of the season.
    virtual int getBattlePassNumber() const { return _battlePassNumber; }
    /// Stores and saves the total, then walks the levels again.
    virtual void setBattlePassNumber(int points);

    /// Reads the table, the claim states and the points, walks the levels and asks the world time. Called once.
    void init();
    /// The level walk: level, progress, the premium track, and the claim states of newly reached levels.
    void updateActivityInfo();
    /// The row at a 0-based position, or null outside the table.
    VAReward* getActivityReward(int position) const;
    /// Set and save a track's state of the row at a position, then post `notifyActivityUpdateClaim` and
    /// `notifyActivityNotification`. A position outside the table changes nothing.
    void setNomalActivityState(int position, int state);
    void setSpecialActivityState(int position, int state);
    /// A reached row has a claimable reward on a track that it offers.
    bool isClaimReward() const;
    /// The position of the first such row, or the current level when there is none.
    int nextNoGetRewardIndex() const;
    /// Finds a highlighted row: from the current level on, or the one after the row found last. Without one the
    /// position found last stays. Returns `getCurPecialIndex()`.
    int nextPecialReward(bool fromCurrentLevel);
    /// Where the row at `position` lies in the list of levels, from 0 (the first row) to 1 (the last). 0 when the
    /// table has fewer than two rows, so that a list of one row never divides by zero.
    float getListFraction(int position) const;

    /// Asks the world-time service for the time, once: not without rows or without a service.
    void onHttpRequest();
    /// Opens or closes the season from a reply and posts `notifyActivityNotification`; a failed request changes
    /// nothing and posts nothing.
    void onHttpComplete(bool succeeded, const std::string& body);
    /// Whether the reply's "unixtime" lies in the season, setting the countdown from it. A reply that is no JSON
    /// object with an integer "unixtime" keeps the season closed and the countdown as it was.
    bool readJson(const std::string& body);

private:
    friend ActivityManager* engine::single<ActivityManager>();

    ActivityManager();
    void readTable();
    void readStates();
    bool isClaimable(const VAReward& row) const;
    /// Among the reached rows; -1 for none.
    int firstClaimable() const;
    void saveState(const char* key, int position, int state);
    bool isPosition(int position) const { return position >= 0 && position < getActivityCount(); }

    int _battlePassNumber = 0;
    std::vector<engine::Ref<VAReward>> _rows;
};
