#pragma once

#include "game/core/Property.h"
#include "game/data/match/MatchModel.h"
#include "game/data/match/RobotModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <array>
#include <string>
#include <vector>

/// The PK side of the game: the ladder of stages of "data/rank.csv", the robots of "data/robot.csv" with the
/// nicknames of "data/nick_name.json", the player's saved integral and the stage it has reached; the match against
/// three robots, simulated note by note; and the simulated global PK rank with its five-row table.
///
/// Without stages, or with fewer than three robots in all, no match starts: the song draw gives 0 and the set-up
/// leaves no participants.
class MatchManger : public engine::Object {
public:
    static constexpr int participantCount = 4;
    static constexpr int totalRankRowCount = 5;

    static MatchManger* getInstance();

    ~MatchManger() override = default;

    /// The player's points in the running match.
    PROPERTY(int, SongIntegral)
    /// The matches played, as saved when the game started; only the global rank reads it.
    PROPERTY(int, MatchPlayCount)

public:
    /// Reads the three tables and the saved integral, and derives the stage reached. Called once at start-up.
    void init();
    /// Reads the nicknames; a missing or malformed file leaves none.
    void initNickName();
    /// A nickname drawn at random, or "null" when there are none.
    std::string getRandRobotName();

    /// The current stage, or the last one once every stage is passed; null without stages.
    MatchModel* getMatchStageModel() const;
    /// The index of `getMatchStageModel()`; 0 without stages. The stage number itself is left as it is.
    int getMatchStageNumber() const;
    /// Not saved: the stage is derived from the integral again at the next start.
    void setMatchStageNumber(int number) { _matchStageNumber = number; }
    int getMatchRobotLevel() const;
    int getMatchLevelUpDiamond() const;
    int getMatchIntegral() const { return _matchIntegral; }
    /// Adds `amount` to the integral and saves the total at once.
    void setMatchIntegral(int amount);
    /// The integral has reached the current stage's pass mark; false once every stage is passed.
    bool hasIsMatchLevelUp() const;
    const std::vector<engine::Ref<MatchModel>>& getStages() const { return _stages; }
    const std::vector<engine::Ref<RobotModel>>& getRobots() const { return _robots; }
    const std::vector<std::string>& getNickNames() const { return _nickNames; }

    /// The song of the next match, drawn by the current stage's difficulty chances; 0 when none was found or no
    /// match can start.
    int getMatchPlaySongID();
    /// Sets up a new match: the player and three distinct robots of the current stage's level, borrowing robots of
    /// the nearest levels when that level has fewer than three.
    void resetMatchRankInfo();
    /// Participant 0 to 3 in the current place order, or null.
    RobotModel* getRobotByIndex(int index) const;
    /// One step of the match. With `isMe` the player's score is taken from the song integral; otherwise every
    /// robot still in plays the note reached at `progress` (0 to 1) of the song. Then the places and emojis are
    /// given again.
    void updateRobotInfo(bool isMe, float progress, bool isLongNote);
    /// Every participant but the player is out.
    bool isRobotAllDead() const;
    /// The player's place; 0 when the player is not in the match.
    int getEnddingRankNumber() const;
    void setMyselfIsDead();
    /// Puts every participant out, the player too.
    void setAllRobotIsDead();

    /// The simulated global rank of the integral, from 100000 down to 1.
    int getMatchTotalRankNumber() const;
    /// Builds the five rows around the player again when the integral has grown since they were built.
    void resetMatchTotalRankInfo();
    /// Row 0 to 4 of the global rank table, or null when there is no such row.
    RobotModel* getMatchTotalRankRobotByIndex(int index) const;

private:
    friend MatchManger* engine::single<MatchManger>();

    MatchManger() = default;
    void readStages();
    void readRobots();
    void deriveStageNumber();
    bool canStartMatch() const { return !_stages.empty() && _robots.size() >= participantCount - 1; }
    /// The robots that may play at `level`, nearest levels first.
    std::vector<RobotModel*> candidatesFor(int level) const;
    engine::Ref<RobotModel> makePlayerEntry(int rankNumber) const;
    void prepareRobot(RobotModel& robot, int rankNumber);
    void playNote(RobotModel& robot, float progress, bool isLongNote);
    void placeParticipants();
    void rollEmojis();
    engine::Ref<RobotModel> makeRankRobot(int lowest, int highest, bool keepsNegative, int rankNumber);
    template <class Test>
    RobotModel* findParticipant(Test test) const;

    std::vector<std::string> _nickNames;
    std::vector<engine::Ref<MatchModel>> _stages;
    std::vector<engine::Ref<RobotModel>> _robots;
    std::array<engine::Ref<RobotModel>, participantCount> _participants;
    int _matchIntegral = 0;
    int _matchStageNumber = 0;
    std::vector<engine::Ref<RobotModel>> _totalRankRows;
    int _lastBuiltIntegral = 0;
};
