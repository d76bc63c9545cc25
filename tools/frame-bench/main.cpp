#include "Content.h"
#include "FirstFrame.h"
#include "Floor.h"
#include "Session.h"

#include "engine/Engine.h"
#include "game/core/GameApplication.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

// frame-bench measures the game in a real window, with the real renderer, typesetter, speaker and scenes, and prints
// one `name value` a line on standard output; what it found out on the way goes to standard error. Every figure is
// taken in the same run as the bare loop that it is compared with, whose frames come between the game's:
//
//   frame_vs_floor         the median frame of play of the catalogue's densest song, over the bare loop's
//   logic_p99_ms           the 99th percentile of one step of that play, without its drawing
//   worst_frame_vs_median  the slowest frame of a first play over its median, the best of the runs
//   long_vs_short_chart    the median step with a chart of 20000 notes over one of 200, over the same stretch
//   list_vs_floor          the median frame while a list of 300 songs is flung, over the bare loop's
//   extra_memory_mb        the peak resident memory of a tour of every main screen, above the bare loop's
//   first_frame_ms         from the start of the program to its first frame presented
//
// It is a benchmark, not a test: it needs a display, such as one of Xvfb, and sets no limit of its own.

namespace {

using bench::FrameTime;
using bench::Session;
using bench::SessionSetup;

constexpr engine::Size frameSize{720, 1280};
constexpr int floorFrameCount = 600;
constexpr int shortChartNotes = 200;
constexpr int longChartNotes = 20000;
constexpr int tableRows = 300;

double quantile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

double median(const std::vector<double>& values) {
    return quantile(values, 0.5);
}

/// The peak resident memory of the process so far, in MiB.
double peakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

void say(const std::string& name, double value) {
    std::printf("%s %.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

void note(const std::string& line) {
    std::fprintf(stderr, "frame-bench: %s\n", line.c_str());
}

std::filesystem::path makeFolder(const std::filesystem::path& parent, const std::string& name) {
    const std::filesystem::path folder = parent / name;
    std::filesystem::create_directories(folder);
    return folder;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

/// The densest song of the catalogue: the most tiles a second from its first tile to its last.
struct Densest {
    int songID = 0;
    std::string chartName;
    std::string chart;
    double tilesPerSecond = 0;
};

Densest findDensest() {
    SongManger& songs = *SongManger::getInstance();
    Densest densest;
    for (int index = 0; index < songs.getSongCount(); ++index) {
        const SongModel& row = *songs.getSongList()[static_cast<size_t>(index)];
        if (row.getSongID() / 10000 != 1 || !songs.loadSong(row.getSongID(), 0))
            continue;
        const SongModel& song = *songs.getSong();
        int tiles = 0;
        float first = 0, last = 0;
        for (int note = 0; note < song.getSongNoteCount(); ++note) {
            const SongNoteModel& model = *song.getSongNoteModel(note);
            if (model.getLineIndex() == 4)
                continue;
            first = tiles++ == 0 ? model.getStartTime() : first;
            last = model.getStartTime();
        }
        const double rate = last > first ? (tiles - 1) / ((last - first) / 1000.0) : 0;
        if (rate > densest.tilesPerSecond)
            densest = {row.getSongID(), row.getSongNote(), {}, rate};
    }
    if (!densest.songID)
        throw std::runtime_error("the catalogue has no song to play");
    const auto chart = engine::Engine::instance().files().read("song/" + densest.chartName + ".mc");
    densest.chart = chart.value_or("");
    return densest;
}

/// From home into a run of the song, as the game goes into one: through the download scene to the start tile,
/// which is touched.
void enterRun(Session& game, int songID) {
    game.untilScene("FGUIHomeScene");
    game.wait(1);
    SongRecordManager::getInstance()->startPlayGame(songID, false, 0, false);
    game.untilScene("FGUIGameScene");
    game.untilVisible("m_startBtn");
    game.tap("m_startBtn");
    game.startPlaying();
}

/// A fresh install's way through every main screen by touches: the tutorial and its result, home and its song
/// tabs with a drag of the list, the battle pass, the PK lobby, the leaderboards, the profile and the settings.
void tour(Session& game) {
    game.untilScene("FGUIGameScene");
    game.untilVisible("okBtn");
    for (int page = 0; page < 3 && game.isShown("okBtn"); ++page) {
        game.tap("okBtn");
        game.wait(0.5);
    }
    game.untilVisible("m_startBtn");
    game.tap("m_startBtn");
    game.startPlaying();
    while (!game.isPlayed())
        game.frame();
    game.untilScene("FGUIOverScene");
    game.wait(2);
    game.tap("m_Reset.n4");
    game.untilScene("FGUIHomeScene");
    game.untilVisible("m_dailyText");
    game.tap("m_closeBtn");
    game.wait(1);
    for (const char* tab : {"m_selectwitch.1", "m_selectwitch.2", "m_selectwitch.3", "m_selectwitch.0"}) {
        game.tap(tab);
        game.wait(0.5);
    }
    game.down(0, {360, 1000});
    for (float y = 1000; y > 400; y -= 60)
        game.move(0, {360, y}), game.frame();
    game.up(0);
    game.wait(2);
    game.tap("m_battlepassBtn");
    game.untilVisible("m_activityName");
    game.wait(1);
    game.tap("m_closeBtn");
    game.wait(1);
    game.tap("m_pk");
    game.untilVisible("m_MatchBtn");
    game.untilVisible("m_tips1");
    game.tap("m_closeBtn");
    game.wait(1);
    game.tap("m_rank");
    game.untilVisible("m_scoreBtn");
    for (const char* board : {"m_scoreBtn", "m_totalBtn", "m_weekBtn", "m_monthBtn"}) {
        game.tap(board);
        game.wait(0.5);
    }
    game.tap("m_head");
    game.untilVisible("m_selectList");
    for (const char* page :
         {"m_selectList.0", "m_selectList.1", "m_selectList.2", "m_selectList.3", "m_selectList.4"}) {
        game.tap(page);
        game.wait(0.3);
    }
    game.tap("m_closeBtn");
    game.wait(1);
    game.tap("m_setbtn");
    game.untilVisible("m_languageBtn");
    game.wait(1);
}

struct PlayRun {
    /// Every frame from the touch on the start tile to the last note.
    std::vector<FrameTime> frames;
    /// A frame of the floor after each of the game's.
    std::vector<double> floor;
    std::vector<double> steps;
    int quads = 0;
    double area = 0;
};

PlayRun playRun(backends::SdlDisplay& display, bench::Floor& floor, int songID, bool draws) {
    Session game(display, {.returning = true, .draws = draws});
    game.start();
    enterRun(game, songID);
    PlayRun run;
    const bench::CountingDisplay& drawn = game.drawn();
    const int texturesBefore = drawn.textures();
    const double uploadingBefore = drawn.uploading(), drawingBefore = drawn.drawing(),
                 presentingBefore = drawn.presenting();
    while (!game.isPlayed()) {
        run.frames.push_back(game.frame(draws));
        run.steps.push_back(run.frames.back().step);
        if (draws)
            run.floor.push_back(floor.frame());
    }
    const int textures = drawn.textures() - texturesBefore;
    const double uploading = drawn.uploading() - uploadingBefore, drawing = drawn.drawing() - drawingBefore,
                 presenting = drawn.presenting() - presentingBefore;
    double stepping = 0, all = 0;
    for (const FrameTime& time : run.frames)
        stepping += time.step, all += time.total();
    note("of the play's " + std::to_string(all) + " s: steps " + std::to_string(stepping) + " s, quads handed on " +
         std::to_string(drawing) + " s, flush and present " + std::to_string(presenting) + " s, " +
         std::to_string(textures) + " textures made in " + std::to_string(uploading) + " s");
    run.quads = game.drawn().quads();
    run.area = game.drawn().area();
    return run;
}

/// The steps of play without drawing, from the start of the run to the clock's `until` seconds; `until` zero is
/// taken from the chart's note of that index.
std::vector<double> chartSteps(backends::SdlDisplay& display, const std::string& folder, int songID, double& until,
                               int untilNote) {
    Session game(display, {.resourceFolders = {folder}, .returning = true});
    game.start();
    enterRun(game, songID);
    if (until == 0)
        until = SongManger::getInstance()->getSong()->getSongNoteModel(untilNote)->getStartTime() / 1000.0;
    std::vector<double> steps;
    while (!game.isPlayed() && game.playClock() < until)
        steps.push_back(game.frame(false).step);
    return steps;
}

/// Frames while the song list is flung by drags, up and down, with its glides between.
std::vector<double> listFrames(backends::SdlDisplay& display, bench::Floor& floor, const std::string& folder, int& rows,
                               std::vector<double>& floorFrames) {
    Session game(display, {.resourceFolders = {folder}, .returning = true});
    game.start();
    game.untilScene("FGUIHomeScene");
    game.wait(1.5);
    if (game.isShown("m_dailyText")) {
        game.tap("m_closeBtn");
        game.wait(1);
    }
    game.untilVisible("m_songList");
    rows = SongRecordManager::getInstance()->getRecordCount();
    std::vector<double> frames;
    for (int fling = 0; fling < 12; ++fling) {
        const float direction = fling % 4 == 3 ? 1.f : -1.f;
        const float start = direction < 0 ? 1050.f : 450.f;
        game.down(0, {360, start});
        const auto measure = [&] {
            frames.push_back(game.frame().total());
            floorFrames.push_back(floor.frame());
        };
        measure();
        for (int step = 1; step <= 8; ++step) {
            game.move(0, {360, start + direction * 70.f * step});
            measure();
        }
        game.up(0);
        for (int glide = 0; glide < 45; ++glide)
            measure();
    }
    return frames;
}

int runBench(int runs, bool playOnly, bool draws) {
    backends::SdlDisplay display = backends::SdlDisplay::window();
    display.open("frame-bench", frameSize, GameApplication().surfaceFormat());
    if (!display.isOpen())
        throw std::runtime_error("no display to open the window on");

    bench::Floor floor(display.sdlWindow());
    std::vector<double> bare;
    for (int frame = 0; frame < (draws ? floorFrameCount : 1); ++frame)
        bare.push_back(floor.frame());
    const double floorPeak = peakMemory();
    say("floor_frame_ms", median(bare) * 1000);

    Densest densest;
    std::string table;
    {
        Session game(display, {.returning = playOnly, .draws = draws});
        game.start();
        if (playOnly) {
            game.untilScene("FGUIHomeScene");
        } else {
            tour(game);
            say("extra_memory_mb", peakMemory() - floorPeak);
        }
        table = engine::Engine::instance().files().read("data/song_list.csv").value_or("");
        densest = findDensest();
    }
    note("the densest song is " + std::to_string(densest.songID) + " at " + std::to_string(densest.tilesPerSecond) +
         " tiles a second");
    say("densest_song", densest.songID);

    std::vector<double> playFrames, playSteps, playFloor, touchedSteps, quietSteps;
    double bestWorst = 1e9;
    for (int run = 0; run < runs; ++run) {
        const PlayRun played = playRun(display, floor, densest.songID, draws);
        playFloor.insert(playFloor.end(), played.floor.begin(), played.floor.end());
        std::vector<double> frames;
        note(std::to_string(played.quads) + " quads covering " + std::to_string(played.area) +
             " frames in the last frame of play; median step " + std::to_string(median(played.steps) * 1000) + " ms");
        for (const FrameTime& time : played.frames) {
            frames.push_back(time.total());
            playSteps.push_back(time.step);
            (time.touched ? touchedSteps : quietSteps).push_back(time.step);
        }
        playFrames.insert(playFrames.end(), frames.begin(), frames.end());
        const auto slowest = std::max_element(frames.begin(), frames.end());
        const double worst = *slowest;
        const FrameTime& worstTime = played.frames[static_cast<size_t>(slowest - frames.begin())];
        note("the slowest frame is number " + std::to_string(slowest - frames.begin()) + ": steps " +
             std::to_string(worstTime.step * 1000) + " ms, drawing " + std::to_string(worstTime.draw * 1000) + " ms");
        note("play run " + std::to_string(run + 1) + ": median frame " + std::to_string(median(frames) * 1000) +
             " ms, worst " + std::to_string(worst * 1000) + " ms over " + std::to_string(frames.size()) + " frames");
        bestWorst = std::min(bestWorst, worst / median(frames));
    }
    say("play_frame_ms", median(playFrames) * 1000);
    say("play_floor_frame_ms", median(playFloor) * 1000);
    say("frame_vs_floor", median(playFrames) / median(playFloor));
    say("logic_p99_ms", quantile(playSteps, 0.99) * 1000);
    note("steps with a touch of a tile: median " + std::to_string(median(touchedSteps) * 1000) + " ms, 99th " +
         std::to_string(quantile(touchedSteps, 0.99) * 1000) + " ms over " + std::to_string(touchedSteps.size()) +
         " steps; without: median " + std::to_string(median(quietSteps) * 1000) + " ms, 99th " +
         std::to_string(quantile(quietSteps, 0.99) * 1000) + " ms");
    say("worst_frame_vs_median", bestWorst);
    if (playOnly)
        return 0;

    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("velmora-bench-content-" + std::to_string(static_cast<long>(getpid())));
    const std::filesystem::path shortFolder = makeFolder(scratch, "short");
    const std::filesystem::path longFolder = makeFolder(scratch, "long");
    const std::filesystem::path listFolder = makeFolder(scratch, "list");
    const std::string chartPath = "song/" + densest.chartName + ".mc";
    writeFile(shortFolder / chartPath, bench::shortenedChart(densest.chart, shortChartNotes));
    writeFile(longFolder / chartPath, bench::repeatedChart(densest.chart, longChartNotes));
    writeFile(listFolder / "data/song_list.csv", bench::filledSongTable(table, tableRows));

    double until = 0;
    // The same stretch of both charts, ending well before the short one does.
    const std::vector<double> shortSteps =
        chartSteps(display, shortFolder.string(), densest.songID, until, shortChartNotes - 20);
    const std::vector<double> longSteps = chartSteps(display, longFolder.string(), densest.songID, until, 0);
    note(std::to_string(shortSteps.size()) + " and " + std::to_string(longSteps.size()) + " steps over " +
         std::to_string(until) + " s of both charts");
    say("short_chart_step_ms", median(shortSteps) * 1000);
    say("long_chart_step_ms", median(longSteps) * 1000);
    say("long_vs_short_chart", median(longSteps) / median(shortSteps));

    int rows = 0;
    std::vector<double> listFloor;
    const double list = median(listFrames(display, floor, listFolder.string(), rows, listFloor));
    say("list_floor_frame_ms", median(listFloor) * 1000);
    note("the song list holds " + std::to_string(rows) + " rows");
    say("list_frame_ms", list * 1000);
    say("list_vs_floor", list / median(listFloor));

    std::vector<double> starts;
    for (int run = 0; run < 3; ++run)
        starts.push_back(bench::timeFirstFrame());
    say("first_frame_ms", median(starts) * 1000);

    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}

} // namespace

int main(int count, char** words) {
    CLI::App app("Measures the game's frames in a window on the densest song of the catalogue, and prints one "
                 "`name value` a line.",
                 "frame-bench");
    int runs = 3;
    bool firstFrame = false;
    bool playOnly = false;
    bool steps = false;
    app.add_option("--runs", runs, "How many first plays to measure")->capture_default_str()->check(CLI::Range(1, 20));
    app.add_flag("--first-frame", firstFrame, "Starts the game as the program does, draws one frame and ends");
    app.add_flag("--play-only", playOnly, "Measures the plays alone, for profiling");
    app.add_flag("--steps-only", steps, "Draws nothing in the plays, for profiling their steps");
    CLI11_PARSE(app, count, words);
    try {
        return firstFrame ? bench::drawFirstFrame() : runBench(runs, playOnly, !steps);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
