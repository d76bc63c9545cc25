/*
 * Tests the playtest program from outside, as a separate process, by its exit status, the text it
 * prints and the files it leaves. Each test hands a script to the playtest helper, which stores it
 * in the fixture's folder, runs the program through the shell and reads the redirected output back
 * into a Run. A script ends at the first command that fails, and the error names that command's
 * line, so the expected numbers depend on how the test lays out its script.
 */
#include "Scratch.h"
#include "backends/sqlite/DataFolderLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

/// Runs the playtest program in a folder of its own.
class PlaytestTest : public testing::Test {
protected:
    // What one finished program printed and returned, copied out of its files, so that an earlier
    // Run stays valid when the next call overwrites them.
    struct Run {
        int status = -1;
        std::string out;
        std::string err;
    };

    PlaytestTest() : folder(support::scratchPath("playtest")) { std::filesystem::create_directories(folder); }
    ~PlaytestTest() override { std::filesystem::remove_all(folder); }

    /// The script is given as a file, or on standard input.
    Run playtest(const std::string& options, const std::string& script, bool fromInput = false) {
        write("script", script);
        // The options go in as they are, for the shell to split into words, so a caller must pass
        // each path in them through quoted().
        const std::string command = std::string(VELMORA_PLAYTEST) + " " + options + (fromInput ? " < " : " ") +
                                    quoted(folder / "script") + " > " + quoted(folder / "out") + " 2> " +
                                    quoted(folder / "err");
        // system() returns once the shell has ended, so both output files are complete when they
        // are read below.
        const int status = std::system(command.c_str());
        // The wait status has to be decoded: an exit with 1 arrives here as 1, and -1 stands for a
        // shell that did not exit normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
    }

    static std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

    std::filesystem::path folder;

private:
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::string read(const std::string& name) {
        std::ostringstream text;
        // An empty file inserts nothing and sets failbit on the stream, but str() still returns
        // "", which the tests of a silent error output compare with.
        text << std::ifstream(folder / name).rdbuf();
        return text.str();
    }
};

TEST_F(PlaytestTest, RunsCommandsUntilOneCannotBeDone) {
    const std::filesystem::path shot = folder / "loading.png";
    // The shell needs the data folder quoted, while the script takes the path of the shot plain.
    const Run run = playtest("--trace --size 360x640 --data " + quoted(folder / "data"), "# The start\n"
                                                                                         "\n"
                                                                                         "wait 0.5\n"
                                                                                         "until scene FGUILoadScene\n"
                                                                                         "shot " +
                                                                                             shot.string() +
                                                                                             "\n"
                                                                                             "background\n"
                                                                                             "play 20\n"
                                                                                             "wait 1\n");

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "error: line 7 (play 20): the game is in the background\n");
    // The loading screen's first steps ask the host about the device, then the background asks for a pause.
    EXPECT_NE(run.out.find("java DeviceLibrary.init()\n"), std::string::npos) << run.out;
    // The pause must be the last output, as the "wait 1" after the failed command is not run.
    EXPECT_TRUE(run.out.ends_with("notification show_pause_layer\n")) << run.out;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "save.db"));
}

TEST_F(PlaytestTest, ReadsStandardInputAndPrintsWhatItIsAsked) {
    const Run run = playtest("", "wait 0.2\ntree\n", true);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Without --trace the tree is the first thing printed, and it begins with the scene's name.
    EXPECT_TRUE(run.out.starts_with("FGUILoadScene\n")) << run.out;
}

TEST_F(PlaytestTest, HostCommandsSayHowTheHostAnswersFromNowOn) {
    const std::filesystem::path board = folder / "board.json";
    std::ofstream(board) << "[]";
    const std::string script = "ads cancelled\n"
                               "ads none\n"
                               "ads watched\n"
                               "board " +
                               board.string() +
                               "\n"
                               "network off\n"
                               "wait 0.1\n"
                               "network on\n"
                               "wait 0.1\n";
    // Each case runs in a new process whose network starts on, so the long script has to turn it
    // off first, and a lone "network on" is refused.
    const struct {
        std::string script;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {script, 0, "notification onNetworkAvailableChanged\nnotification onNetworkAvailableChanged\n", ""},
        {"ads sometimes\n", 1, "", "error: line 1 (ads sometimes): usage: ads watched|cancelled|none\n"},
        {"board\n", 1, "", "error: line 1 (board): usage: board FILE\n"},
        {"board " + (folder / "none.json").string() + "\n", 1, "",
         "error: line 1 (board " + (folder / "none.json").string() + "): cannot read the board " +
             (folder / "none.json").string() + "\n"},
        {"network on\n", 1, "", "error: line 1 (network on): the network is on already\n"},
        {"network\n", 1, "", "error: line 1 (network): usage: network on|off\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.script);
        const Run run = playtest("--trace", each.script);
        EXPECT_EQ(run.status, each.status);
        EXPECT_EQ(run.err, each.err);
        // Only what the commands made: the start's own lines are left out.
        std::string made;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            if (line == "notification onNetworkAvailableChanged")
                made += line + "\n";
        // The long script switches twice and yields two lines; a refused command must yield none.
        EXPECT_EQ(made, each.out);
    }
}

TEST_F(PlaytestTest, PlayPlaysTheStartedRunToItsLastTile) {
    const std::string start = "until scene FGUIGameScene\n"
                              "until closeBtn\n"
                              "tap closeBtn\n"
                              "until m_startBtn\n";
    const Run played = playtest("", start + "tap m_startBtn\nplay 30\nwait 2\ntext m_score\n");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.err, "");
    // More than five characters, all digits or newlines: "10000\n" has six and passes, "9999\n"
    // has five and fails.
    EXPECT_TRUE(played.out.size() > 5 && played.out.find_first_not_of("0123456789\n") == std::string::npos)
        << played.out;

    // The lateness may be left out, so a bare "play" fails on the unstarted run, not on its usage.
    const Run unstarted = playtest("", start + "play\n");
    EXPECT_EQ(unstarted.status, 1);
    EXPECT_EQ(unstarted.err, "error: line 5 (play): the run on the field has not been started\n");
    const Run wrong = playtest("", start + "tap m_startBtn\nplay soon\n");
    EXPECT_EQ(wrong.err, "error: line 6 (play soon): usage: play [LATE_MS]\n");
}

TEST_F(PlaytestTest, RefusesADataFolderThatAnotherGameHas) {
    // This process holds the lock while the program runs, so the lock must live until playtest()
    // has returned.
    backends::DataFolderLock lock;
    ASSERT_TRUE(lock.acquire(folder / "data"));

    const Run run = playtest("--data " + quoted(folder / "data"), "wait 1\n");

    EXPECT_EQ(run.status, 1);
    // No script line is named here, unlike in the errors of commands.
    EXPECT_EQ(run.err, "error: Another Velmora Music is already running on the data folder " +
                           (folder / "data").string() + ".\n");
}

} // namespace
