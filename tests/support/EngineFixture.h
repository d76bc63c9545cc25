#pragma once

#include "TestDevices.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace support {

/// A test that runs the engine on recording devices, in a fresh folder that is both its resources and its data,
/// and fails on every log line that it did not ask for.
class EngineFixture : public testing::Test, public TestDevices {
protected:
    EngineFixture();
    ~EngineFixture() override;

    /// Starts the engine; the view is open at `frame` pixels unless `frame` is empty.
    void startEngine(std::unique_ptr<engine::Application> application = nullptr, engine::Size frame = {720, 1280});
    void stopEngine();
    /// Steps the engine as a host would, moving the clock along.
    void step(double seconds);
    void stepFrames(int count, double frame = 1.0 / 60);

    /// The next log lines must contain these texts, in this order.
    void expectLog(const std::string& text) { _expected.push_back(text); }

private:
    void onLog(engine::log::Level level, const std::string& line);

    std::vector<std::string> _expected;
};

} // namespace support
