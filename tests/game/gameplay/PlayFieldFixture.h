#pragma once

#include "game/gameplay/FGUIBlockLayer.h"

#include "EngineFixture.h"

#include "ui/Root.h"

#include "engine/Scene.h"

#include <string>
#include <vector>

/// The play field on a running scene: the tiles' real package with stand-ins for its pictures, one song whose chart
/// a test writes, and a record of the run's notifications. Touches are real ones, through the scene's UI root. The
/// window is 720 x 1280, so a unit is 180 x 320 pixels, the judge line lies at y = 832 and a tile of the song, at
/// 120 beats a minute, scrolls 1280 pixels a second: a unit in a quarter of a second, a half beat.
class PlayFieldFixture : public support::EngineFixture {
protected:
    static constexpr int songID = 10001;
    static constexpr float unitWidth = 180;
    static constexpr float unitHeight = 320;
    static constexpr float judgeLine = 832;

    /// What a notification carried: its numbers in the order of the payload's fields.
    struct Posted {
        std::string name;
        std::vector<float> values;
        friend bool operator==(const Posted&, const Posted&) = default;
    };

    PlayFieldFixture();
    ~PlayFieldFixture() override;

    /// A note of the chart, at `beat` beats in `column`: {"beat":[...],"column":N} with whatever `more` adds.
    static std::string note(double beat, int column, const std::string& more = {});
    static std::string hold(double beat, double endBeat, int column);
    /// A slide: segments of half beats each, in these columns relative to the lane.
    static std::string slide(double beat, int column, const std::vector<std::pair<double, int>>& segments);
    /// Writes and loads the chart of these notes at 120 beats a minute, closed by the element never read.
    void loadChart(const std::vector<std::string>& notes);

    /// Makes the play field as the game scene does and starts the run; steps through the lead-in until it begins.
    void startRun(int lives = 3);
    /// Steps at 60 frames a second until the play clock reads `seconds`, the last step landing on it.
    void stepTo(double seconds);
    void stepFor(double seconds);
    double playClock() const { return layer->getPlayClock(); }

    /// The live tile of the chart note at `index`, or null.
    FGUIBlockNote* tileOf(int index) const;
    /// Where a finger touches the middle of the note's head, in the window.
    engine::Vec2 headOf(int index) const;
    void touchDown(int finger, engine::Vec2 point);
    void touchMove(int finger, engine::Vec2 point);
    void touchUp(int finger, engine::Vec2 point);
    /// A finger down and up on the note's head at this moment.
    void tap(int index);

    /// The notifications of that name, in order.
    std::vector<Posted> postsOf(const std::string& name) const;
    /// The judges posted, in order.
    std::vector<int> judges() const;
    int score() const;

    engine::Ref<engine::Scene> scene;
    engine::Ref<ui::Root> root;
    engine::Ref<FGUIBlockLayer> layer;
    std::vector<Posted> posted;
    /// The song's chart notes; valid after `loadChart`.
    SongModel* song = nullptr;

private:
    void writeStandIns();
    void record();
    engine::Ref<engine::Object> _observer;
};
