/*
 * Plays small JSON skeletons on the engine and checks them by the quads that reach the recording
 * display, the events that listeners hear and the lines that are logged. A test builds its JSON,
 * often from `skeleton` and `slide`, and `add` stores it, loads it and puts the figure into the
 * running scene. `stepFrames` then moves the clock on, and `drawn` or `corner` draws again and
 * reads the pose, measured from the figure's own position. An expected log line is announced
 * before the call that causes it.
 */
#include "EngineFixture.h"

#include "engine/Skeleton.h"

#include <cmath>

namespace {

using engine::Ref;
using engine::Skeleton;
using engine::Vec2;

/// A 20 x 10 box hanging by its top-left corner from bone "arm", which sits 10 to the right of "root".
std::string skeleton(const std::string& animations, const std::string& armKeys = "") {
    // `armKeys` lands inside the arm's object right after its x, so it must begin with a comma.
    // `animations` lands between the braces of "animations", so it is one or more named entries
    // with commas between them and none at the end.
    return R"({
        "pictures": {"box": "parts/box.png", "dot": "parts/dot.png"},
        "bones": [
            {"name": "root"},
            {"name": "arm", "parent": "root", "x": 10)" +
           armKeys + R"(}
        ],
        "slots": [{"bone": "arm", "picture": "box", "pivot": [0, 0]}],
        "animations": {)" +
           animations + "}}";
}

/// Moves the arm's `property` from 0 to 100 over a second, easing as told.
std::string slide(const std::string& property, const std::string& easing = "linear", const std::string& more = "") {
    // `more` goes into the animation's object after its tracks, so it too must begin with a comma.
    // The easing sits on the first key and shapes the stretch from there to the second.
    return R"("slide": {"duration": 1, "tracks": [{"bone": "arm", "property": ")" + property +
           R"(", "keys": [[0, 0, ")" + easing + R"("], [1, 100]]}])" + more + "}";
}

class SkeletonTest : public support::EngineFixture {
protected:
    SkeletonTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        // The text in the file is the picture's size: the box comes back as a quad 20 wide and 10
        // tall.
        writeResource("parts/box.png", "20x10");
        writeResource("parts/dot.png", "4x4");
    }

    // The file is written before `create` looks it up by name. A second call with the same name
    // overwrites it, and the tests that loop over cases rely on the new contents being the ones
    // loaded.
    Ref<Skeleton> add(const std::string& json, const std::string& name = "figure.json") {
        writeResource(name, json);
        Ref<Skeleton> figure = Skeleton::create(name);
        figure->setPosition(origin);
        scene->addChild(figure);
        return figure;
    }

    // Draws first, then hands out the display's own list rather than a copy, so what it refers to
    // is replaced by the next draw. After a call, `display.quads` may be read directly for the
    // same picture.
    const std::vector<engine::Quad>& drawn() {
        engine::Engine::instance().draw();
        return display.quads;
    }

    /// Where the first quad's top-left corner is, from the skeleton's origin.
    Vec2 corner() {
        const auto& quads = drawn();
        if (quads.empty()) {
            // An ASSERT would return without a value, which a function returning Vec2 cannot do,
            // so the failure is recorded and the test carries on with a zero corner.
            ADD_FAILURE() << "Nothing was drawn";
            return {};
        }
        // A placement maps the unit square onto the screen, with (0, 0) the picture's top-left
        // corner. An arm at rest lands at (310, 500), which gives (10, 0) here.
        return quads.front().placement.apply({0, 0}) - origin;
    }

    Ref<engine::Scene> scene;
    Vec2 origin{300, 500};
};

// Fifteen frames of a sixtieth make t = 0.25. "in" gives t² = 0.0625, "out" 1 - 0.75² = 0.4375 and
// "inOut" 2t² = 0.125, each times 100; "step" keeps the first key's value until the next key. At
// speed 2 the same frames reach t = 0.5, hence 50.
TEST_F(SkeletonTest, KeysInterpolateAlongTheirEasing) {
    struct Case {
        const char* easing;
        float speed;
        float expected;
    };
    // At a quarter of a second.
    const Case cases[] = {
        {"linear", 1, 25}, {"in", 1, 6.25f}, {"out", 1, 43.75f}, {"inOut", 1, 12.5f}, {"step", 1, 0}, {"linear", 2, 50},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.easing) + " at speed " + std::to_string(each.speed));
        const Ref<Skeleton> figure = add(skeleton(slide("y", each.easing)));
        figure->setSpeed(each.speed);
        figure->play("slide");
        // Only y has keys, so x keeps the setup value of 10 throughout.
        EXPECT_EQ(corner(), (Vec2{10, 0}));
        stepFrames(15);
        const Vec2 at = corner();
        EXPECT_NEAR(at.x, 10, 1e-3);
        EXPECT_NEAR(at.y, each.expected, 0.05);
        // Left in the scene, this figure would still draw, and `corner` could read its quad
        // instead of the next case's.
        figure->removeFromParent();
    }
}

TEST_F(SkeletonTest, SlotDrawsItsPictureAtHalfTime) {
    const Ref<Skeleton> figure = add(skeleton(slide("x")));
    figure->play("slide");
    stepFrames(30);
    ASSERT_EQ(drawn().size(), 1u);
    const engine::Quad& quad = display.quads.front();
    EXPECT_EQ(quad.texture, engine::Engine::instance().textures().get("parts/box.png")->texture.get());
    // The key's 50 replaces the arm's setup x of 10; added together they would give 60.
    EXPECT_NEAR(quad.placement.tx, origin.x + 50, 0.05);
    EXPECT_NEAR(quad.placement.ty, origin.y, 1e-3);
    EXPECT_NEAR(quad.placement.a, 20, 1e-3);
    EXPECT_NEAR(quad.placement.d, 10, 1e-3);
}

TEST_F(SkeletonTest, ParentBonesCarryTheirChildren) {
    const Ref<Skeleton> figure = add(R"({
        "pictures": {"box": "parts/box.png"},
        "bones": [
            {"name": "arm", "x": 50, "scaleX": 2, "alpha": 0.5},
            {"name": "hand", "parent": "arm", "x": 20}
        ],
        "slots": [{"bone": "hand", "picture": "box", "pivot": [0.5, 1]}],
        "animations": {"swing": {"duration": 1, "tracks": [
            {"bone": "arm", "property": "rotation", "keys": [[0, 0], [1, 90]]}
        ]}}
    })");
    figure->play("swing");
    stepFrames(30);
    ASSERT_EQ(drawn().size(), 1u);
    const engine::Quad& quad = display.quads.front();
    // The arm is turned 45 degrees and stretched twice along its length, so the hand is 40 out along it.
    const float out = 40 * std::sqrt(0.5f);
    // The pivot is the middle of the bottom edge, so mapping that same point of the unit square
    // gives the place of the hand itself.
    const Vec2 hand = quad.placement.apply({0.5f, 1}) - origin;
    // The arm's scale turns the hand's offset of 20 into 40, and at 45 degrees that is about 28.28
    // each way, so the hand is near (78.28, 28.28).
    EXPECT_NEAR(hand.x, 50 + out, 0.05);
    EXPECT_NEAR(hand.y, out, 0.05);
    // The hand sets no alpha, so the half comes down from the arm.
    EXPECT_NEAR(quad.tint.alpha, 0.5, 1e-6);
}

TEST_F(SkeletonTest, LoopWrapsAndHearsItsEventsEveryCycle) {
    const Ref<Skeleton> figure =
        add(skeleton(R"("bob": {"duration": 1, "loop": true, "events": [[0.5, "half"]], "tracks": [
                {"bone": "arm", "property": "y", "keys": [[0, 0], [1, 100]]}]})"));
    std::vector<double> heard;
    int completions = 0;
    figure->onEvent([&](const std::string& name) {
        EXPECT_EQ(name, "half");
        heard.push_back(clock.now());
    });
    figure->onComplete([&](const std::string&) { ++completions; });
    figure->play("bob");
    // 135 frames are 2.25 seconds: two whole cycles and a quarter of the third, so y is back at 25
    // and the event due at 2.5 has not come yet.
    stepFrames(135);
    EXPECT_TRUE(figure->isPlaying());
    EXPECT_NEAR(corner().y, 25, 0.1);
    ASSERT_EQ(heard.size(), 2u);
    // An event is heard on a frame, not between frames, so its time may be off by up to one frame.
    EXPECT_NEAR(heard[0], 0.5, 1.0 / 60);
    EXPECT_NEAR(heard[1], 1.5, 1.0 / 60);
    // Wrapping round is not completing: a looping animation never reports completion here.
    EXPECT_EQ(completions, 0);

    // The file's loop may be turned off.
    figure->play("bob", false);
    // A second and a half runs past the one-second duration, enough to end the single pass.
    stepFrames(90);
    EXPECT_FALSE(figure->isPlaying());
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonTest, EventsAndCompletionFireOnceAtTheirTime) {
    const Ref<Skeleton> figure =
        add(skeleton(slide("x", "linear", R"(, "events": [[1, "end"], [0, "start"], [0.5, "half"]])")));
    std::vector<std::pair<std::string, double>> heard;
    // Both listeners write to one list, so the order between events and completion is checked as
    // well. The file lists "end" first, yet events must arrive by time, and the event at the very
    // end comes before the completion.
    figure->onEvent([&](const std::string& name) { heard.emplace_back(name, clock.now()); });
    figure->onComplete([&](const std::string& name) { heard.emplace_back("complete " + name, clock.now()); });
    figure->play("slide");
    // Twice the duration, so anything that fired a second time would show up in the count.
    stepFrames(120);

    // Stops the test on a wrong count, since the loop below indexes `expected` by the length of
    // `heard`.
    ASSERT_EQ(heard.size(), 4u);
    const std::pair<const char*, double> expected[] = {{"start", 0}, {"half", 0.5}, {"end", 1}, {"complete slide", 1}};
    for (size_t index = 0; index < heard.size(); ++index) {
        EXPECT_EQ(heard[index].first, expected[index].first);
        EXPECT_NEAR(heard[index].second, expected[index].second, 1.0 / 60 + 1e-6);
    }
    EXPECT_FALSE(figure->isPlaying());
    // The last pose holds: a key's value takes the place of the setup value.
    EXPECT_NEAR(corner().x, 100, 1e-3);
}

TEST_F(SkeletonTest, ListenersMayPlayOrStop) {
    const Ref<Skeleton> figure = add(skeleton(slide("x", "linear", R"(, "events": [[0.2, "stop"], [0.2, "late"]])") +
                                              R"(, "rest": {"duration": 1, "loop": true})"));
    std::vector<std::string> heard;
    figure->onEvent([&](const std::string& name) {
        heard.push_back(name);
        if (name == "stop")
            figure->stop();
    });
    figure->onComplete([&](const std::string&) { figure->play("rest"); });
    figure->play("slide");
    stepFrames(30);
    // "late" is due at the same moment as "stop", but stopping inside the listener drops the
    // events still waiting.
    EXPECT_EQ(heard, std::vector<std::string>{"stop"});
    // Had the stopped animation completed, the listener would have started "rest" and this would
    // be true.
    EXPECT_FALSE(figure->isPlaying());

    // An empty function takes the listener away; otherwise "stop" would end this second run too.
    figure->onEvent({});
    figure->play("slide");
    // "slide" ends after 60 frames and its completion starts "rest" from within the callback; the
    // other 30 frames show that the new animation keeps running.
    stepFrames(90);
    EXPECT_TRUE(figure->isPlaying());
    EXPECT_EQ(figure->getAnimation(), "rest");
    // Bones that "rest" leaves alone are back in their setup pose.
    EXPECT_EQ(corner(), (Vec2{10, 0}));
}

TEST_F(SkeletonTest, SlotsDrawInTheirOrderWithTheirBlend) {
    const Ref<Skeleton> figure = add(R"({
        "pictures": {"box": "parts/box.png", "dot": "parts/dot.png"},
        "bones": [{"name": "root"}],
        "slots": [
            {"bone": "root", "picture": "dot", "order": 2, "blend": "add"},
            {"bone": "root", "picture": "box", "order": 1}
        ]
    })");
    // The file has no "animations" at all, which is allowed and logs nothing.
    EXPECT_TRUE(figure->animationNames().empty());
    ASSERT_EQ(drawn().size(), 2u);
    // The widths tell the pictures apart: the box is 20 wide and the dot 4. The box comes first by
    // its lower order, although the file lists it second.
    EXPECT_EQ(display.quads[0].placement.a, 20);
    EXPECT_EQ(display.quads[0].blend, engine::Blend::Normal);
    EXPECT_EQ(display.quads[1].placement.a, 4);
    EXPECT_EQ(display.quads[1].blend, engine::Blend::Add);
    // Centred on the bone by default.
    EXPECT_EQ(display.quads[1].placement.apply({0.5f, 0.5f}), origin);
}

TEST_F(SkeletonTest, UnknownAnimationIsLoggedAndChangesNothing) {
    const Ref<Skeleton> figure = add(skeleton(slide("x") + R"(, "bob": {"duration": 2})"));
    // Names keep the order of the file; sorted, "bob" would come first.
    EXPECT_EQ(figure->animationNames(), (std::vector<std::string>{"slide", "bob"}));
    expectLog("Unknown animation dance in skeleton figure.json");
    figure->play("dance");
    EXPECT_FALSE(figure->isPlaying());
    // The figure still draws its slot in the setup pose.
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(SkeletonTest, DamagedOrMissingFileIsLoggedOnceAndShowsNothing) {
    struct Case {
        const char* what;
        std::string contents;
        std::string log;
    };
    const std::string bones = R"("bones": [{"name": "root"}])";
    // Empty contents mean that no file is written at all. In the unknown parent case "body" does
    // exist, but after "arm": a parent must be listed before its children.
    const Case cases[] = {
        {"missing", "", "Missing skeleton broken.json"},
        {"not JSON", "{\"bones\": [", "Damaged skeleton broken.json"},
        {"not an object", "[]", "Damaged skeleton broken.json"},
        {"no bones", "{}", "broken.json: bones should be a list"},
        {"an unknown parent", R"({"bones": [{"name": "arm", "parent": "body"}, {"name": "body"}]})",
         "broken.json: bone arm has an unknown parent body"},
        {"two bones of a name", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "broken.json: there are two bones"},
        {"a text for a number", R"({"bones": [{"name": "a", "x": "ten"}]})", "broken.json: bones[0].x should be"},
        {"a slot on no bone", "{" + bones + R"(, "slots": [{"bone": "arm", "picture": "p"}]})",
         "broken.json: slots[0] is on an unknown bone arm"},
        {"a slot with no picture", "{" + bones + R"(, "slots": [{"bone": "root", "picture": "p"}]})",
         "broken.json: slots[0] shows an unknown picture p"},
        {"no duration", "{" + bones + R"(, "animations": {"a": {}}})", "broken.json: animations.a.duration"},
        {"an unknown property",
         "{" + bones + R"(, "animations": {"a": {"duration": 1, "tracks": [{"bone": "root", "property": "z",
            "keys": [[0, 1]]}]}}})",
         "broken.json: animations.a.tracks[0].property"},
        {"keys out of order",
         "{" + bones + R"(, "animations": {"a": {"duration": 1, "tracks": [{"bone": "root", "property": "x",
            "keys": [[0.5, 1], [0.2, 3]]}]}}})",
         "broken.json: animations.a.tracks[0].keys[1] comes before"},
        {"an unknown easing",
         "{" + bones + R"(, "animations": {"a": {"duration": 1, "tracks": [{"bone": "root", "property": "x",
            "keys": [[0, 1, "bounce"]]}]}}})",
         "broken.json: animations.a.tracks[0].keys[0] should ease"},
        {"an event without a name", "{" + bones + R"(, "animations": {"a": {"duration": 1, "events": [[0.5]]}}})",
         "broken.json: animations.a.events[0]"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The previous case may have left its file behind, and the missing case needs it gone.
        std::filesystem::remove(folder / "resources" / "broken.json");
        expectLog(each.log);
        // The missing case skips `add`, which would write an empty file. `create` still returns a
        // figure when the file is bad, so the calls below have something to act on.
        const Ref<Skeleton> figure =
            each.contents.empty() ? Skeleton::create("broken.json") : add(each.contents, "broken.json");
        scene->addChild(figure);
        // What it would have played is not logged again.
        figure->play("a");
        stepFrames(2);
        EXPECT_FALSE(figure->isPlaying());
        EXPECT_TRUE(figure->animationNames().empty());
        EXPECT_TRUE(drawn().empty());
        figure->removeFromParent();
    }
}

TEST_F(SkeletonTest, UnknownKeyIsLoggedAndTheRestApplies) {
    // Bones count from zero, so bones[1] is the arm. The line is logged while loading, so it is
    // announced before `add`.
    expectLog("Unknown key bones[1].rotaton in skeleton figure.json");
    const Ref<Skeleton> figure = add(skeleton(slide("x"), R"(, "rotaton": 90)"));
    // Nothing is playing, so this is the setup pose: the arm's x of 10 was read despite the
    // unknown key beside it.
    EXPECT_EQ(corner(), (Vec2{10, 0}));
}

} // namespace
