/*
 * Writes small effect files, lets a ParticleSystem play them frame by frame and checks its
 * particles by count or by the quads they draw. Keys go through plist into a file, add turns that
 * file into a system at the emitter in the running scene, stepFrames moves time, and drawn draws
 * afresh. A frame is 1/60 s, so 60 frames are one second of an effect. The loops take each system
 * out of the scene again, since drawn shows whatever is still in it.
 */
#include "EngineFixture.h"

#include "engine/ParticleSystem.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

using engine::ParticleSystem;
using engine::Ref;
using engine::Vec2;

using Keys = std::vector<std::pair<std::string, std::string>>;

// Appends the second list without removing duplicates, so its keys come later in the file and win:
// oneParticle with a life of 2 added lives 2 s, not 10. A braced list cannot be an operand, hence
// Keys{...} at the calls.
Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// A property list of these keys, where a later key overrides an earlier one. A value that reads as a number is a
/// <real>, any other a <string>.
std::string plist(const Keys& keys) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : keys) {
        char* end = nullptr;
        std::strtod(value.c_str(), &end);
        // strtod leaves end at the first character it did not read, so "0.5" is a number and
        // "#FFFFFF" is not. An empty text would also leave end at the closing zero, so it is ruled
        // out first.
        const bool number = !value.empty() && *end == '\0';
        text += "<key>" + key + "</key>" + (number ? "<real>" + value + "</real>" : "<string>" + value + "</string>") +
                "\n";
    }
    return text + "</dict></plist>\n";
}

/// One particle at once that lives long, for watching it move.
const Keys oneParticle{{"rate", "0"}, {"total", "1"}, {"life", "10"}};

// A quad's placement maps the unit square onto the display, so (0.5, 0.5) lands on its middle.
Vec2 centre(const engine::Quad& quad) {
    return quad.placement.apply({0.5f, 0.5f});
}

class ParticleSystemTest : public support::EngineFixture {
protected:
    ParticleSystemTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
    }

    /// A system of these keys in the scene, its emitter at `emitter`.
    /// Each effect in a file of its own, since the engine reads a file once.
    Ref<ParticleSystem> add(const Keys& keys) {
        // The first file is effect.plist, a name that some tests rely on. added has already grown
        // when the other branch reads it, so the second file is effect-2.plist.
        const std::string name = added++ == 0 ? "effect.plist" : "effect-" + std::to_string(added) + ".plist";
        writeResource(name, plist(keys));
        Ref<ParticleSystem> system = ParticleSystem::create(name);
        system->setPosition(emitter);
        scene->addChild(system);
        return system;
    }

    int added = 0;

    // Returns the display's own list, so after one call a test may go on reading display.quads for
    // the same frame.
    const std::vector<engine::Quad>& drawn() {
        engine::Engine::instance().draw();
        return display.quads;
    }

    Ref<engine::Scene> scene;
    Vec2 emitter{100, 200};
};

TEST_F(ParticleSystemTest, FiniteSystemEmitsWhatItsFileSays) {
    struct Case {
        const char* what;
        Keys keys;
        int expected;
    };
    // The counts follow from the limits: 10 a second for 1 s gives 10, a total of 7 stops a rate
    // of 20 after about 0.35 s, and a capacity of 5 leaves room for 5 of 100. The 120 frames last
    // 2 s and the particles live 5 s, so none has died when they are counted.
    const Case cases[] = {
        {"a rate over a duration", {{"rate", "10"}, {"duration", "1"}, {"life", "5"}}, 10},
        {"a total", {{"rate", "20"}, {"total", "7"}, {"life", "5"}}, 7},
        {"all at once", {{"rate", "0"}, {"total", "12"}, {"life", "5"}}, 12},
        {"no more than fit", {{"capacity", "5"}, {"rate", "100"}, {"duration", "1"}, {"life", "5"}}, 5},
        {"no more than fit at once", {{"capacity", "10"}, {"rate", "0"}, {"total", "2000000000"}, {"life", "5"}}, 10},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Ref<ParticleSystem> system = add(each.keys);
        EXPECT_TRUE(system->isActive());
        stepFrames(120);
        // Activity is about emission: the system is done although its particles are still alive
        // and drawn.
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->getParticleCount(), each.expected);
        EXPECT_EQ(drawn().size(), static_cast<size_t>(each.expected));
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetime) {
    // Lives range from 0.3 to 0.7 s. All are alive after 15 frames (0.25 s), some have died after
    // 30 (0.5 s), and none is left after 43 (0.72 s).
    const Ref<ParticleSystem> burst = add({{"rate", "0"}, {"total", "20"}, {"life", "0.5"}, {"lifeVariance", "0.2"}});
    stepFrames(15);
    EXPECT_EQ(burst->getParticleCount(), 20);
    stepFrames(15);
    EXPECT_GT(burst->getParticleCount(), 0);
    EXPECT_LT(burst->getParticleCount(), 20);
    stepFrames(13);
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_TRUE(drawn().empty());

    // Ten a second that live half a second each leave five or six alive.
    const Ref<ParticleSystem> stream = add({{"rate", "10"}, {"life", "0.5"}});
    stepFrames(180);
    EXPECT_TRUE(stream->isActive());
    EXPECT_GE(stream->getParticleCount(), 5);
    EXPECT_LE(stream->getParticleCount(), 6);
}

// y grows downwards, so an angle of 90 degrees points down. Gravity of 100 moves a particle by 100
// / 2 = 50 in the first second. The radial push has a speed of 1 to give it a way out from the
// emitter: 1 + 50 = 51. An orbit of 90 degrees a second carries the radius of 40 from the right to
// straight below, and a radius going from 40 to 0 in 2 s is 20 after one.
TEST_F(ParticleSystemTest, ParticlesMoveAsTheirAngleSpeedAndForcesSay) {
    struct Case {
        const char* what;
        Keys keys;
        Vec2 offset;
        float tolerance;
    };
    // After one second. Steps of a frame overshoot the path of a constant force by under 2 %.
    const Case cases[] = {
        {"0 degrees is to the right", {{"angle", "0"}, {"speed", "60"}}, {60, 0}, 0.5f},
        {"90 degrees is down", {{"angle", "90"}, {"speed", "60"}}, {0, 60}, 0.5f},
        {"-90 degrees is up", {{"angle", "-90"}, {"speed", "60"}}, {0, -60}, 0.5f},
        {"gravity pulls down", {{"gravityY", "100"}}, {0, 50}, 1.5f},
        {"gravity pulls sideways", {{"gravityX", "-100"}}, {-50, 0}, 1.5f},
        {"radial acceleration pushes outwards", {{"speed", "1"}, {"radialAcceleration", "100"}}, {51, 0}, 1.5f},
        {"a radial orbit turns clockwise", {{"mode", "radial"}, {"startRadius", "40"}, {"orbit", "90"}}, {0, 40}, 0.5f},
        {"a radial radius moves to its end",
         {{"mode", "radial"}, {"startRadius", "40"}, {"endRadius", "0"}, {"life", "2"}},
         {20, 0},
         0.5f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Ref<ParticleSystem> system = add(oneParticle + each.keys);
        stepFrames(60);
        ASSERT_EQ(drawn().size(), 1u);
        const Vec2 at = centre(display.quads.front());
        EXPECT_NEAR(at.x - emitter.x, each.offset.x, each.tolerance);
        EXPECT_NEAR(at.y - emitter.y, each.offset.y, each.tolerance);
        system->removeFromParent();
    }

    // Tangential acceleration is across the way out: clockwise bends a path to the right downwards.
    for (const float sign : {1.f, -1.f}) {
        const Ref<ParticleSystem> system =
            add(oneParticle + Keys{{"speed", "60"}, {"tangentialAcceleration", std::to_string(100 * sign)}});
        stepFrames(60);
        ASSERT_EQ(drawn().size(), 1u);
        EXPECT_GT((centre(display.quads.front()).y - emitter.y) * sign, 20);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereWhenTheSystemMoves) {
    const Ref<ParticleSystem> relative = add(oneParticle + Keys{{"positionType", "relative"}});
    const Ref<ParticleSystem> free = add(oneParticle + Keys{{"positionType", "free"}});
    stepFrames(2);
    relative->setPosition({300, 400});
    free->setPosition({300, 400});
    ASSERT_EQ(drawn().size(), 2u);
    // Drawn in the order of adding: the relative system first, then the free one. Neither is given
    // a speed, so its particle sits exactly on its point of origin.
    EXPECT_EQ(centre(display.quads[0]), (Vec2{300, 400}));
    EXPECT_EQ(centre(display.quads[1]), emitter);

    // Free particles are born where the emitter is at the time.
    free->resetSystem();
    stepFrames(1);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(centre(display.quads[1]), (Vec2{300, 400}));
}

TEST_F(ParticleSystemTest, ParticleLooksChangeOverItsLife) {
    writeResource("particles/streak.png", "8x4");
    const Ref<ParticleSystem> system = add(oneParticle + Keys{{"life", "1"},
                                                              {"startSize", "10"},
                                                              {"endSize", "30"},
                                                              {"startColour", "#FF000080"},
                                                              {"endColour", "#0000FF00"},
                                                              {"endSpin", "180"},
                                                              {"blend", "add"},
                                                              {"texture", "particles/streak.png"}});
    system->setAlpha(0.5f);
    stepFrames(30);
    ASSERT_EQ(drawn().size(), 1u);
    const engine::Quad& quad = display.quads.front();
    EXPECT_EQ(quad.texture, engine::Engine::instance().textures().get("particles/streak.png")->texture.get());
    EXPECT_EQ(quad.blend, engine::Blend::Add);
    // Half way: 20 pixels wide and half as high as the picture's shape, turned a quarter, half way between colours.
    EXPECT_NEAR(quad.placement.b, 20, 0.1);
    // A quarter turn puts the width on the y axis (b = 20) and the height, 20 * 4 / 8 = 10, on
    // negative x (c = -10), which leaves a at 0.
    EXPECT_NEAR(quad.placement.c, -10, 0.1);
    EXPECT_NEAR(quad.placement.a, 0, 0.1);
    EXPECT_NEAR(quad.tint.red, 0.5, 0.01);
    EXPECT_NEAR(quad.tint.blue, 0.5, 0.01);
    // Half of the start alpha is left at half life, hexadecimal 80 is 128 / 255, and the system's
    // own alpha halves it again: about 0.125.
    EXPECT_NEAR(quad.tint.alpha, 0.5 * (128 / 255.0) * 0.5, 0.01);
}

TEST_F(ParticleSystemTest, MissingTextureIsLoggedOnceAndASoftDotDrawsInstead) {
    expectLog("Missing picture particles/none.png");
    const Ref<ParticleSystem> first = add(oneParticle + Keys{{"texture", "particles/none.png"}});
    const Ref<ParticleSystem> second = add(oneParticle + Keys{{"texture", "particles/none.png"}});
    stepFrames(1);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_NE(display.quads[0].texture, nullptr);
    EXPECT_EQ(display.quads[0].texture, display.quads[1].texture);
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishTakesAFinishedSystemOut) {
    const Ref<ParticleSystem> finite = add({{"rate", "0"}, {"total", "3"}, {"life", "0.2"}});
    const Ref<ParticleSystem> endless = add({{"rate", "10"}, {"life", "0.2"}});
    finite->setAutoRemoveOnFinish(true);
    endless->setAutoRemoveOnFinish(true);
    // Particles live 0.2 s, or 12 frames: the burst is still alive after 6 and gone after 36,
    // while the endless system keeps emitting and stays.
    stepFrames(6);
    EXPECT_EQ(finite->getParent(), scene.get());
    stepFrames(30);
    EXPECT_EQ(finite->getParent(), nullptr);
    EXPECT_EQ(endless->getParent(), scene.get());

    // A stopped system finishes once its last particle has died.
    endless->stopSystem();
    stepFrames(6);
    EXPECT_EQ(endless->getParent(), scene.get());
    // 18 frames after the stop are 0.3 s, longer than the 0.2 s that the last particle can live.
    stepFrames(12);
    EXPECT_EQ(endless->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndResetStartsAgain) {
    const Ref<ParticleSystem> system = add({{"rate", "10"}, {"life", "10"}});
    stepFrames(30);
    const int emitted = system->getParticleCount();
    EXPECT_GE(emitted, 5);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    stepFrames(30);
    // Particles live 10 s here, so an unchanged count means that none was added.
    EXPECT_EQ(system->getParticleCount(), emitted);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    stepFrames(1);
    EXPECT_EQ(system->getParticleCount(), 1);
}

TEST_F(ParticleSystemTest, DamagedOrMissingFileIsLoggedOnceAndShowsNothing) {
    struct Case {
        const char* what;
        std::string contents;
        std::string log;
    };
    const std::string name = "broken.plist";
    // plist writes "fast" and "spiral" as strings and 1e9, -1 and 1e30 as numbers, so the last
    // three reach the range checks. Broken XML is written out by hand. Empty contents mean that no
    // file is written.
    const Case cases[] = {
        {"missing", "", "Missing particle effect broken.plist"},
        {"not XML", "<plist><dict><key>rate</key>", "Damaged particle effect broken.plist"},
        {"no dictionary", "<plist><array/></plist>", "Damaged particle effect broken.plist"},
        {"a key without a value", "<plist><dict><key>rate</key></dict></plist>",
         "Damaged particle effect broken.plist"},
        {"a text for a number", plist({{"rate", "fast"}}), "broken.plist: rate should be a number"},
        {"a number that is not one", "<plist><dict><key>rate</key><real>nan</real></dict></plist>",
         "Damaged particle effect broken.plist"},
        {"an unknown mode", plist({{"mode", "spiral"}}), "broken.plist: mode should be gravity or radial"},
        {"a bad colour", plist({{"startColour", "#12345"}}), "broken.plist: startColour should be"},
        {"too many particles", plist({{"capacity", "1e9"}}), "broken.plist: capacity should be"},
        {"a negative rate", plist({{"rate", "-1"}}), "broken.plist: rate is out of range"},
        {"an endless rate", plist({{"rate", "1e30"}}), "broken.plist: rate is out of range"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The cases share one name, so the file of the case before has to go first; removing a
        // file that is not there is no error.
        std::filesystem::remove(folder / "resources" / name);
        if (!each.contents.empty())
            writeResource(name, each.contents);
        expectLog(each.log);
        const Ref<ParticleSystem> system = ParticleSystem::create(name);
        scene->addChild(system);
        EXPECT_FALSE(system->isActive());
        system->resetSystem();
        stepFrames(30);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_TRUE(drawn().empty());
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, EffectFileIsReadOnce) {
    const Ref<ParticleSystem> first = add({{"rate", "10"}, {"life", "1"}});
    // Overwriting the file changes nothing for a later system of the same name: it plays what the
    // first read brought in.
    writeResource("effect.plist", "damaged since");
    const Ref<ParticleSystem> second = ParticleSystem::create("effect.plist");
    scene->addChild(second);
    stepFrames(30);
    EXPECT_EQ(second->getParticleCount(), first->getParticleCount());
    EXPECT_GT(second->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, UnknownKeyIsLoggedAndTheRestApplies) {
    expectLog("Unknown key colour in particle effect effect.plist");
    const Ref<ParticleSystem> system = add(oneParticle + Keys{{"colour", "#FFFFFF"}});
    stepFrames(1);
    EXPECT_EQ(system->getParticleCount(), 1);
}

TEST_F(ParticleSystemTest, ShippedSparkleLoadsCleanlyAndRises) {
    std::ifstream source(VELMORA_SOURCE_DIR "/content/art/particles/sparkle.plist", std::ios::binary);
    writeResource("particles/sparkle.plist", std::string(std::istreambuf_iterator<char>(source), {}));
    writeResource("particles/spark.png", "64x64");
    const Ref<ParticleSystem> sparkle = ParticleSystem::create("particles/sparkle.plist");
    sparkle->setPosition(emitter);
    scene->addChild(sparkle);
    stepFrames(120);
    EXPECT_TRUE(sparkle->isActive());
    ASSERT_GT(drawn().size(), 10u);
    float height = 0;
    // y grows downwards, so a negative mean height lies above the emitter. The check for more than
    // 10 quads also rules out a division by zero below.
    for (const engine::Quad& quad : display.quads)
        height += centre(quad).y - emitter.y;
    EXPECT_LT(height / display.quads.size(), -10);
}

} // namespace
