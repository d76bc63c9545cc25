#include "DriverSteps.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "engine/Object.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using support::Driver;

/// Runs in a row, 20 unless VELMORA_ENDURANCE_RUNS asks for more (200 at length).
int runsAsked() {
    const char* asked = std::getenv("VELMORA_ENDURANCE_RUNS");
    return asked && std::atoi(asked) > 10 ? std::atoi(asked) : 20;
}

/// Resident memory of the process, in MiB.
double residentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The same short song replayed from its result, run after run, as a player who cannot stop would: whatever a run
/// leaves behind piles up.
class EnduranceTest : public FailOnLogFixture {
protected:
    EnduranceTest() : resources(support::scratchPath("endurance")) {
        // Twelve taps and a chord, six seconds at 120 beats a minute, in place of the tutorial's chart.
        std::filesystem::create_directories(resources / "song");
        std::string notes;
        for (int index = 0; index < 12; ++index)
            notes +=
                R"({"beat":[)" + std::to_string(2 + index) + R"(,0,1],"column":)" + std::to_string(index % 4) + "},";
        std::ofstream(resources / "song" / "19002.mc")
            << R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[)" << notes
            << R"({"beat":[14,0,1],"column":0},{"beat":[14,0,1],"column":3},{"beat":[999,0,1]}]})";
    }
    ~EnduranceTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(resources, ignored);
    }

    std::filesystem::path resources;
};

TEST_F(EnduranceTest, RunAfterRunEndsWithTheObjectsAndMemoryOfTheTenth) {
    Driver game({.resourceFolder = resources.string(), .seed = 7});
    ASSERT_DONE(game.start());
    ASSERT_NO_FATAL_FAILURE(playTheTutorial(game));
    const int runs = runsAsked();
    // Both swing from run to run, as pictures, sounds and effects come and go: a leak shows as a floor that rises.
    // The floor of the five runs up to the tenth is compared with that of the last five.
    constexpr int window = 5;
    long objectsAtTen = LONG_MAX, objectsAtEnd = LONG_MAX;
    double memoryAtTen = HUGE_VAL, memoryAtEnd = HUGE_VAL;
    for (int run = 1;; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(clearTheResult(game));
        // The result has settled: its entry, its flights and its confetti are over.
        ASSERT_DONE(game.wait(4));
        if (run > 10 - window && run <= 10) {
            objectsAtTen = std::min(objectsAtTen, engine::Object::liveCount());
            memoryAtTen = std::min(memoryAtTen, residentMiB());
        }
        if (run > runs - window) {
            objectsAtEnd = std::min(objectsAtEnd, engine::Object::liveCount());
            memoryAtEnd = std::min(memoryAtEnd, residentMiB());
        }
        if (run == runs)
            break;
        ASSERT_DONE(game.tap("m_Reset.n6"));
        ASSERT_NO_FATAL_FAILURE(playFromTheStartTile(game));
    }
    EXPECT_EQ(objectsAtEnd, objectsAtTen) << "objects left by " << runs - 10 << " runs";
    std::printf(
        "%d runs: at least %ld live objects and %.1f MiB resident about the tenth, %ld and %.1f MiB at the end\n", runs,
        objectsAtTen, memoryAtTen, objectsAtEnd, memoryAtEnd);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed memory back on purpose, and its leak check covers that build instead. The
    // floor itself moves by a few MiB when other programs press on memory, so only a larger rise is a leak.
    EXPECT_LT(memoryAtEnd - memoryAtTen, 8.0) << "MiB";
#endif
}

} // namespace
