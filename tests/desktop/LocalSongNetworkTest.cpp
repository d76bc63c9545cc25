/*
 * Checks a network that serves song files from a local folder under its own host address and hands
 * other addresses to the network behind it. Requests just queue work; poll() moves it on and runs
 * the callbacks. The fixture lays out a served folder and a data folder, and its download()
 * records progress, successes and errors, so that a test can queue, poll a counted number of times
 * and compare. The scripted network behind shows which addresses were passed on.
 */
#include "desktop/LocalSongNetwork.h"

#include "RecordingDevices.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktop::LocalSongNetwork;
/// Received and expected bytes, as a progress report gives them.
using Piece = std::pair<int64_t, int64_t>;

class LocalSongNetworkTest : public testing::Test {
protected:
    LocalSongNetworkTest() {
        fs::create_directories(folder / "served" / "mp3");
        fs::create_directories(folder / "data");
    }
    ~LocalSongNetworkTest() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void serve(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a download starts.
        std::ofstream(folder / "served" / "mp3" / name, std::ios::binary) << bytes;
    }

    /// Downloads below the local host into the data folder, writing down what is reported.
    void download(const std::string& path, const std::string& target = "song.mp3") {
        network.download(
            std::string(LocalSongNetwork::localHost) + path, (folder / "data" / target).string(),
            {.onProgress = [this](int64_t received, int64_t expected) { progress.emplace_back(received, expected); },
             .onSuccess = [this] { ++successes; },
             .onError = [this](const engine::DownloadError& error) { errors.push_back(error); }});
    }

    std::string downloaded(const std::string& target = "song.mp3") const {
        std::ifstream file(folder / "data" / target, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // Fields are initialised in the order they are declared, so folder and internet must stay
    // above network, which is built from both.
    fs::path folder = support::scratchPath("songs");
    support::ScriptedNetwork internet;
    LocalSongNetwork network{internet, folder / "served"};
    std::vector<Piece> progress;
    int successes = 0;
    std::vector<engine::DownloadError> errors;
};

TEST_F(LocalSongNetworkTest, AFileComesInPiecesOverThePollsAndAppearsWholeAtTheEnd) {
    std::string song(2400, '\0');
    // The products wrap around a byte, so the pattern runs through all 256 values, zero and line
    // ends included, before it repeats. Text conversion or a piece written in the wrong place
    // would change the result.
    for (size_t i = 0; i < song.size(); ++i)
        song[i] = static_cast<char>(i * 7);
    serve("10007.mp3", song);
    download("/mp3/10007.mp3");
    EXPECT_TRUE(progress.empty()) << "never inside the request";

    for (int poll = 1; poll < LocalSongNetwork::pieces; ++poll) {
        network.poll();
        ASSERT_EQ(progress.size(), static_cast<size_t>(poll));
        // Of 2400 bytes, 100 arrive with a poll: the first reports 100 of 2400 and the second 200
        // of 2400.
        EXPECT_EQ(progress.back(), Piece(100 * poll, 2400));
        EXPECT_FALSE(fs::exists(folder / "data" / "song.mp3")) << "a file appears only once it is whole";
    }
    network.poll();
    EXPECT_EQ(progress.back(), Piece(2400, 2400));
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(downloaded(), song);
    // Counts the entries of the data folder, where the finished song must be the single one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "data"), {}), 1) << "no piece is left behind";
    EXPECT_TRUE(internet.urls.empty()) << "nothing goes out";
}

TEST_F(LocalSongNetworkTest, ANameIsDecodedAndOneThatIsNotServedFailsAsMissing) {
    serve("Zoë's song.mp3", "ID3");
    // This file exists one level above the mp3 folder, so a 404 for the paths that lead to it
    // means they were refused, not that nothing was there.
    std::ofstream(folder / "served" / "secret.mp3") << "not a song";
    // %C3%AB is ë in UTF-8, %27 the apostrophe and %20 the space, which together give the name
    // served above.
    download("/mp3/Zo%C3%AB%27s%20song.mp3", "decoded.mp3");
    for (const char* path : {"/mp3/missing.mp3", "/mp3/..%2Fsecret.mp3", "/mp3/../secret.mp3", "/secret.mp3",
                             "/mp3/%2E%2E.mp3", "/mp3/.mp3", ""})
        download(path, "failed.mp3");
    // The eight downloads advance side by side, so the polls that one file needs are enough for
    // them all. A file of 3 bytes, shorter than most piece counts would divide, still has to
    // arrive whole.
    for (int poll = 0; poll < LocalSongNetwork::pieces; ++poll)
        network.poll();

    EXPECT_EQ(successes, 1);
    EXPECT_EQ(downloaded("decoded.mp3"), "ID3");
    ASSERT_EQ(errors.size(), 7u);
    for (const engine::DownloadError& error : errors) {
        EXPECT_EQ(error.code, engine::DownloadError::HttpStatus);
        EXPECT_EQ(error.innerCode, 404);
    }
    EXPECT_FALSE(fs::exists(folder / "data" / "failed.mp3"));
}

TEST_F(LocalSongNetworkTest, OtherAddressesPassOnAndAGetOfTheHostFails) {
    const std::string host = LocalSongNetwork::localHost;
    // This address begins with the same text as the local host but names another one, so comparing
    // the beginning alone would wrongly claim it.
    network.download(host + ".example/mp3/a.mp3", (folder / "data" / "a.mp3").string(), {});
    std::vector<engine::HttpReply> replies;
    network.get(host + "/mp3/a.mp3", [&](const engine::HttpReply& reply) { replies.push_back(reply); });
    network.get("https://world-time.invalid/now", [&](const engine::HttpReply& reply) { replies.push_back(reply); });
    network.poll();
    // The get of the local host's own song is missing here: it is answered with a failure and not
    // passed on, since songs come through download().
    EXPECT_EQ(internet.urls, (std::vector<std::string>{host + ".example/mp3/a.mp3", "https://world-time.invalid/now"}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].succeeded);
}

TEST_F(LocalSongNetworkTest, CancellingDropsTransfersWithoutACallbackOrAPiece) {
    serve("10007.mp3", std::string(4000, 'x'));
    download("/mp3/10007.mp3");
    network.poll();
    network.cancelAll();
    for (int poll = 0; poll < LocalSongNetwork::pieces; ++poll)
        network.poll();
    // The one report is from the poll before the cancel. The empty data folder shows that the part
    // already received was removed as well.
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::is_empty(folder / "data"));
}

} // namespace
