#pragma once

#include "engine/Log.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

/// A fresh data folder for each test, removed after it, and a log that fails the test on a line it did not expect.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setSink([this](engine::log::Level level, const std::string& line) {
            lines_.push_back(engine::log::describe(level, line));
        });
    }

    void TearDown() override {
        checkLog();
        engine::log::setSink({});
    }

    /// Expects one error line, before the next `checkLog`, that holds every one of `parts`.
    void expectError(std::vector<std::string> parts) { expected_.push_back(std::move(parts)); }

    /// Fails on each line logged since the last check that no expectation matches, and on each unmet expectation.
    void checkLog() {
        for (const std::string& line : lines_) {
            auto match = std::find_if(expected_.begin(), expected_.end(), [&](const std::vector<std::string>& parts) {
                return line.starts_with("error: ") && std::all_of(parts.begin(), parts.end(), [&](const auto& part) {
                           return line.find(part) != std::string::npos;
                       });
            });
            if (match == expected_.end())
                ADD_FAILURE() << "unexpected log line: " << line;
            else
                expected_.erase(match);
        }
        for (const auto& parts : expected_)
            ADD_FAILURE() << "no error was logged with: " << ::testing::PrintToString(parts);
        lines_.clear();
        expected_.clear();
    }

    const support::ScratchFolder scratch_{"store"};
    const std::filesystem::path folder_ = scratch_.path;

private:
    std::vector<std::string> lines_;
    std::vector<std::vector<std::string>> expected_;
};
