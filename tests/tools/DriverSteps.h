#pragma once

#include "Driver.h"

#include <gtest/gtest.h>

#include <functional>

/// Fails the test, and leaves it, when a driver command could not be done.
#define ASSERT_DONE(outcome) ASSERT_EQ((outcome).failure, "")

/// A run from its start tile to its result, once the game scene is on its way: the start pressed and every tile
/// played on time. Use with ASSERT_NO_FATAL_FAILURE.
inline void playFromTheStartTile(support::Driver& game) {
    ASSERT_DONE(game.untilScene("FGUIGameScene"));
    ASSERT_DONE(game.untilVisible("m_startBtn"));
    ASSERT_DONE(game.tap("m_startBtn"));
    ASSERT_DONE(game.play(0));
    ASSERT_DONE(game.untilScene("FGUIOverScene"));
}

/// A fresh install's first run, the tutorial, from its tips to its result. Use with ASSERT_NO_FATAL_FAILURE.
inline void playTheTutorial(support::Driver& game) {
    ASSERT_DONE(game.untilScene("FGUIGameScene"));
    ASSERT_DONE(game.untilVisible("closeBtn"));
    ASSERT_DONE(game.tap("closeBtn"));
    ASSERT_NO_FATAL_FAILURE(playFromTheStartTile(game));
}

/// Steps frames until `reached`, at most `seconds`; false when it never came.
inline bool waitUntil(support::Driver& game, const std::function<bool()>& reached, double seconds = 10) {
    for (double waited = 0; !reached(); waited += support::Driver::frameSeconds)
        if (waited > seconds || !game.wait(support::Driver::frameSeconds).isDone())
            return false;
    return true;
}

/// What may stand between a result and its buttons: a full token box's chest, which opens by itself and is tapped
/// open, and the popup that may then offer its song, which is closed. Use with ASSERT_NO_FATAL_FAILURE.
inline void clearTheResult(support::Driver& game) {
    // The chest comes once the run's coins have landed, a few seconds into the result.
    if (waitUntil(
            game, [&] { return game.find("rewardAni.n5") != nullptr; }, 6)) {
        ASSERT_DONE(game.tap("rewardAni.n5"));
        ASSERT_TRUE(waitUntil(game, [&] { return !game.find("rewardAni"); }));
        ASSERT_DONE(game.wait(1.5));
    }
    // The recommendation popup is the only one with a free-play button.
    if (game.find("m_freePlayBtn")) {
        ASSERT_DONE(game.tap("m_closeBtn"));
        ASSERT_DONE(game.wait(1));
    }
}
