/*
 * Drives two full-window overlays, a cover that swallows touches and a toast with the offline
 * message, through a running engine whose clock moves only when a test steps it. The fixture
 * writes resources, starts the engine, then builds a scene and a UI root; each test adds overlays
 * to that root and checks layout, timing and lifetime. Times passed to stepUntil are measured on
 * one shared clock, so they only make sense in rising order within a test. Several tests hold just
 * a weak reference, so that the root is the overlay's owner and its removal can be seen as expiry.
 */
#include "EngineFixture.h"
#include "SourceText.h"

#include "game/data/CStrinCfg.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/home/FGUITouchLayer.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Tween.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::WeakRef;

// Written into the string table under Event_network and later compared with the toast's title, so
// a toast with a fixed text of its own would fail.
constexpr char localised[] = "Offline: check your connection";

using support::matches;
using support::readSource;

/// A running scene with a UI root, the real package "Common" with stand-ins for its pictures, and a string table.
class OverlaysTest : public support::EngineFixture {
protected:
    // Resources are written before the engine starts, and the design size is set before the scene
    // and root exist, so both are in place for whatever reads them at creation.
    explicit OverlaysTest(engine::Size design = {720, 1280}) {
        writeCommonPackage();
        writeResource(CStrinCfg::m_strFile,
                      std::string("<string><item key=\"Event_network\" value=\"") + localised + "\"/></string>");
        startEngine();
        engine::Engine::instance().setDesignResolution(design);
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        root = ui::Root::create(*scene);
    }

    /// The package as the game ships it; each picture it names is a test picture of 2 x 2 pixels.
    void writeCommonPackage() {
        const std::string package = readSource("content/ui/Common.xml");
        // A fatal assertion returns from this helper only; the constructor that called it carries
        // on.
        ASSERT_FALSE(package.empty());
        writeResource("UI/Common.xml", package);
        // Collects the pictures named by src or url attributes. The backslash before the last
        // quote is needed: a closing bracket directly followed by a quote would end the raw string
        // there.
        for (const std::string& picture : matches(package, R"((?:src|url)="([^"]+\.png)\")"))
            writeResource(picture, "2x2");
    }

    /// Steps at 60 frames a second until `seconds` have passed since the test began stepping.
    void stepUntil(double seconds) {
        // The target is absolute, so going from 4.5 to 5 runs 30 frames, and a time already passed
        // runs none. The small tolerance absorbs rounding in the sum of sixtieths, which could
        // otherwise add a frame.
        while (elapsed + 1e-9 < seconds) {
            step(1.0 / 60);
            elapsed += 1.0 / 60;
        }
    }

    // Presses and lifts one finger at the same point without stepping a frame between the two.
    void tap(engine::Vec2 point) {
        engine::Engine::instance().touchDown(1, point);
        engine::Engine::instance().touchUp(1, point);
    }

    // The returned reference keeps the toast alive. Tests of its self-removal take only a weak
    // reference from the temporary, which leaves the root as owner once the statement ends. Its
    // order of 10000 is above the 9999 used for the covers.
    Ref<FGUINetWorkLayer> showToast(const std::string& name = "NetWorkTouchLayer") {
        auto toast = FGUINetWorkLayer::create();
        toast->setName(name);
        root->addChild(toast, 10000);
        return toast;
    }

    Ref<engine::Scene> scene;
    Ref<ui::Root> root;
    // Advanced by stepUntil alone; a test that calls step directly leaves it unchanged.
    double elapsed = 0;
};

// The two arguments of FGUITouchLayer::create: isLoad gives the layer its spinner, isCountDown its
// five-second time-out. The four combinations must work independently.
struct Kind {
    bool isLoad;
    bool isCountDown;
};

class TouchLayerKinds : public OverlaysTest, public testing::WithParamInterface<Kind> {};

TEST_P(TouchLayerKinds, CoversTheWindowAndTimesOutOnlyWithItsCountdown) {
    const Kind kind = GetParam();
    int calls = 0;
    auto layer = FGUITouchLayer::create(kind.isLoad, kind.isCountDown);
    // The lambda refers to the layer by reference. A strong reference copied into it would make
    // the layer own itself through its callback and never be freed.
    layer->setTimeOutCallBack([&](FGUITouchLayer* timedOut) {
        EXPECT_EQ(timedOut, layer.get());
        ++calls;
    });
    root->addChild(layer, 9999);
    EXPECT_EQ(layer->getSize(), (engine::Size{720, 1280}));
    EXPECT_EQ(layer->optionalChild("loader") != nullptr, kind.isLoad);

    stepUntil(4.9);
    EXPECT_EQ(calls, 0);
    // Running far past the limit shows both that the countdown fires once instead of repeating,
    // and that a layer without one stays silent.
    stepUntil(600);
    EXPECT_EQ(calls, kind.isCountDown ? 1 : 0);
    EXPECT_EQ(layer->getParent(), root.get()) << "the owner removes it, never the layer itself";
}

INSTANTIATE_TEST_SUITE_P(AllFour, TouchLayerKinds,
                         testing::Values(Kind{false, false}, Kind{true, true}, Kind{false, true}, Kind{true, false}));

class TouchLayerFrames : public OverlaysTest, public testing::WithParamInterface<std::pair<double, int>> {};

// The expected frame is the smallest whole number of frames whose total reaches 5 seconds. With
// 0.3-second frames, 16 give 4.8 and 17 give 5.1, hence 17; a single 6-second frame is enough by
// itself.
TEST_P(TouchLayerFrames, TimesOutOnTheFirstFrameAtWhichFiveSecondsHavePassed) {
    const auto [frame, expectedFrame] = GetParam();
    int calledAt = 0, calls = 0, frames = 0;
    auto layer = FGUITouchLayer::create(true, true);
    layer->setTimeOutCallBack([&](FGUITouchLayer*) {
        calledAt = frames;
        ++calls;
    });
    root->addChild(layer, 9999);
    // The 200 extra frames would expose a second call. The counter rises before the step, so the
    // callback records the number of the frame in progress, counted from 1.
    while (frames < expectedFrame + 200) {
        ++frames;
        step(frame);
    }
    EXPECT_EQ(calledAt, expectedFrame);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TouchLayerFrames,
                         testing::Values(std::pair{1.0 / 60, 300}, std::pair{1.0 / 30, 150}, std::pair{0.1, 50},
                                         std::pair{0.3, 17}, std::pair{6.0, 1}));

TEST_F(OverlaysTest, SpinnerTurnsAnticlockwiseOnceASecondUntilTheLayerLeaves) {
    auto layer = FGUITouchLayer::create(true, false);
    root->addChild(layer, 9999);
    auto* spinner = layer->child<ui::Object>("loader");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getIcon(), "bg/load_zhuan.png");
    // The box gives the top left corner: 320 + 40 and 600 + 40 put the spinner's middle at 360,
    // 640, the centre of the window.
    EXPECT_EQ(spinner->getBox(), (engine::Rect{320, 600, 80, 80}));
    EXPECT_TRUE(spinner->isPivotAsAnchor());

    // Three whole turns and a quarter anticlockwise is 90 degrees back from 360, so 270; at 3.5
    // seconds half a turn leaves 180. The tolerance of 7 allows for one frame's difference.
    stepUntil(3.25);
    EXPECT_NEAR(spinner->getRotation(), 270, 7); // a frame turns it 6 degrees
    stepUntil(3.5);
    EXPECT_NEAR(spinner->getRotation(), 180, 7);
    layer->removeFromParent();
    // The test still holds the layer, so the spinner pointer is valid here and the tween must have
    // ended through the removal, not through destruction.
    EXPECT_FALSE(ui::Tween::isTweening(spinner));
}

TEST_F(OverlaysTest, TouchesNeverReachWhatLiesBehindTheCover) {
    int behind = 0;
    ASSERT_NE(ui::Package::addPackage("UI/Common"), nullptr);
    const Ref<ui::Object> button = ui::Package::createObject("Common", "primaryButton");
    // The box is centred on 360, 640, the point tapped throughout. One tap counts twice, once for
    // the touch beginning and once for the click.
    button->setBox({180, 596, 360, 88});
    button->onTouchBegin().add(nullptr, [&](ui::Event&) { ++behind; });
    button->onClick(nullptr, [&](ui::Event&) { ++behind; });
    root->addChild(button);
    tap({360, 640});
    ASSERT_EQ(behind, 2) << "the button takes touches while nothing covers it";

    for (const Kind kind : {Kind{false, false}, Kind{true, true}}) {
        auto layer = FGUITouchLayer::create(kind.isLoad, kind.isCountDown);
        root->addChild(layer, 9999);
        tap({360, 640});        // on the spinner, when there is one
        // Adds to the current time, since the loop runs twice on the same clock. No callback is
        // set, so the time-out is also exercised without one.
        stepUntil(elapsed + 6); // after the time-out too
        tap({360, 640});
        layer->removeFromParent();
    }
    EXPECT_EQ(behind, 2);
    tap({360, 640});
    EXPECT_EQ(behind, 4);
}

TEST_F(OverlaysTest, BlockerRemovedBeforeItsTimeOutNeverCallsBack) {
    int calls = 0;
    // The two layers cover both kinds of ownership: this one survives its removal because the test
    // holds it, while the other belongs to the root alone after the inner block and is destroyed.
    auto held = FGUITouchLayer::create(true, true);
    WeakRef<FGUITouchLayer> dropped;
    {
        auto layer = FGUITouchLayer::create(true, true);
        dropped = layer.get();
        for (FGUITouchLayer* each : {held.get(), layer.get()}) {
            each->setTimeOutCallBack([&](FGUITouchLayer*) { ++calls; });
            root->addChild(Ref<ui::Object>(each), 9999);
        }
    }
    stepUntil(4.5);
    held->removeFromParent();
    dropped.get()->removeFromParent();
    stepUntil(5);
    EXPECT_TRUE(dropped.expired());
    stepUntil(20);
    EXPECT_EQ(calls, 0);
    // Releasing the last reference long after the removal must not set off the callback either.
    held.reset();
    stepUntil(25);
    EXPECT_EQ(calls, 0);
}

TEST_F(OverlaysTest, ToastShowsTheMessageSlidesInAndOutAndRemovesItself) {
    WeakRef<FGUINetWorkLayer> toast = showToast().get();
    auto* view = toast.get()->child<ui::Component>("networkHint");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->child<ui::Object>("title")->getText(), localised);
    EXPECT_EQ(toast.get()->getSize(), (engine::Size{720, 96}));
    EXPECT_EQ(view->getSize(), (engine::Size{720, 96}));

    // The checks follow the toast's life: still sliding in at 0.05 seconds, at rest at 1.0,
    // sliding out but still attached at 1.6, and removed and freed by 1.9.
    stepUntil(0.05);
    EXPECT_LT(view->getY(), 0) << "slides down from above the top";
    EXPECT_LT(view->getAlpha(), 1);
    stepUntil(1.0);
    EXPECT_EQ(view->getY(), 0);
    EXPECT_EQ(view->getAlpha(), 1);
    stepUntil(1.6);
    EXPECT_LT(view->getY(), 0) << "slides back up";
    EXPECT_EQ(root->getChildByName("NetWorkTouchLayer"), toast.get());
    stepUntil(1.9);
    EXPECT_EQ(root->getChildByName("NetWorkTouchLayer"), nullptr);
    EXPECT_TRUE(toast.expired());
}

TEST_F(OverlaysTest, EachToastLeavesAfterItsOwnOut) {
    // Two at once: each keeps its own time.
    WeakRef<FGUINetWorkLayer> first = showToast("first").get();
    stepUntil(1.0);
    WeakRef<FGUINetWorkLayer> second = showToast("second").get();
    stepUntil(1.9);
    EXPECT_TRUE(first.expired());
    ASSERT_FALSE(second.expired());
    EXPECT_EQ(second.get()->getParent(), root.get());
    // The second toast was shown at 1.0, so 2.9 is the same 1.9 seconds into its life at which the
    // first was gone.
    stepUntil(2.9);
    EXPECT_TRUE(second.expired());

    // A screen replaces the one on show with a new one of the same name.
    WeakRef<FGUINetWorkLayer> replaced = showToast().get();
    stepUntil(3.5);
    root->getChildByName("NetWorkTouchLayer")->removeFromParent();
    // Shown at 3.5, while the replaced toast, shown at 2.9, would have left by 4.8. Finding this
    // one at 5.2 proves that the old toast's ending does not take away its namesake; by 5.4 its
    // own 1.9 seconds are over.
    WeakRef<FGUINetWorkLayer> replacement = showToast().get();
    stepUntil(3.6);
    EXPECT_TRUE(replaced.expired());
    stepUntil(5.2);
    EXPECT_EQ(root->getChildByName("NetWorkTouchLayer"), replacement.get());
    stepUntil(5.4);
    EXPECT_TRUE(replacement.expired());
    EXPECT_TRUE(root->getChildren().empty());
}

TEST_F(OverlaysTest, EveryItemOfTheSharedLookBuildsAndEachPictureHasASource) {
    ASSERT_NE(ui::Package::addPackage("UI/Common"), nullptr);
    const std::string package = readSource("content/ui/Common.xml");
    for (const std::string& item : matches(package, R"(<component name="([^"]+)\")"))
        EXPECT_NE(ui::Package::createObject("Common", item), nullptr) << item;

    // A picture is an SVG of its own, or one of a sheet's pictures in its folder.
    for (const std::string& picture : matches(package, R"((?:src|url)="([^"]+)\.png\")")) {
        // The pattern leaves out the extension, so bg/load_zhuan.png would be sought as
        // content/art/bg/load_zhuan.svg, and failing that as the id load_zhuan in a sheet in
        // content/art/bg.
        const std::filesystem::path source = std::filesystem::path(VELMORA_SOURCE_DIR) / "content/art" / picture;
        bool found = std::filesystem::exists(source.string() + ".svg");
        // With an error code, a folder that does not exist gives an empty loop instead of an
        // exception, and the picture is then reported by name below.
        std::error_code noFolder;
        for (const auto& sheet : std::filesystem::directory_iterator(source.parent_path(), noFolder))
            if (sheet.path().string().ends_with(".sheet.svg"))
                found |= readSource(std::filesystem::relative(sheet.path(), VELMORA_SOURCE_DIR).string())
                             .find("id=\"" + source.filename().string() + "\"") != std::string::npos;
        EXPECT_TRUE(found) << picture;
    }
}

class WideOverlaysTest : public OverlaysTest {
protected:
    // Same height as the default but wider, so a width fixed at 720 would show.
    WideOverlaysTest() : OverlaysTest({960, 1280}) {}
};

TEST_F(WideOverlaysTest, BothSpanTheWholeWindow) {
    auto toast = showToast();
    EXPECT_EQ(toast->getSize(), (engine::Size{960, 96}));
    EXPECT_EQ(toast->child<ui::Object>("networkHint.face")->getWidth(), 960);
    auto layer = FGUITouchLayer::create(true, false);
    EXPECT_EQ(layer->getSize(), (engine::Size{960, 1280}));
    // The spinner's position is that of its pivot, so it reads as the window's middle, not a
    // corner.
    EXPECT_EQ(layer->child<ui::Object>("loader")->getXY(), (engine::Vec2{480, 640}));
}

} // namespace
