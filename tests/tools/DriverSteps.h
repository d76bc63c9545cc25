#pragma once

#include "Driver.h"

#include <gtest/gtest.h>

/// Fails the test, and leaves it, when a driver command could not be done.
#define ASSERT_DONE(outcome) ASSERT_EQ((outcome).failure, "")

/// A fresh install's first run, the tutorial, from its tips to its result: the tips closed, the start pressed and
/// every tile played on time. Use with ASSERT_NO_FATAL_FAILURE.
inline void playTheTutorial(support::Driver& game) {
    ASSERT_DONE(game.untilScene("FGUIGameScene"));
    ASSERT_DONE(game.untilVisible("closeBtn"));
    ASSERT_DONE(game.tap("closeBtn"));
    ASSERT_DONE(game.untilVisible("m_startBtn"));
    ASSERT_DONE(game.tap("m_startBtn"));
    ASSERT_DONE(game.play(0));
    ASSERT_DONE(game.untilScene("FGUIOverScene"));
}
