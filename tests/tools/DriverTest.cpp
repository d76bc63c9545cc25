#include "Driver.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "backends/sdl/SdlDisplay.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/JavaCalls.h"
#include "game/data/activity/ActivityManager.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/HostSettings.h"
#include "game/platform/OrvellaClientLibrary.h"
#include "ui/Component.h"
#include "ui/Root.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using support::Driver;
using support::DriverOptions;

/// An object with a text, as the text widgets have.
class Caption : public ui::Object {
public:
    const std::string& getText() const override { return _text; }
    void setText(const std::string& text) override { _text = text; }

private:
    std::string _text;
};

// Returns a plain pointer that stays usable because the parent keeps the object alive; it must not
// be used after the parent is gone. The box is relative to the parent.
template <class T = ui::Component>
T* add(ui::Component& parent, const std::string& name, engine::Rect box, int order = 0) {
    auto object = engine::make<T>();
    object->setName(name);
    object->setBox(box);
    parent.addChild(object, order);
    return object.get();
}

engine::Bitmap readPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return backends::SdlDisplay::offscreen().decode(bytes.str());
}

/// Runs the real game on the splash scene, and fails on every log line.
class DriverTest : public FailOnLogFixture {
protected:
    // Uses EXPECT rather than ASSERT because an ASSERT can only stand in a function that returns
    // void. A second call replaces the fixture's driver, so references to the first one end there.
    Driver& start(DriverOptions options = {}) {
        driver = std::make_unique<Driver>(std::move(options));
        EXPECT_EQ(driver->start().failure, "");
        return *driver;
    }

    /// A scene of the test's own in place of the game's, which takes over at the next frame.
    engine::Scene& blankScene() {
        driver->engine().replaceScene(engine::Scene::create());
        EXPECT_EQ(driver->wait(1.0 / 60).failure, "");
        return *driver->engine().getRunningScene();
    }
    /// A blank scene with a UI, as the scenes with widgets have.
    ui::Root& addUi() { return *ui::Root::create(blankScene()); }

    std::unique_ptr<Driver> driver;
};

TEST_F(DriverTest, StepsSixtyFramesASecondFromTheWallTimeGiven) {
    Driver& game = start({.wallTime = 1'700'000'000});
    EXPECT_EQ(game.untilScene("FGUILoadScene").failure, "");
    EXPECT_EQ(game.wait(2.5).failure, "");

    // The load scene runs from the start, so waiting for it takes no game time and only the 2.5
    // seconds count. They are a sum of many frame lengths, hence the tolerance.
    EXPECT_NEAR(game.gameTime(), 2.5, 1e-9);
    EXPECT_NEAR(game.clock().now(), 2.5, 1e-9);
    // The wall time counts whole seconds, so the half second is cut off: 1'700'000'000 plus 2.
    EXPECT_EQ(game.engine().devices().clock.wallTime(), 1'700'000'002);
    EXPECT_EQ(game.sceneName(), "FGUILoadScene");
    EXPECT_NE(game.wait(-1).failure, "");
}

TEST_F(DriverTest, GivesUpWaitingAfterTenMinutesOfGameTime) {
    Driver& game = start();

    const std::string failure = game.untilScene("NoScene").failure;
    EXPECT_EQ(failure, "no NoScene after 600 seconds; " + game.sceneName() + " runs");
    EXPECT_NEAR(game.gameTime(), 600, 1e-6);
    EXPECT_TRUE(game.untilVisible("m_noObject").failure.ends_with(" after 600 seconds"));
    // Game time runs on over both waits, 600 seconds each, so the second limit counts from its own
    // start and not from the game's.
    EXPECT_NEAR(game.gameTime(), 1200, 1e-6);
}

TEST_F(DriverTest, ShotSavesTheFrameAsDrawn) {
    Driver& game = start({.size = {540, 960}});
    // The picture goes into the driver's temporary data folder and so disappears with it.
    const std::string file = (game.dataFolder() / "loading.png").string();
    EXPECT_EQ(game.wait(0.5).failure, "");
    EXPECT_EQ(game.shot(file).failure, "");

    const engine::Bitmap shot = readPng(file);
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    // The backdrop's gradient, the logo and the bar, not one cleared colour.
    EXPECT_GT(std::set<uint32_t>(shot.pixels.begin(), shot.pixels.end()).size(), 1000u);
}

TEST_F(DriverTest, PathsFindTheFrontMostVisibleMatch) {
    start();
    ui::Root& root = addUi();
    ui::Component* list = add(root, "m_songList", {0, 100, 720, 600});
    for (int row = 0; row < 3; ++row) {
        ui::Component* item = add(*list, "row" + std::to_string(row), {0, row * 200.f, 720, 200});
        add<Caption>(*item, "m_title", {20, 20, 400, 60})->setText("Song " + std::to_string(row));
        // An engine node between the rows counts for nothing.
        list->engine::Node::addChild(engine::Node::create());
    }
    // Its order of 10 would put this popup in front of everything, so its title stays out of the
    // results only because the popup is hidden.
    ui::Component* popup = add(root, "m_popup", {0, 0, 720, 1280}, 10);
    add<Caption>(*popup, "m_title", {0, 0, 720, 80})->setText("Hidden");
    popup->setVisible(false);
    // Added first, but in front by its sorting order.
    ui::Component* top = add(*list, "m_top", {0, 0, 720, 100}, 5);
    add<Caption>(*top, "m_title", {0, 0, 720, 80})->setText("Top");

    // The bare "m_title" matches four visible captions and gives the one drawn last. Under the
    // list, indices 0 to 2 are the rows and 3 is "m_top", since the plain nodes between them are
    // not counted; index 4 is past the end. A failure names the first step that found nothing and
    // the path walked up to it.
    const struct {
        std::string path;
        std::string text;
        std::string failure;
    } cases[] = {
        {"m_title", "Top", ""},
        {"m_songList.1.m_title", "Song 1", ""},
        {"row2.m_title", "Song 2", ""},
        {"m_songList.3.m_title", "Top", ""},
        {"m_songList.4", "", "no visible component 4 below 'm_songList'"},
        {"m_popup.m_title", "", "no visible 'm_popup'"},
        {"m_songList.m_missing", "", "no visible 'm_missing' below 'm_songList'"},
    };
    for (const auto& each : cases) {
        const support::Outcome outcome = driver->text(each.path);
        EXPECT_EQ(outcome.output, each.text) << each.path;
        EXPECT_EQ(outcome.failure, each.failure) << each.path;
    }
}

TEST_F(DriverTest, TapClicksOnlyWhatWouldGetTheTouch) {
    start();
    ui::Root& root = addUi();
    ui::Component* button = add(root, "m_playBtn", {200, 600, 320, 100});
    add<Caption>(*button, "m_label", {20, 20, 280, 60});
    ui::Object* help = add<ui::Object>(root, "m_helpBtn", {200, 800, 320, 100});
    int plays = 0, helps = 0;
    button->onClick(&root, [&](ui::Event&) { ++plays; });
    help->onClick(&root, [&](ui::Event&) { ++helps; });

    // The label lies over the button's centre at (360, 650), so this also shows that a child in
    // front does not keep its parent from being clicked.
    EXPECT_EQ(driver->tap("m_playBtn").failure, "");
    EXPECT_EQ(plays, 1);

    // Spans y 750 to 950, which takes in the centre of the help button at 850 but leaves the play
    // button, 600 to 700, free.
    ui::Object* cover = add<ui::Object>(root, "m_cover", {0, 750, 720, 200}, 1);
    EXPECT_EQ(driver->tap("m_helpBtn").failure,
              "m_helpBtn would not get a touch at its centre (360, 850): 'm_cover' is in front of it");
    // The cover is out of the way now, so the button's own refusal of touches is what the next
    // message must report.
    cover->setVisible(false);
    help->setTouchable(false);
    EXPECT_EQ(driver->tap("m_helpBtn").failure,
              "m_helpBtn would not get a touch at its centre (360, 850): nothing there takes touches");
    // Neither of the two refused taps may have reached the handler.
    EXPECT_EQ(helps, 0);
    help->setTouchable(true);
    EXPECT_EQ(driver->tap("m_helpBtn").failure, "");
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(driver->tap("m_none").failure, "no visible 'm_none'");
}

TEST_F(DriverTest, TouchablesAreTheClickableObjectsThatATouchWouldReach) {
    start();
    ui::Root& root = addUi();
    ui::Object* play = add<ui::Object>(root, "m_playBtn", {200, 600, 320, 100});
    ui::Object* help = add<ui::Object>(root, "m_helpBtn", {200, 800, 320, 100});
    ui::Object* shop = add<ui::Object>(root, "m_shopBtn", {200, 1000, 320, 100});
    add<ui::Object>(root, "m_label", {200, 100, 320, 100});
    for (ui::Object* button : {play, help, shop})
        button->onClick(&root, [](ui::Event&) {});
    // Each of the other objects fails for one reason: the help button's centre is covered, the
    // shop button takes no touches, and the label and the cover have no click handler. Only the
    // play button is left.
    add<ui::Object>(root, "m_cover", {0, 750, 720, 200}, 1);
    shop->setTouchable(false);
    EXPECT_EQ(driver->touchables(), std::vector<ui::Object*>{play});
    EXPECT_EQ(Driver::centreOf(*play).x, 360);
    EXPECT_EQ(Driver::centreOf(*play).y, 650);
}

TEST_F(DriverTest, TheBackKeyReachesTheSceneWhileTheGameIsInFront) {
    start();
    engine::Scene& scene = blankScene();
    std::vector<engine::KeyCode> released;
    driver->engine().input().listen(
        &scene, engine::KeyHandlers{.released = [&](engine::KeyCode key) { released.push_back(key); }});
    EXPECT_EQ(driver->press(engine::KeyCode::Back).failure, "");
    EXPECT_EQ(released, std::vector<engine::KeyCode>{engine::KeyCode::Back});
    ASSERT_EQ(driver->background().failure, "");
    EXPECT_EQ(driver->press(engine::KeyCode::Back).failure, "the game is in the background");
    // Still one key: the press refused in the background was not delivered late or in part.
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(DriverTest, TapFailsWhereTheSceneHasNoUi) {
    start();
    // Blank on purpose, without addUi, so there is no UI root to search.
    blankScene();
    EXPECT_EQ(driver->tap("logo").failure, "Scene has no UI");
}

TEST_F(DriverTest, FingersMoveInDesignCoordinates) {
    // Half the design size, so that a point sent unconverted lands elsewhere.
    start({.size = {360, 640}});
    ui::Root& root = addUi();
    ui::Object* pad = add<ui::Object>(root, "m_pad", {0, 0, 720, 1280});
    std::vector<engine::Vec2> points;
    const auto record = [&](ui::Event& event) { points.push_back(event.point); };
    pad->onTouchBegin().add(&root, record);
    pad->onTouchMove().add(&root, record);
    pad->onTouchEnd().add(&root, record);

    // A window of 360 by 640 shows a design of 720 by 1280, so (100, 200) has to be sent as (50,
    // 100) and come back as (100, 200) in the event.
    EXPECT_EQ(driver->down(3, {100, 200}).failure, "");
    EXPECT_EQ(driver->down(3, {100, 200}).failure, "finger 3 is already down");
    EXPECT_EQ(driver->move(3, {300, 900}).failure, "");
    EXPECT_EQ(driver->up(3).failure, "");
    EXPECT_EQ(driver->up(3).failure, "finger 3 is not down");
    EXPECT_EQ(driver->move(4, {1, 1}).failure, "finger 4 is not down");

    // Lifting a finger takes no position, so the end event repeats the last move. The three
    // refused commands must add no point of their own.
    const std::vector<engine::Vec2> expected{{100, 200}, {300, 900}, {300, 900}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(points[index].x, expected[index].x, 0.01f);
        EXPECT_NEAR(points[index].y, expected[index].y, 0.01f);
    }
}

TEST_F(DriverTest, TreeShowsTheVisibleObjects) {
    start();
    ui::Root& root = addUi();
    ui::Component* card = add(root, "m_card", {48, 290, 624, 640});
    add<Caption>(*card, "m_title", {48, 30, 528, 64})->setText("Say \"hi\"");
    // Unnamed and without text: left out, and its child goes one level up.
    ui::Component* group = add(*card, "", {0, 100, 624, 400});
    add<ui::Object>(*group, "m_icon", {10, 10, 100.25f, 100});
    add<ui::Object>(*card, "m_hidden", {0, 0, 10, 10})->setVisible(false);

    // Positions add up through the parents: the title is at 48 + 48 and 290 + 30, the icon at 48 +
    // 0 + 10 and 290 + 100 + 10. The width of 100.25 is rounded to one decimal, and quotes inside
    // a text are escaped.
    EXPECT_EQ(driver->tree(), "Scene\n"
                              "m_card 48,290 624x640\n"
                              "  m_title 96,320 528x64 \"Say \\\"hi\\\"\"\n"
                              "  m_icon 58,400 100.3x100\n");
}

TEST_F(DriverTest, TheBackgroundIsLeftOutOfTheGameTime) {
    Driver& game = start();
    EXPECT_EQ(game.wait(1).failure, "");
    EXPECT_EQ(game.background().failure, "");
    EXPECT_EQ(game.background().failure, "the game is in the background already");
    EXPECT_EQ(game.wait(5).failure, "");
    EXPECT_EQ(game.down(0, {360, 640}).failure, "the game is in the background");
    EXPECT_EQ(game.foreground().failure, "");
    EXPECT_EQ(game.wait(1).failure, "");

    // Only the one second before and the one after the background count as game time, while the
    // clock also runs through the five between: 1 + 5 + 1 = 7.
    EXPECT_NEAR(game.gameTime(), 2, 1e-9);
    EXPECT_NEAR(game.clock().now(), 7, 1e-9);
    EXPECT_EQ(game.foreground().failure, "the game is not in the background");
}

TEST_F(DriverTest, TracesNotificationsSoundsAndJavaCalls) {
    std::vector<std::string> lines;
    Driver& game = start({.trace = [&](const std::string& line) { lines.push_back(line); }});
    // What the game itself says as it starts is not this test's.
    lines.clear();
    game.engine().notifications().post("coins_changed");
    game.engine().audio().playEffect("sound/coins.mp3");
    engine::callStaticMethod("com/velmora/game/FunctionLibrary", "doShake", 25);
    engine::callStaticMethod("com/velmora/game/OrvellaClientLibrary", "getLeaderboard", std::string("RankWeek"),
                             std::string("en"));
    EXPECT_EQ(game.background().failure, "");

    // A Java call is traced without the package of its class, with numbers bare and strings in
    // quotes. The last line comes from the game itself, which posts that notification when it is
    // sent to the background.
    EXPECT_EQ(lines, (std::vector<std::string>{"notification coins_changed", "sound sound/coins.mp3",
                                               "java FunctionLibrary.doShake(25)",
                                               "java OrvellaClientLibrary.getLeaderboard(\"RankWeek\", \"en\")",
                                               "notification show_pause_layer"}));
    // Tracing a sound does not replace playing it: the recording speaker has it too.
    EXPECT_EQ(game.speaker().effects.size(), 1u);
}

TEST_F(DriverTest, TheHostIsTheDesktopsStandInAnsweringAsTold) {
    Driver& game = start({.wallTime = 1'721'750'400});
    addUi();
    std::vector<std::string> answers;
    // Makes a callback that notes its own name. The name is copied into it because the callback
    // runs in later frames, after the call that made it has returned; the list is shared by
    // reference.
    const auto answering = [&](std::string name) {
        return [&answers, name](engine::Object*) { answers.push_back(name); };
    };
    const std::pair<desktop::VideoAnswer, const char*> videos[] = {
        {desktop::VideoAnswer::Watched, "rewarded"},
        {desktop::VideoAnswer::Cancelled, "cancelled"},
        {desktop::VideoAnswer::None, "timed out"},
    };
    for (const auto& [videoAnswer, expected] : videos) {
        game.java().setVideoAnswer(videoAnswer);
        FGUIAdMobHandler::getInstance()->showVideo(answering("rewarded"), answering("cancelled"), "relive",
                                                   answering("timed out"), nullptr);
        // Six seconds must be enough for the slowest case, the time-out. Comparing the whole list
        // also shows that no second callback ran.
        EXPECT_EQ(game.wait(6).failure, "");
        EXPECT_EQ(answers, std::vector<std::string>{expected});
        answers.clear();
    }

    std::string reply;
    // The reply comes during later frames, so the helper steps the game before its caller looks at
    // the text.
    const auto askBoard = [&] {
        OrvellaClientLibrary::getInstance()->getLeaderboard("RankWeek", "en",
                                                            [&](const char*, const char* text) { reply = text; });
        EXPECT_EQ(game.wait(0.1).failure, "");
    };
    askBoard();
    EXPECT_EQ(reply, "[]") << "no one has uploaded";
    game.java().setBoardReply(R"([{"_id":"x"}])");
    askBoard();
    EXPECT_EQ(reply, R"([{"_id":"x"}])");

    // Only the observer changes this flag, so its being false later proves that the notification
    // arrived, apart from what the library answers when asked.
    bool networkUp = true;
    game.engine().notifications().observe(FGUIAdMobHandler::getInstance(), "onNetworkAvailableChanged",
                                          [&](engine::Object*) { networkUp = false; });
    game.java().setNetworkAvailable(false);
    EXPECT_EQ(game.wait(0.1).failure, "");
    EXPECT_FALSE(networkUp);
    EXPECT_FALSE(FunctionLibrary::getInstance()->isNetworkConnect());
    EXPECT_EQ(FunctionLibrary::getInstance()->getDeviceModelDelayTime(), 0);
    EXPECT_FALSE(FunctionLibrary::getInstance()->isTimeZoneInUSA());

    // The world time is the virtual clock's, from a service that never leaves the process.
    std::string time;
    game.engine().http().get(FGUIAdMobHandler::getInstance(),
                             HostSettings::current().worldTimeHost + ActivityManager::worldTimePath,
                             [&](bool, const std::string& body) { time = body; });
    EXPECT_EQ(game.wait(0.1).failure, "");
    // The request goes out about 18.3 seconds into the run and the comparison comes at about 18.4,
    // within the same whole second, so both sides show the same time.
    EXPECT_EQ(time,
              R"({"timezone":"Etc/UTC","unixtime":)" + std::to_string(game.engine().devices().clock.wallTime()) + "}");
}

TEST_F(DriverTest, KeepsTheDataFolderToItself) {
    const std::filesystem::path folder = support::scratchPath("driver-data");
    // Clears what an interrupted earlier run may have left, so that the save file found below is
    // from this one.
    std::filesystem::remove_all(folder);
    start({.dataFolder = folder.string()});

    // Built directly, since the fixture's helper would expect the start to succeed and would
    // replace the first driver, which has to keep holding the folder.
    Driver second({.dataFolder = folder.string()});
    EXPECT_EQ(second.start().failure,
              "Another Velmora Music is already running on the data folder " + folder.string() + ".");
    // The holder is closed before its folder is examined and removed. A folder given by the caller
    // outlives the driver, save file included, so the test removes it itself.
    driver.reset();
    EXPECT_TRUE(std::filesystem::exists(folder / "save.db"));
    std::filesystem::remove_all(folder);
}

TEST_F(DriverTest, RemovesItsTemporaryDataFolder) {
    // Kept as a copy of the path, because it is still needed after the driver is gone.
    const std::filesystem::path folder = start().dataFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    driver.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
