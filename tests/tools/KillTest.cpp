#include "Driver.h"
#include "Scratch.h"

#include "game/data/GameData.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/meta/BattlePassTrack.h"

#include "backends/sqlite/SqliteStorage.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using support::Driver;
using support::DriverOptions;

/// The world time at which the battle pass season is open.
constexpr int64_t seasonOpen = 1722470400;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

/// The saved values that make up the player's economy, by key, as text; a missing key is left out. Two states are
/// the same when these are.
using Saved = std::map<std::string, std::string>;

Saved savedOf(const engine::KeyValueStore& store, const std::vector<std::string>& keys) {
    Saved saved;
    for (const std::string& key : keys)
        if (store.has(key))
            saved[key] = store.getString(key);
    return saved;
}

/// One line of the pipe: fields apart by the unit separator, each key and value by the record separator.
std::string encode(const Saved& saved) {
    std::string line;
    for (const auto& [key, value] : saved)
        line += key + '\x1e' + value + '\x1f';
    return line;
}

Saved decode(const std::string& line) {
    Saved saved;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\x1f');)
        if (const size_t apart = field.find('\x1e'); apart != std::string::npos)
            saved[field.substr(0, apart)] = field.substr(apart + 1);
    return saved;
}

/// The economy as the game holds it, for the rules that tie a price to its goods and a claim to its grant.
struct Economy {
    int coins = 0;
    int diamonds = 0;
    int stars = 0;
    int tokens = 0;
    int tokensNeeded = 0;
    int chestRow = 0;
    int unlocks = 0;
    int videoUnlocks = 0;
    int passPoints = 0;
    std::set<int> unlocked;
    std::map<int, int> starClaims;
    /// The normal and the premium track's claim state of each battle pass level.
    std::map<int, std::pair<int, int>> passStates;

    bool operator==(const Economy&) const = default;

    static Economy now() {
        const GameData& player = *GameData::getInstance();
        const SongWaveManger& box = *SongWaveManger::getInstance();
        const SongRecordManager& records = *SongRecordManager::getInstance();
        const ActivityManager& pass = *ActivityManager::getInstance();
        Economy economy{player.getTotalCoins(),
                        player.getTotalDiamond(),
                        player.getTotalStar(),
                        box.getCurSongWaveNumber(),
                        box.getRewardSongWaveNumber(),
                        box.getRewardID(),
                        records.getTotalUnlockSong(),
                        records.getVideoUnlockSong(),
                        pass.getBattlePassNumber(),
                        {},
                        {},
                        {}};
        for (int index = 0; index < records.getRecordCount(); ++index)
            if (const SongRecordModel* record = records.getRecordByIndex(index);
                record->isSong() && record->getUnlockType() != 0 && record->getIsUnlock())
                economy.unlocked.insert(record->getSongID());
        for (int level = 1; records.getTotalStarNumByLevel(level) > 0; ++level)
            economy.starClaims[level] = records.getTotalRewardNumByLevel(level);
        for (int position = 0; position < pass.getActivityCount(); ++position)
            if (const VAReward* row = pass.getActivityReward(position))
                economy.passStates[position] = {row->getRewardState(), row->getRewardProState()};
        return economy;
    }
};

/// A run's result stores its stars, its tokens and its coins as it opens.
bool creditsARun(const Economy& before, const Economy& after) {
    return after.stars > before.stars || after.tokens > before.tokens;
}

/// What is wrong with going from `before` to `after` in one commit: a price without its goods, goods without a price
/// or a claim, a claim without its grant. Empty when nothing is.
std::string faultOf(const Economy& before, const Economy& after) {
    const SongRecordManager& records = *SongRecordManager::getInstance();
    const ActivityManager& pass = *ActivityManager::getInstance();
    int coinPrices = 0;
    int diamondPrices = 0;
    std::vector<int> gained;
    for (const int song : after.unlocked)
        if (!before.unlocked.contains(song)) {
            gained.push_back(song);
            const SongRecordModel& record = *records.getRecord(song);
            (record.getUnlockType() == 1 ? diamondPrices : coinPrices) += record.getUnlockNum();
        }
    const bool coinsUp = after.coins > before.coins;
    const bool diamondsUp = after.diamonds > before.diamonds;
    const bool chestOpened = after.chestRow != before.chestRow || after.tokens < before.tokens;
    bool passClaimed = false;
    bool passItem = false;
    for (const auto& [position, states] : after.passStates) {
        const auto& [normal, premium] = before.passStates.contains(position) ? before.passStates.at(position) : states;
        const VAReward* row = pass.getActivityReward(position);
        for (const auto& [was, is, isNomal] : {std::tuple{normal, states.first, true}, {premium, states.second, false}})
            if (is == BattlePassTrack::claimed && was != BattlePassTrack::claimed) {
                passClaimed = true;
                const BattlePassTrack track = BattlePassTrack::of(*row, isNomal);
                passItem |= track.coins < 1 && track.diamonds < 1 && track.song < 1;
            }
    }
    const bool grant = coinsUp || diamondsUp || !gained.empty() || passItem;
    if (after.coins < 0 || after.diamonds < 0)
        return "a balance below zero";
    const int coinsSpent = before.coins - after.coins;
    const int diamondsSpent = before.diamonds - after.diamonds;
    const bool passBought = after.passPoints > before.passPoints && diamondsSpent > 0;
    if (coinsSpent > 0 && coinsSpent != coinPrices)
        return engine::format("%d coins taken for songs worth %d", coinsSpent, coinPrices);
    if (diamondsSpent > 0 && diamondsSpent != diamondPrices && !passBought && !coinsUp)
        return engine::format("%d diamonds taken for songs worth %d", diamondsSpent, diamondPrices);
    const bool byVideo = after.videoUnlocks > before.videoUnlocks;
    if (!gained.empty() && coinsSpent <= 0 && diamondsSpent <= 0 && !byVideo && !chestOpened && !passClaimed)
        return engine::format("song %d unlocked without a price, a video or a reward", gained.front());
    if (after.unlocks - before.unlocks < static_cast<int>(gained.size()))
        return "an unlock that was not counted";
    for (const auto& [level, claims] : after.starClaims)
        if (const auto was = before.starClaims.find(level);
            was != before.starClaims.end() && claims > was->second && !(coinsUp && diamondsUp))
            return engine::format("the star task of level %d claimed without its coins and diamond", level);
    if (passClaimed && !grant)
        return "a battle pass reward claimed without its grant";
    if (chestOpened && !grant)
        return "a chest opened without its reward";
    if (creditsARun(before, after) && !coinsUp)
        return "a run's stars or tokens stored without its coins";
    return {};
}

/// A word for what a commit did, for the count of what the kills came between.
std::string kindOf(const Economy& before, const Economy& after) {
    if (after.unlocked.size() > before.unlocked.size())
        return after.videoUnlocks > before.videoUnlocks ? "video-unlock"
               : after.coins < before.coins             ? "coin-buy"
               : after.diamonds < before.diamonds       ? "diamond-buy"
                                                        : "reward-unlock";
    if (after.starClaims != before.starClaims)
        return "star-task";
    const auto claimed = [](const Economy& economy) {
        int count = 0;
        for (const auto& [position, states] : economy.passStates)
            count += (states.first == BattlePassTrack::claimed) + (states.second == BattlePassTrack::claimed);
        return count;
    };
    if (claimed(after) != claimed(before))
        return "battle-pass-claim";
    if (after.chestRow != before.chestRow || after.tokens < before.tokens)
        return "chest";
    if (after.diamonds < before.diamonds)
        return "diamond-spend";
    if (creditsARun(before, after) || after.passPoints > before.passPoints)
        return "run-credit";
    if (after.coins > before.coins || after.diamonds > before.diamonds)
        return "coins-or-diamonds";
    return "other";
}

/// The child: the real game on the data folder, played by touches through buys, claims and runs until it is killed.
/// Each step of the engine and each touch is one commit of the store; before a commit that changes the economy the
/// child writes the saved values that it will hold ("pending"), and once the commit is done, "committed".
class Player {
public:
    Player(const std::string& folder, uint32_t seed, int pipe)
        : _pipe(pipe), _random(seed),
          _game(DriverOptions{.dataFolder = folder, .wallTime = seasonOpen + seed % 3600, .seed = seed}) {}

    [[noreturn]] void run() {
        engine::log::setSink([this](engine::log::Level level, const std::string& line) {
            say("log " + engine::log::describe(level, line));
        });
        if (const support::Outcome started = _game.start(); !started.isDone())
            stuck("the game does not start: " + started.failure);
        // The load scene reads the saved state; the records exist once it has passed.
        while (_game.sceneName().empty() || _game.sceneName() == "FGUILoadScene")
            _game.wait(Driver::frameSeconds);
        listKeys();
        _economy = Economy::now();
        say("start " + encode(savedOf(store(), _keys)));
        for (;;) {
            if (!goHome())
                stuck("cannot find the way home from " + _game.sceneName() + ":\n" + _game.tree());
            const Economy before = _economy;
            const char* action = "";
            switch (std::uniform_int_distribution<int>(0, 6)(_random)) {
            case 0:
            case 1:
                action = "free song";
                playAFreeSong();
                break;
            case 2:
                action = "coin song";
                buy("m_goldBtn");
                break;
            case 3:
                action = "diamond song";
                buy("m_diamondBtn");
                break;
            case 4:
                action = "star task";
                claimTheStarTask();
                break;
            case 5:
                action = "battle pass";
                claimTheBattlePass();
                break;
            case 6:
                action = "prize wheel";
                spinTheWheel();
                break;
            }
            say(std::string("action ") + action + (_economy == before ? ", nothing changed" : ", paid or granted"));
        }
    }

private:
    static engine::KeyValueStore& store() { return engine::Engine::instance().store(); }

    void say(const std::string& line) {
        const std::string whole = line + '\n';
        for (size_t written = 0; written < whole.size();) {
            const ssize_t count = ::write(_pipe, whole.data() + written, whole.size() - written);
            if (count <= 0)
                _exit(3);
            written += static_cast<size_t>(count);
        }
    }

    [[noreturn]] void stuck(const std::string& why) {
        say("stuck " + why);
        _exit(2);
    }

    /// The economy's keys as the game's managers spell them, with one per song, star-task level and battle pass level.
    void listKeys() {
        _keys = {"save_total_coins",
                 "save_total_diamond",
                 "key_song_wave_reward_id",
                 "key_song_wave_curNumber",
                 "key_song_wave_rewardNumber",
                 "key_total_song_unlock_number",
                 "key_video_song_unlock_number",
                 "key_total_song_save_number",
                 "Football_RewardNumber"};
        const SongRecordManager& records = *SongRecordManager::getInstance();
        for (int index = 0; index < records.getRecordCount(); ++index)
            _keys.push_back("song_record_" + std::to_string(records.getRecordByIndex(index)->getSongID()));
        for (int level = 1; records.getTotalStarNumByLevel(level) > 0; ++level)
            _keys.push_back("key_star_reward_record_" + std::to_string(level));
        for (int position = 0; position < ActivityManager::getInstance()->getActivityCount(); ++position) {
            _keys.push_back("FootballReward_Nomal_" + std::to_string(position));
            _keys.push_back("FootballReward_Special_" + std::to_string(position));
        }
        std::string line = "keys";
        for (const std::string& key : _keys)
            line += ' ' + key;
        say(line);
    }

    /// Runs one step or one touch of the game as a commit of its own, announced before it is made.
    void commit(const std::function<void()>& action) {
        store().beginStep();
        action();
        const Economy after = Economy::now();
        const bool changed = !(after == _economy);
        if (changed) {
            if (const std::string fault = faultOf(_economy, after); !fault.empty())
                say("fault " + fault + " in the scene " + _game.sceneName());
            say("kind " + kindOf(_economy, after));
            say("pending " + encode(savedOf(store(), _keys)));
        }
        store().endStep();
        if (store().hasPending())
            stuck("a commit failed");
        if (changed)
            say("committed");
        _economy = after;
    }

    void frame() {
        commit([&] { _game.wait(Driver::frameSeconds); });
    }

    void wait(double seconds) {
        for (double waited = 0; waited < seconds; waited += Driver::frameSeconds)
            frame();
    }

    bool waitFor(const std::function<bool()>& reached, double seconds = 10) {
        for (double waited = 0; !reached(); waited += Driver::frameSeconds) {
            if (waited > seconds)
                return false;
            frame();
        }
        return true;
    }

    bool waitForScene(const std::string& scene, double seconds = 30) {
        return waitFor([&] { return _game.sceneName() == scene; }, seconds);
    }

    bool waitForVisible(const std::string& path, double seconds = 10) {
        return waitFor([&] { return _game.find(path) != nullptr; }, seconds);
    }

    /// A touch on the object's centre for one frame, its finger's coming down and its lifting each a commit.
    bool tap(const std::string& path) {
        const ui::Object* object = _game.find(path);
        if (!object)
            return false;
        const engine::Vec2 centre = Driver::centreOf(*object);
        bool done = true;
        commit([&] { done = _game.down(0, centre).isDone(); });
        if (!done)
            return false;
        frame();
        commit([&] { _game.up(0); });
        return true;
    }

    /// Home, the popups over it closed, on the hot tab; from the tutorial or a result by the way that they offer.
    bool goHome() {
        for (int attempt = 0; attempt < 40; ++attempt) {
            const std::string scene = _game.sceneName();
            if (scene == "FGUIHomeScene") {
                wait(1.5);
                if (tap("m_closeBtn") || tap("m_returnBtn")) {
                    wait(1);
                    continue;
                }
                // A stray touch may have opened another tab of home.
                if (!_game.find("m_selectwitch.1") && tap("m_song"))
                    continue;
                if (!tap("m_selectwitch.1"))
                    return false;
                wait(0.5);
                return true;
            }
            if (scene == "FGUIGameScene" || scene == "FGUIDownLoadScene") {
                if (!playTheRun())
                    return false;
            } else if (scene == "FGUIOverScene") {
                finishTheResult();
                if (tap("m_Reset.n4"))
                    waitForScene("FGUIHomeScene");
            } else {
                wait(0.5);
            }
        }
        return false;
    }

    /// From the download or game scene to the result, every tile played on time.
    bool playTheRun() {
        if (!waitForScene("FGUIGameScene"))
            return false;
        // The tutorial's tips come first, once.
        if (!waitFor([&] { return _game.find("closeBtn") || _game.find("m_startBtn"); }))
            return false;
        if (tap("closeBtn"))
            wait(0.5);
        if (!waitForVisible("m_startBtn") || !tap("m_startBtn"))
            return false;
        // The run is played as one commit: the field keeps its score and coins to itself until the result.
        bool played = false;
        commit([&] { played = _game.play(0).isDone(); });
        return played && waitForScene("FGUIOverScene");
    }

    /// The result's coins landing, then a full token box's chest tapped open and the offer of its song closed.
    void finishTheResult() {
        wait(3);
        if (waitFor([&] { return _game.find("rewardAni.n5") != nullptr; }, 3)) {
            tap("rewardAni.n5");
            waitFor([&] { return !_game.find("rewardAni"); });
            wait(1.5);
        }
        if (_game.find("m_freePlayBtn")) {
            tap("m_closeBtn");
            wait(1);
        }
    }

    /// Drags the song list up by about `distance` design pixels, or down for a negative one, in strokes of at most
    /// 500; the finger rests before it lifts, so that the list does not glide on.
    void scrollTheList(int distance) {
        for (int left = distance; left != 0;) {
            const int stroke = std::clamp(left, -500, 500);
            left -= stroke;
            const engine::Vec2 from{360, stroke > 0 ? 1100.f : 560.f};
            commit([&] { _game.down(0, from); });
            for (int moved = 0; moved < std::abs(stroke); moved += 30) {
                frame();
                const float offset = static_cast<float>(stroke > 0 ? moved + 30 : -(moved + 30));
                commit([&] { _game.move(0, from - engine::Vec2{0, offset}); });
            }
            wait(0.2);
            commit([&] { _game.up(0); });
            wait(0.5);
        }
    }

    /// A row in view of the hot tab, or of the all-songs tab, whose first level holds the star task's songs.
    std::string pickRow() {
        if (std::bernoulli_distribution(0.5)(_random) && tap("m_selectwitch.0")) {
            wait(0.5);
            scrollTheList(std::uniform_int_distribution<int>(0, 10)(_random) * 160);
        }
        return "m_songList." + std::to_string(std::uniform_int_distribution<int>(0, 5)(_random));
    }

    void playAFreeSong() {
        const std::string row = pickRow();
        if (!tap(row + ".m_playBtn"))
            return;
        if (playTheRun() && std::bernoulli_distribution(0.5)(_random)) {
            finishTheResult();
            if (tap("m_Reset.n6"))
                playTheRun();
        }
    }

    /// A song for coins or diamonds from a row of the hot tab, or by a video when it is beyond the balance.
    void buy(const std::string& button) {
        const std::string row = pickRow();
        if (!_game.find(row + "." + button))
            return;
        const int coins = _economy.coins;
        const int diamonds = _economy.diamonds;
        tap(row + "." + button);
        wait(0.5);
        if (_economy.coins != coins || _economy.diamonds != diamonds) {
            playTheRun();
            return;
        }
        // Too dear: the currency popup, then the video instead.
        if (tap("m_CoinItem.m_closeBtn") || tap("m_diamondItem.m_closeBtn"))
            wait(1);
        if (tap(row + ".m_videoBtn"))
            playTheRun();
    }

    /// The first level's star task from the all-songs tab, once its stars are there.
    void claimTheStarTask() {
        if (!tap("m_selectwitch.0"))
            return;
        wait(0.5);
        scrollTheList(-2000);
        for (int row = 0; row < 3; ++row) {
            const std::string task = "m_songList." + std::to_string(row) + ".m_task1";
            if (_game.find(task) && tap(task) && waitForVisible("m_reward", 2)) {
                wait(0.5);
                tap(std::bernoulli_distribution(0.3)(_random) ? "m_videoBtn" : "m_closeBtn");
                wait(2);
                return;
            }
        }
    }

    /// Every claimable reward of the battle pass in view, each with its popup, and now and then a level bought.
    void claimTheBattlePass() {
        if (!tap("m_battlepassBtn") || !waitForVisible("m_activityName", 3))
            return;
        wait(1);
        for (int row = 0; row < 6; ++row)
            for (const char* track : {".m_smallBtn", ".m_bigBtn"}) {
                const int points = _economy.passPoints;
                const auto states = _economy.passStates;
                if (!tap("m_list." + std::to_string(row) + track))
                    continue;
                wait(0.5);
                if (_economy.passStates == states && _economy.passPoints == points)
                    continue;
                if (waitForVisible("m_getBtn", 2) && tap("m_getBtn"))
                    wait(2);
                else if (tap("m_nullBtn"))
                    wait(2);
            }
        if (std::bernoulli_distribution(0.3)(_random) && tap("m_list.0.m_diamondBtn")) {
            wait(1);
            tap("m_battleLevelUpBtn");
            wait(1);
        }
        tap("m_closeBtn");
        wait(1);
    }

    void spinTheWheel() {
        if (!tap("m_selectwitch.0"))
            return;
        wait(0.5);
        if (!tap("m_turnTable") || !waitForVisible("m_videoBtn", 3))
            return;
        tap("m_videoBtn");
        wait(8);
        tap("m_closeBtn");
        wait(1);
    }

    int _pipe;
    std::mt19937 _random;
    Driver _game;
    std::vector<std::string> _keys;
    Economy _economy;
};

/// Where the last child was when it was killed.
enum class Moment { StartingUp, BetweenCommits, InACommit };

/// What the parent heard from one child.
struct Heard {
    std::vector<std::string> keys;
    std::optional<Saved> start;
    std::optional<Saved> pending;
    std::optional<Saved> committed;
    std::vector<std::string> faults;
    std::vector<std::string> logs;
    std::string stuck;
    /// How the child ended when it was not killed.
    std::string death;
    int commits = 0;
    std::map<std::string, int> kinds;

    void take(const std::string& line) {
        const size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "keys") {
            std::stringstream words(rest);
            keys.clear();
            for (std::string key; words >> key;)
                keys.push_back(key);
        } else if (kind == "start") {
            start = committed = decode(rest);
        } else if (kind == "pending") {
            pending = decode(rest);
        } else if (kind == "committed") {
            committed = pending;
            pending.reset();
            ++commits;
        } else if (kind == "kind") {
            ++kinds["commit " + rest];
        } else if (kind == "action") {
            ++kinds["action " + rest];
        } else if (kind == "fault") {
            faults.push_back(rest);
        } else if (kind == "log") {
            logs.push_back(rest);
        } else if (kind == "stuck") {
            stuck = rest;
        } else if (!stuck.empty()) {
            stuck += "\n" + line;
        }
    }

    Moment moment() const { return !start ? Moment::StartingUp : pending ? Moment::InACommit : Moment::BetweenCommits; }
};

/// When to kill a child: once it has made `commits` commits of the economy, either as it announces the next one,
/// when the kill lands inside the commit or just after it, or `delay` seconds later; at `longest` seconds anyhow.
/// A kill in the start-up comes `longest` seconds after the child began, whatever it has done.
struct KillMoment {
    int commits = 0;
    bool onAnnouncement = false;
    double delay = 0;
    double longest = 8;
    bool inTheStartUp = false;
};

/// Starts a child on the folder, listens until the moment has come or the child ends, kills it and hears the rest.
Heard runAndKill(const std::filesystem::path& folder, uint32_t seed, const KillMoment& when) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        Player(folder.string(), seed, ends[1]).run();
    }
    ::close(ends[1]);
    Heard heard;
    std::string buffer;
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(when.longest));
    bool open = true;
    bool due = false;
    const auto readSome = [&](int timeoutMs) {
        pollfd wanted{ends[0], POLLIN, 0};
        if (::poll(&wanted, 1, timeoutMs) <= 0)
            return;
        char chunk[65536];
        const ssize_t count = ::read(ends[0], chunk, sizeof chunk);
        if (count <= 0) {
            open = false;
            return;
        }
        buffer.append(chunk, static_cast<size_t>(count));
        for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
            heard.take(buffer.substr(0, end));
            if (due || when.inTheStartUp || heard.commits < when.commits || !heard.start)
                continue;
            if (when.onAnnouncement && heard.pending)
                deadline = Clock::now();
            else if (!when.onAnnouncement)
                deadline = std::min(deadline, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                                 std::chrono::duration<double>(when.delay)));
            due = !when.onAnnouncement || heard.pending.has_value();
        }
    };
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        readSome(static_cast<int>(std::min<long>(left.count() / 1000, 20)));
    }
    // A child that has ended by itself, crashed or stuck, is not one that was killed.
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child)
        heard.death = WIFSIGNALED(status) ? engine::format("died of signal %d", WTERMSIG(status))
                                          : engine::format("ended with status %d", WEXITSTATUS(status));
    else {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // What the child wrote before it died is still in the pipe. A line cut short by the kill is left out: the commit
    // that it announced had not begun.
    while (open)
        readSome(1000);
    ::close(ends[0]);
    return heard;
}

/// Counts every unlock made, even one made again; a start that replays the tutorial saves its unlock once more.
constexpr char unlockCounter[] = "key_total_song_unlock_number";

std::string valueOf(const Saved& saved, const std::string& key) {
    const auto found = saved.find(key);
    return found == saved.end() ? "" : found->second;
}

Saved withoutUnlockCount(Saved saved) {
    saved.erase(unlockCounter);
    return saved;
}

std::string differences(const Saved& found, const Saved& expected) {
    std::string text;
    std::set<std::string> keys;
    for (const auto& [key, value] : found)
        keys.insert(key);
    for (const auto& [key, value] : expected)
        keys.insert(key);
    for (const std::string& key : keys) {
        const auto a = found.find(key);
        const auto b = expected.find(key);
        const std::string is = a == found.end() ? "(none)" : a->second;
        const std::string was = b == expected.end() ? "(none)" : b->second;
        if (is != was)
            text += " " + key + "=" + is + " instead of " + was + ";";
    }
    return text;
}

/// The game killed again and again at random moments while it buys, claims and plays; after each kill the store
/// opens as the game opens it and holds exactly what the child had committed last, or the commit that it was making,
/// and no commit of the child ever took a price without its goods or marked a reward claimed without its grant.
/// VELMORA_KILLS sets the number of kills, VELMORA_KILL_SEED the seed of their moments.
TEST(KillTest, EveryKillLeavesAStoreThatOpensAndAnEconomyThatAddsUp) {
    const int kills = fromEnvironment("VELMORA_KILLS", 12);
    const auto seed = static_cast<uint32_t>(fromEnvironment("VELMORA_KILL_SEED", 1));
    const std::filesystem::path folder = support::scratchPath("kill");
    // Gone however the test ends.
    const std::unique_ptr<const std::filesystem::path, void (*)(const std::filesystem::path*)> removal(
        &folder, [](const std::filesystem::path* gone) {
            std::error_code ignored;
            std::filesystem::remove_all(*gone, ignored);
        });
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> commitsBefore(0, 3);
    std::bernoulli_distribution onAnnouncement(0.4);
    std::uniform_real_distribution<double> delay(0, 0.6);
    // A tenth of the kills come while the game loads, when it writes what a start writes.
    std::bernoulli_distribution inTheStartUp(0.1);
    std::uniform_real_distribution<double> startUp(0, 0.2);

    std::vector<std::string> logs;
    engine::log::setSink(
        [&](engine::log::Level level, const std::string& line) { logs.push_back(engine::log::describe(level, line)); });
    std::vector<std::string> keys;
    std::optional<Saved> last;
    std::map<Moment, int> moments;
    int commits = 0;
    int recovered = 0;
    int tutorialRecounts = 0;
    int ended = 0;
    std::map<std::string, int> kinds;
    const auto began = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills && !testing::Test::HasFatalFailure(); ++kill) {
        SCOPED_TRACE(engine::format("kill %d of seed %u", kill, seed));
        const uint32_t childSeed = static_cast<uint32_t>(random());
        KillMoment when{commitsBefore(random), onAnnouncement(random), delay(random)};
        if (inTheStartUp(random)) {
            when.inTheStartUp = true;
            when.longest = startUp(random);
        }
        const Heard heard = runAndKill(folder, childSeed, when);
        // A child that was stuck or crashed is a failure too; the next one goes on from its folder all the same.
        EXPECT_EQ(heard.stuck, "");
        EXPECT_EQ(heard.death, "") << "the child was not killed";
        ended += !heard.stuck.empty() || !heard.death.empty();
        for (const std::string& fault : heard.faults)
            ADD_FAILURE() << "A commit of the game: " << fault;
        for (const std::string& line : heard.logs)
            ADD_FAILURE() << "The game logged: " << line;
        if (!heard.keys.empty())
            keys = heard.keys;
        ++moments[heard.moment()];
        commits += heard.commits;
        for (const auto& [kind, count] : heard.kinds)
            kinds[kind] += count;
        // A start on a folder that is in use changes no saved value of the economy, but one: a player killed before
        // the tutorial's end plays it again, and its unlock is counted again.
        if (heard.start && last) {
            tutorialRecounts += valueOf(*heard.start, unlockCounter) != valueOf(*last, unlockCounter);
            EXPECT_EQ(differences(withoutUnlockCount(*heard.start), withoutUnlockCount(*last)), "")
                << "the start changed the economy";
        }

        logs.clear();
        {
            backends::SqliteStorage storage(folder);
            recovered += storage.recovery() != backends::SqliteStorage::Recovery::None;
            ASSERT_EQ(storage.recovery(), backends::SqliteStorage::Recovery::None) << testing::PrintToString(logs);
            engine::KeyValueStore store(storage);
            const Saved found = savedOf(store, keys);
            EXPECT_GE(store.getInt("save_total_coins"), 0);
            EXPECT_GE(store.getInt("save_total_diamond"), 0);
            EXPECT_GE(store.getInt(unlockCounter), store.getInt("key_video_song_unlock_number"));
            // Killed before it had started, the child may have counted the tutorial's unlock again, and no more.
            if (!heard.start && last && withoutUnlockCount(found) == withoutUnlockCount(*last))
                last = found;
            const std::optional<Saved>& expected = heard.start ? heard.committed : last;
            if (expected && found != *expected) {
                EXPECT_TRUE(heard.pending && found == *heard.pending)
                    << "the store holds neither the last commit nor the one being made:"
                    << differences(found, *expected);
            }
            last = found;
        }
        EXPECT_TRUE(logs.empty()) << testing::PrintToString(logs);
    }
    engine::log::setSink({});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%d kills in %.0f s: %d while starting up, %d between commits, %d inside a commit; %d commits of the "
                "economy heard, %d stores recovered\n",
                kills, seconds, moments[Moment::StartingUp], moments[Moment::BetweenCommits],
                moments[Moment::InACommit], commits, recovered);
    std::printf("  children that ended before their kill: %d\n", ended);
    std::printf("  starts that counted the tutorial's unlock again: %d\n", tutorialRecounts);
    for (const auto& [kind, count] : kinds)
        std::printf("  %s: %d\n", kind.c_str(), count);
    EXPECT_GT(commits, 0) << "the children never changed the economy";
}

} // namespace
