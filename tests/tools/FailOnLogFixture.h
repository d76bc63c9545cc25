#pragma once

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

/// A test of the real game through the driver that fails on every log line. What the test holds, its driver
/// among it, is gone before the log is let go.
class FailOnLogFixture : public testing::Test {
protected:
    FailOnLogFixture() {
        engine::log::setSink([](engine::log::Level level, const std::string& line) {
            ADD_FAILURE() << "Unexpected log line: " << engine::log::describe(level, line);
        });
    }
    ~FailOnLogFixture() override { engine::log::setSink({}); }
};
