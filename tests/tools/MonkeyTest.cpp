#include "DriverSteps.h"
#include "Scratch.h"
#include "SourceText.h"
#include "UiQuery.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "game/gameplay/FGUIBlockLayer.h"
#include "ui/Object.h"
#include "ui/TextInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using support::className;
using support::Driver;
using support::DriverOptions;
using support::Outcome;

/// How many events a run has, and its seed; a short run on a fixed seed unless these are set.
constexpr char eventsVariable[] = "VELMORA_MONKEY_EVENTS";
constexpr char seedVariable[] = "VELMORA_MONKEY_SEED";
/// When set, each notification, sound and Java call is printed with the event it came in, to follow a fault.
constexpr char traceVariable[] = "VELMORA_MONKEY_TRACE";
constexpr long shortRun = 2000;
constexpr uint32_t fixedSeed = 1;

/// The battle pass's season, in seconds since 1970, and a moment inside it where every run starts.
constexpr int64_t seasonStart = 1721750400;
constexpr int64_t seasonEnd = 1727107200;
constexpr int64_t startTime = 1722470400 + 20 * 3600;
constexpr int64_t day = 86400;

/// How often the player must find the way home, how long the way may take, and how often a screen not yet seen
/// is sought on purpose.
constexpr long wayOutEvery = 250;
constexpr double wayOutSeconds = 150;
constexpr long steerEvery = 400;
/// Noon of 27 April 2024 in UTC.
constexpr int64_t dayAfterTheLadderOpened = 1714219200;
constexpr long progressEvery = 10000;

long numberFrom(const char* variable, long fallback) {
    const char* text = std::getenv(variable);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// Every screen: the scene, popup and layer classes that the screen and scene folders define.
std::set<std::string> screenClasses() {
    std::set<std::string> classes;
    for (const char* folder : {"src/game/screens", "src/game/gameplay/scene"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(VELMORA_SOURCE_DIR) / folder))
            if (entry.path().extension() == ".h")
                for (const std::string& name :
                     support::matches(support::readSource(entry.path().lexically_relative(VELMORA_SOURCE_DIR)),
                                      R"(\nclass (FGUI\w+)(?: final)? :)"))
                    classes.insert(name);
    return classes;
}

/// Whether a class on the home scene is a popup over it: a layer or a dialog, except the scene's three pages and the
/// toast of a lost network, which stays while it is lost.
bool isPopup(const std::string& name) {
    static const std::set<std::string> parts = {"FGUISongLayer", "FGUIMatchingLayer", "FGUIRankLayer",
                                                "FGUINetWorkLayer"};
    return (name.ends_with("Layer") || name.ends_with("Dialog")) && !parts.contains(name);
}

/// Whether the object confirms that all the player's data is removed, which starts the game afresh.
bool removesTheData(const ui::Object& object) {
    if (object.getName() != "m_confirmBtn")
        return false;
    for (const engine::Node* node = &object; node; node = node->getParent())
        if (node->getName() == "m_removeItem")
            return true;
    return false;
}

/// The buttons that lead back, in the order a player tries them; last the ways on of the screens that have no way
/// back.
constexpr const char* waysBack[] = {
    "m_closeBtn", "closeBtn",     "m_btn",    "m_returnBtn",   "m_returnHomeBtn", "m_QuitBrn",
    "m_quitBtn",  "m_Reset.n4",   "m_noBtn",  "m_continueBtn", "pauseLayer.n1",   "okBtn",
    "m_nullBtn",  "rewardAni.n5", "m_getBtn", "m_confirmBtn",
};

/// Known ways from home toward a screen, for the screens that random touches seldom reach: taps by path, with
/// "play" for a run played on time, "wait" for a pause of two seconds, "midnight" for the wall clock just past the
/// next midnight and "ladder" for it a day after the PK ladder opened, when two won matches put the player on the
/// ladder's board.
const std::map<std::string, std::vector<std::string>>& knownWays() {
    static const std::map<std::string, std::vector<std::string>> ways = {
        {"FGUIGameScene", {"m_song", "m_songList.0.m_playBtn"}},
        {"FGUIOverScene", {"m_song", "m_songList.0.m_playBtn", "wait", "m_startBtn", "play", "wait"}},
        {"FGUIDownLoadScene", {"m_song", "m_selectwitch.2", "m_songList.3.m_playBtn", "wait"}},
        {"FGUIFavoriteDialog", {"m_song", "m_selectwitch.1", "m_songList.1", "wait"}},
        {"FGUIRecommendLayer", {"m_song", "m_songList.1.m_playBtn", "wait", "m_startBtn", "play", "wait", "wait"}},
        {"FGUICoinLayer", {"m_song", "coinswitch.n0"}},
        {"FGUIReceiveAwardLayer", {"m_song", "m_collectNote1", "wait", "m_getBtn"}},
        {"FGUIBattlePassLayer", {"m_song", "m_battlepassBtn"}},
        {"FGUIBattlePassItem", {"m_song", "m_battlepassBtn"}},
        {"FGUIBattlePassRewardLayer", {"m_song", "m_battlepassBtn", "wait", "m_rewardBtn"}},
        {"FGUITurnTableLayer", {"m_song", "m_selectwitch.0", "m_turnTable"}},
        {"FGUIRewardLayer", {"m_song", "m_selectwitch.0", "m_turnTable", "wait", "m_videoBtn", "wait", "wait"}},
        {"FGUIMatchingLayer", {"m_pk"}},
        {"FGUIMatchRuleLayer", {"m_pk", "m_tipsBtn"}},
        {"FGUIMatchRankDialog", {"ladder", "m_pk", "m_rankingBtn"}},
        {"FGUIMatchRankItem", {"ladder", "m_pk", "m_rankingBtn"}},
        {"FGUIMatchChallengeScene", {"m_pk", "m_MatchBtn"}},
        {"FGUIMatchGameScene", {"m_pk", "m_MatchBtn", "wait", "wait", "wait", "wait"}},
        {"FGUIMatchOverScene", {"m_pk", "m_MatchBtn", "wait", "wait", "wait", "wait", "wait", "play", "wait"}},
        {"FGUIMatchLevelUpLayer", {"m_pk", "m_MatchBtn", "wait", "wait", "wait", "wait", "wait", "play", "wait"}},
        {"FGUIRankLayer", {"m_rank"}},
        {"FGUIRankItem", {"m_rank"}},
        {"FGUIPersonLayer", {"m_head"}},
        {"FGUIPersonProfileItem", {"m_head", "m_selectList.0"}},
        {"FGUIPersonFrameItem", {"m_head", "m_selectList.1"}},
        {"FGUIPersonBannerItem", {"m_head", "m_selectList.2"}},
        {"FGUIPersonSelectItem", {"m_head", "m_selectList.3"}},
        {"FGUIPersonRegionIItem", {"m_head", "m_selectList.4"}},
        {"FGUISettingLayer", {"m_setbtn"}},
        {"FGUILanguageLayer", {"m_setbtn", "m_languageBtn"}},
        {"FGUILanguageItem", {"m_setbtn", "m_languageBtn"}},
        {"FGUIDailyChellengeLayer", {"midnight", "m_song", "m_songList.0.m_playBtn", "wait", "m_returnHomeBtn"}},
        {"FGUIDoubleRewardLayer", {"m_song", "m_dailyBtn", "wait", "m_playBtn", "wait", "m_startBtn", "play"}},
    };
    return ways;
}

/// Plays the real game with random touches and host events, drawn from a seeded generator, and keeps checking
/// that nothing crashes or logs a fault and that the player can always get back home.
class Monkey {
public:
    Monkey(uint32_t seed, std::filesystem::path folder) : _random(seed), _seed(seed), _folder(std::move(folder)) {
        engine::log::setSink([this](engine::log::Level level, const std::string& line) { heard(level, line); });
    }
    ~Monkey() {
        _game.reset();
        engine::log::setSink({});
    }

    void run(long events) {
        if (!begin())
            return;
        for (_event = 1; _event <= events && !_failed; ++_event) {
            act();
            see();
            if (_game->engine().isEndRequested() && !restart())
                return;
            if (_event % steerEvery == 0 && !_failed)
                steer();
            if (_event % wayOutEvery == 0 && !_failed)
                findTheWayHome();
            // A long run says how far it has come.
            if (_event % progressEvery == 0) {
                std::printf("%ld events, %.0f s of game time, %zu classes of screens and parts seen\n", _event,
                            gameTime(), _seen.size());
                std::fflush(stdout);
            }
        }
    }

    const std::set<std::string>& seen() const { return _seen; }
    double gameTime() const { return _pastGameTime + (_game ? _game->gameTime() : 0); }
    int restarts() const { return _restarts; }
    int waysHome() const { return _waysHome; }

private:
    bool begin() {
        DriverOptions options{.dataFolder = _folder.string(), .wallTime = startTime, .seed = _seed};
        if (numberFrom(traceVariable, 0))
            options.trace = [this](const std::string& line) { std::printf("%ld %s\n", _event, line.c_str()); };
        _game = std::make_unique<Driver>(std::move(options));
        if (const Outcome started = _game->start(); !started.isDone())
            return fail("the game did not start: " + started.failure);
        // A fresh install begins with the tutorial's run, which the monkey plays through to reach the rest.
        if (_game->untilScene("FGUIGameScene").isDone() && _game->untilVisible("closeBtn").isDone()) {
            _game->tap("closeBtn");
            if (_game->untilVisible("m_startBtn").isDone() && _game->tap("m_startBtn").isDone())
                _game->play(0);
        }
        return true;
    }

    /// The player removed the data, and the host ended the game: it starts again as a fresh install.
    bool restart() {
        ++_restarts;
        _pastGameTime += _game->gameTime();
        _game.reset();
        note("restart");
        return begin();
    }

    /// No log line is expected, however the game is abused: a song that cannot be fetched, a refused unlock or
    /// a video that never loads is told to the player and not logged, so every line is a fault, such as a missing
    /// object, picture or transition.
    void heard(engine::log::Level level, const std::string& line) {
        fail("a log line: " + engine::log::describe(level, line));
    }

    bool fail(const std::string& what) {
        if (_failed)
            return false;
        _failed = true;
        std::string recent;
        for (const std::string& line : _recent)
            recent += "  " + line + "\n";
        ADD_FAILURE() << "Seed " << _seed << ", event " << _event << ": " << what << "\nThe last events:\n"
                      << recent << "The screen:\n"
                      << (_game ? _game->tree() : std::string("no game\n"));
        return false;
    }

    void note(std::string event) {
        _recent.push_back(std::to_string(_event) + " " + std::move(event));
        if (_recent.size() > 24)
            _recent.pop_front();
    }

    /// Records the classes on the screen, and says whether it is home with no popup over it.
    bool see() {
        engine::Node* scene = _game->engine().getRunningScene();
        if (!scene)
            return false;
        bool home = className(*scene) == "FGUIHomeScene";
        _popups.clear();
        const std::function<void(engine::Node&)> look = [&](engine::Node& node) {
            if (!node.isVisible())
                return;
            const std::string name = className(node);
            if (name.starts_with("FGUI")) {
                _seen.insert(name);
                if (isPopup(name))
                    _popups += " " + name;
                home = home && !isPopup(name);
            }
            for (const engine::Ref<engine::Node>& child : node.getChildren())
                look(*child);
        };
        look(*scene);
        return home;
    }

    /// The running scene's play field, if it has one.
    FGUIBlockLayer* field() const {
        FGUIBlockLayer* found = nullptr;
        const std::function<void(engine::Node&)> look = [&](engine::Node& node) {
            if (!found)
                found = dynamic_cast<FGUIBlockLayer*>(&node);
            for (const engine::Ref<engine::Node>& child : node.getChildren())
                look(*child);
        };
        if (engine::Node* scene = _game->engine().getRunningScene())
            look(*scene);
        return found;
    }

    /// What the play field is doing, when there is one.
    std::string fieldState() const {
        const FGUIBlockLayer* run = field();
        if (!run)
            return {};
        return engine::format(
            "; the field has %sstarted, %sbegun, is %splaying%s at %.3f s with %zu tiles",
            run->hasStarted() ? "" : "not ", run->hasBegun() ? "" : "not ", run->isPlaying() ? "" : "not ",
            run->isWaitingForRelive() ? " and waits for a relive" : "", run->getPlayClock(), run->getTiles().size());
    }

    /// After a relive the run waits for its first tile to be touched.
    bool tapTheRestartTile() {
        FGUIBlockLayer* run = field();
        if (!run || !run->isWaitingForRelive() || run->getTiles().empty() || _game->find("m_relive"))
            return false;
        // A finger of its own: one of the monkey's may still be down.
        constexpr int finger = 9;
        if (!_game->down(finger, run->getTiles().front()->headPoint()).isDone())
            return false;
        frames(1);
        _game->up(finger);
        return true;
    }

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(_random); }
    double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(_random); }

    engine::Vec2 anywhere() { return {static_cast<float>(between(0, 720)), static_cast<float>(between(0, 1280))}; }
    /// A touchable object's centre, more often than anywhere at all.
    engine::Vec2 somewhere() {
        if (chance(0.8)) {
            std::vector<ui::Object*> touchables = _game->touchables();
            // A player seldom removes the data: done often, no progress would last to the later screens.
            if (!chance(0.05))
                std::erase_if(touchables, [](const ui::Object* object) { return removesTheData(*object); });
            if (!touchables.empty()) {
                const engine::Vec2 centre = Driver::centreOf(*touchables[pick(static_cast<int>(touchables.size()))]);
                return {centre.x + static_cast<float>(between(-6, 6)), centre.y + static_cast<float>(between(-6, 6))};
            }
        }
        return anywhere();
    }

    void frames(int count) { _game->wait(count * Driver::frameSeconds); }

    void act() {
        enum Kind { Tap, Drag, Fling, TwoFingers, Hold, Wait, Back, Type, Away, Network, Video, Board, Clock, Play };
        const bool typing = ui::TextInput::focused() != nullptr;
        const bool onField = _game->find("m_startBtn") == nullptr &&
                             (_game->sceneName() == "FGUIGameScene" || _game->sceneName() == "FGUIMatchGameScene");
        std::discrete_distribution<int> kinds(
            {50, 6, 5, 4, 3, 3, 4, typing ? 30.0 : 0.0, 1, 1.5, 1.5, 1.5, 0.7, onField ? 4.0 : 0.0});
        switch (kinds(_random)) {
        case Tap: tap(); break;
        case Drag: drag(8 + pick(20), 1); break;
        case Fling: drag(2 + pick(3), 1 + pick(2)); break;
        case TwoFingers: twoFingers(); break;
        case Hold: hold(); break;
        case Wait: {
            const double seconds = chance(0.1) ? between(2, 8) : between(0.1, 1);
            note(engine::format("wait %.2f", seconds));
            _game->wait(seconds);
            break;
        }
        case Back:
            note("back");
            _game->press(engine::KeyCode::Back);
            break;
        case Type: type(); break;
        case Away: {
            const double seconds = between(0, 30);
            note(engine::format("background for %.1f s", seconds));
            _game->background();
            _game->clock().advance(seconds);
            _game->foreground();
            break;
        }
        case Network: {
            const bool available = !_game->java().isNetworkAvailable() || chance(0.3);
            note(available ? "network on" : "network off");
            _game->java().setNetworkAvailable(available);
            break;
        }
        case Video: {
            constexpr desktop::VideoAnswer answers[] = {desktop::VideoAnswer::Watched, desktop::VideoAnswer::Cancelled,
                                                        desktop::VideoAnswer::None, desktop::VideoAnswer::Card};
            const int answer = pick(4);
            note(engine::format("videos %d", answer));
            _game->java().setVideoAnswer(answers[answer]);
            break;
        }
        case Board: board(); break;
        case Clock: jumpTheClock(); break;
        case Play: {
            const double late = between(-120, 120);
            const int notes = 1 + pick(40);
            note(engine::format("play %d notes %.0f ms late", notes, late));
            int played = 0;
            _game->play(late, [&] { return ++played > notes; });
            break;
        }
        }
        frames(1 + pick(3));
    }

    void tap() {
        const engine::Vec2 at = somewhere();
        note(engine::format("tap %.0f,%.0f", at.x, at.y));
        if (_game->down(0, at).isDone()) {
            frames(1 + pick(3));
            _game->up(0);
        }
    }

    /// A finger drawn from one point to another in `steps` moves, `framesEach` frames apart: slow, a drag; quick,
    /// a fling.
    void drag(int steps, int framesEach) {
        const engine::Vec2 from = somewhere();
        const engine::Vec2 to = chance(0.5) ? anywhere()
                                            : engine::Vec2{from.x + static_cast<float>(between(-60, 60)),
                                                           from.y + static_cast<float>(between(-700, 700))};
        note(engine::format("drag %.0f,%.0f to %.0f,%.0f in %d", from.x, from.y, to.x, to.y, steps));
        if (!_game->down(0, from).isDone())
            return;
        for (int step = 1; step <= steps; ++step) {
            frames(framesEach);
            const float part = static_cast<float>(step) / static_cast<float>(steps);
            _game->move(0, {from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
        }
        _game->up(0);
    }

    void twoFingers() {
        const engine::Vec2 first = somewhere();
        const engine::Vec2 second = somewhere();
        note(engine::format("two fingers %.0f,%.0f and %.0f,%.0f", first.x, first.y, second.x, second.y));
        _game->down(0, first);
        frames(pick(3));
        _game->down(1, second);
        frames(1 + pick(10));
        // Either lifts first.
        const int last = pick(2);
        _game->up(1 - last);
        frames(pick(3));
        _game->up(last);
    }

    void hold() {
        const engine::Vec2 at = somewhere();
        const double seconds = between(0.3, 2);
        note(engine::format("hold %.0f,%.0f for %.1f s", at.x, at.y, seconds));
        if (_game->down(0, at).isDone()) {
            _game->wait(seconds);
            _game->up(0);
        }
    }

    void type() {
        static const std::vector<std::string> texts = {
            "a", "Velmora", " ", "ü", "日本語", "مرحبا", "😀", "'; --", "%s%n", std::string(300, 'x'), "\t", "\n",
        };
        const int choice = pick(static_cast<int>(texts.size()) + 2);
        if (choice == static_cast<int>(texts.size())) {
            note("backspace");
            _game->engine().keyDown(engine::KeyCode::Backspace);
            _game->engine().keyUp(engine::KeyCode::Backspace);
        } else if (choice > static_cast<int>(texts.size())) {
            note("enter");
            _game->engine().keyDown(engine::KeyCode::Enter);
            _game->engine().keyUp(engine::KeyCode::Enter);
        } else {
            note("type \"" + texts[choice].substr(0, 12) + "\"");
            _game->type(texts[choice]);
        }
    }

    void board() {
        static const std::vector<std::optional<std::string>> replies = {
            std::nullopt,    "",     "{",  "[1, 2",
            "{\"list\": 7}", "null", "[]", R"({"list": [{"name": "x", "score": "many"}]})",
        };
        const int choice = pick(static_cast<int>(replies.size()));
        const float delay = chance(0.4) ? static_cast<float>(between(1, 20)) : 0.f;
        note(engine::format("board reply %d, %.1f s late", choice, delay));
        _game->java().setBoardReply(replies[choice]);
        _game->java().setBoardDelay(delay);
    }

    /// The wall clock jumps: a few seconds before the next midnight, or before the season opens or ends. Past the
    /// season it comes back to where the run began, so that the season is seen again.
    void jumpTheClock() {
        const int64_t now = _game->clock().wallTime();
        const int choice = pick(4);
        int64_t to = choice <= 1 ? (now / day + 1) * day - 3 : (choice == 2 ? seasonStart : seasonEnd) - 3;
        if (now > seasonEnd + 2 * day)
            to = startTime;
        note(engine::format("wall clock to %lld", static_cast<long long>(to)));
        _game->clock().setWallTime(to);
    }

    /// Takes a known way toward a screen not seen yet.
    void steer() {
        std::vector<std::string> unseen;
        for (const auto& [screen, way] : knownWays())
            if (!_seen.contains(screen))
                unseen.push_back(screen);
        if (unseen.empty() || !findTheWayHome())
            return;
        const std::string& screen = unseen[pick(static_cast<int>(unseen.size()))];
        note("toward " + screen);
        for (const std::string& step : knownWays().at(screen)) {
            if (step == "wait") {
                _game->wait(2);
            } else if (step == "play") {
                _game->play(0);
            } else if (step == "midnight") {
                _game->clock().setWallTime((_game->clock().wallTime() / day + 1) * day + 60);
            } else if (step == "ladder") {
                _game->clock().setWallTime(dayAfterTheLadderOpened);
            } else {
                _game->tap(step);
                _game->wait(0.6);
            }
            see();
        }
    }

    /// From the current screen the back key and the visible buttons that lead back, tried in turn, must lead home
    /// within a bounded time.
    bool findTheWayHome() {
        const double began = _game->gameTime();
        std::string tried;
        while (!see()) {
            if (_game->gameTime() - began > wayOutSeconds)
                return fail(engine::format("no way home after %g s; tried %s; open:%s%s", wayOutSeconds, tried.c_str(),
                                           _popups.c_str(), fieldState().c_str()));
            _game->press(engine::KeyCode::Back);
            _game->wait(0.3);
            if (see())
                break;
            bool tapped = false;
            for (const char* button : waysBack)
                if (_game->tap(button).isDone()) {
                    tried += std::string(button) + " ";
                    tapped = true;
                    break;
                }
            // The first relive of all is free and waits for its tap, where a later one counts down and lets go.
            if (!tapped && !_game->find("m_relive.m_number") && _game->tap("m_relive").isDone()) {
                tried += "m_relive ";
                tapped = true;
            }
            // A run given another life waits for its first tile, and is then let go to its end.
            if (!tapped && tapTheRestartTile()) {
                tried += "the restart tile ";
                tapped = true;
            }
            // Nothing to press: what holds the screen ends by itself, such as a countdown or a run that is lost.
            _game->wait(tapped ? 0.8 : 2);
            if (_game->engine().isEndRequested() && !restart())
                return false;
        }
        ++_waysHome;
        return !_failed;
    }

    std::mt19937 _random;
    uint32_t _seed;
    std::filesystem::path _folder;
    std::unique_ptr<Driver> _game;
    long _event = 0;
    bool _failed = false;
    int _restarts = 0;
    int _waysHome = 0;
    double _pastGameTime = 0;
    std::set<std::string> _seen;
    /// The popups that `see` found.
    std::string _popups;
    std::deque<std::string> _recent;
};

/// The monkey on a fixed seed for a few thousand events, or as long and on the seed that the environment says. It
/// prints the screens that it reached; a long run must reach them all.
TEST(MonkeyTest, RandomPlayNeitherFaultsNorBlocksAndReachesTheScreens) {
    const long events = numberFrom(eventsVariable, shortRun);
    const auto seed = static_cast<uint32_t>(numberFrom(seedVariable, fixedSeed));
    const std::filesystem::path folder = support::scratchPath("monkey");
    std::set<std::string> seen;
    {
        Monkey monkey(seed, folder);
        monkey.run(events);
        seen = monkey.seen();
        std::printf("%ld events on seed %u: %.0f s of game time, %d ways home, %d restarts\n", events, seed,
                    monkey.gameTime(), monkey.waysHome(), monkey.restarts());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    const std::set<std::string> screens = screenClasses();
    ASSERT_GT(screens.size(), 20u) << "the screen classes were not found in the sources";
    std::string reached;
    std::string missed;
    for (const std::string& screen : screens)
        (seen.contains(screen) ? reached : missed) += " " + screen;
    std::printf("Reached %zu of %zu screens:%s\nNot reached:%s\n", screens.size() - std::ranges::count(missed, ' '),
                screens.size(), reached.c_str(), missed.empty() ? " none" : missed.c_str());
    // A short run reaches home, a song's run and its result at least.
    for (const char* screen : {"FGUIHomeScene", "FGUIGameScene", "FGUIOverScene"})
        EXPECT_TRUE(seen.contains(screen)) << screen;
    if (events >= 100000) {
        EXPECT_EQ(missed, "");
    }
}

} // namespace
