/*
 * Turns the engine's log into test checks: the constructor routes it to `onLog`, which consumes
 * the oldest expectation or fails the test, and the destructor reports expectations left over.
 */
#include "EngineFixture.h"

#include "engine/Application.h"

namespace support {

EngineFixture::EngineFixture() : TestDevices("velmora-test-") {
    engine::log::setSink([this](engine::log::Level level, const std::string& line) { onLog(level, line); });
}

EngineFixture::~EngineFixture() {
    // The engine stops while the sink is still set, so that shutdown's log lines are checked too;
    // the sink captures `this` and must not outlive the fixture.
    stopEngine();
    engine::log::setSink({});
    for (const std::string& text : _expected)
        ADD_FAILURE() << "A log line with \"" << text << "\" was expected but never came";
}

void EngineFixture::onLog(engine::log::Level level, const std::string& line) {
    // Only the oldest expectation can match: with A and B expected, a line containing just B fails
    // and leaves both waiting.
    if (!_expected.empty() && line.find(_expected.front()) != std::string::npos) {
        _expected.erase(_expected.begin());
        return;
    }
    ADD_FAILURE() << "Unexpected log line: " << engine::log::describe(level, line);
}

void EngineFixture::startEngine(std::unique_ptr<engine::Application> application, engine::Size frame) {
    if (frame.width > 0)
        display.open("test", frame, {});
    engine::Engine::start(*devices, std::move(application));
}

void EngineFixture::stopEngine() {
    engine::Engine::shutdown();
}

void EngineFixture::step(double seconds) {
    clock.advance(seconds);
    engine::Engine::instance().step(seconds);
}

void EngineFixture::stepFrames(int count, double frame) {
    for (int index = 0; index < count; ++index)
        step(frame);
}

} // namespace support
