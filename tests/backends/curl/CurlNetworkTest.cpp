/*
 * Runs CurlNetwork against a loopback HTTPS server and checks what its callbacks report and which
 * files are left behind. A test starts requests, then drives them through `pollUntil`, because
 * callbacks are expected only from inside `poll`. An `Outcome` gathers the reports of one
 * download, and `pollAWhile` then gives it time to report wrongly again. The server is shared by
 * the tests of a suite, while each test has its own scratch folder. A log line during a test fails
 * it.
 */
#include "backends/curl/CurlNetwork.h"
#include "engine/Log.h"

#include "Scratch.h"
#include "TestHttpsServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using backends::CurlNetwork;
using engine::DownloadError;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

/// Everything that one download reported.
struct Outcome {
    int successes = 0;
    std::vector<DownloadError> errors;
    std::vector<std::pair<int64_t, int64_t>> progress;

    // Counts both kinds of ending together, so a test can wait for the first one and still notice
    // a success that follows an error.
    int endings() const { return successes + static_cast<int>(errors.size()); }

    // The callbacks hold `this`, so the object must stay at its address for as long as they can
    // run.
    engine::DownloadCallbacks callbacks() {
        return {.onProgress = [this](int64_t received, int64_t expected) { progress.emplace_back(received, expected); },
                .onSuccess = [this] { ++successes; },
                .onError = [this](const DownloadError& error) { errors.push_back(error); }};
    }
};

/// Polls until `done`, for at most `limit`; false if it never was.
bool pollUntil(CurlNetwork& network, const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the first poll and before the deadline, so one that already
    // holds returns true without polling.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        network.poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

/// Gives a finished transfer the chance to report a second time, which it must not.
void pollAWhile(CurlNetwork& network) {
    // The condition never holds, so this polls for the full 50 ms, and the false that comes back
    // means nothing.
    pollUntil(
        network, [] { return false; }, 50ms);
}

std::string expectedBody(size_t length) {
    std::string body(length, '\0');
    // Each byte depends on its index, so lost, repeated or shifted data shows up in a comparison:
    // bytes 0, 1 and 36 are 0, 7 and 252 % 251 = 1.
    for (size_t i = 0; i < length; ++i)
        body[i] = TestHttpsServer::bodyByte(i);
    return body;
}

std::string contents(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so a missing file differs from any
    // body that is not empty.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// A loopback port that nothing listens on.
int closedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the kernel for a free one. `getsockname` then tells which it
    // chose, and closing the socket leaves that port without a listener.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

class CurlNetworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        // Turns each log line into a test failure, so even expected download errors must reach the
        // caller through callbacks and not through the log.
        engine::log::setSink([](engine::log::Level level, const std::string& message) {
            ADD_FAILURE() << "Unexpected log line: " << engine::log::describe(level, message);
        });
    }

    // Takes the failing sink off again, so that lines logged after the test do not count against
    // it.
    void TearDown() override { engine::log::setSink({}); }

    // The default of 30 seconds is longer than the 5 seconds `pollUntil` waits, so a stall does
    // not end a transfer by itself unless a test passes a shorter time.
    CurlNetwork::Options trusting(long stallSeconds = 30) const {
        return {.caBundle = server->authority(), .stallSeconds = stallSeconds};
    }

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directories are listed in no particular order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static inline std::unique_ptr<TestHttpsServer> server;
    // Must stay above `folder`, which copies its path: members are initialised in the order of
    // their declaration.
    const support::ScratchFolder scratch{"downloads"};
    const fs::path folder = scratch.path;
};

TEST_F(CurlNetworkTest, DownloadReplacesTheFileOnlyWhenWholeAndReportsProgress) {
    CurlNetwork network(trusting());
    const fs::path song = folder / "song.mp3";
    // The temporary stream closes at the end of the statement, so the old contents are on disk
    // before the download starts.
    std::ofstream(song) << "the old song";
    Outcome outcome;
    network.download(server->url("/file/300000"), song.string(), outcome.callbacks());

    ASSERT_TRUE(pollUntil(network, [&] {
        // Runs before each poll while the download is under way: until an ending is reported, a
        // reader must still find the old file whole.
        if (outcome.endings() == 0) {
            EXPECT_EQ(contents(song), "the old song");
        }
        return outcome.endings() > 0;
    }));
    pollAWhile(network);

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(contents(song), expectedBody(300000));
    // Also shows that no temporary file stays beside the finished one.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"song.mp3"});
    ASSERT_FALSE(outcome.progress.empty());
    EXPECT_EQ(outcome.progress.back(), std::make_pair(int64_t{300000}, int64_t{300000}));
    // The full length must be known from the first report on, and the received count may repeat
    // but never fall.
    for (size_t i = 0; i < outcome.progress.size(); ++i) {
        EXPECT_EQ(outcome.progress[i].second, 300000);
        if (i > 0) {
            EXPECT_GE(outcome.progress[i].first, outcome.progress[i - 1].first);
        }
    }
}

TEST_F(CurlNetworkTest, DownloadOfUnknownLengthReportsNothingExpected) {
    CurlNetwork network(trusting());
    const fs::path song = folder / "song.mp3";
    Outcome outcome;
    network.download(server->url("/chunked/100000"), song.string(), outcome.callbacks());

    ASSERT_TRUE(pollUntil(network, [&] { return outcome.endings() > 0; }));

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(contents(song), expectedBody(100000));
    ASSERT_FALSE(outcome.progress.empty());
    EXPECT_EQ(outcome.progress.back().first, 100000);
    // A chunked reply announces no length, which progress reports as an expected size of 0, even
    // in the last report.
    for (const auto& [received, expected] : outcome.progress)
        EXPECT_EQ(expected, 0);
}

// One way for a download to fail, with the error it must end in.
struct FailedDownload {
    const char* name;
    /// Empty for a port where nothing listens.
    const char* path;
    // When false, the client gets no certificate authority, so it cannot verify the server.
    bool trustsTheServer;
    // Relative to the test's folder; "gone/song.mp3" lies in a subfolder that does not exist.
    const char* target;
    DownloadError::Code code;
    // Read according to `code`: an HTTP status such as 404, a curl result code for a transfer, or
    // an errno value for a file.
    int innerCode;
    /// Bytes that a file may have, as on a full disk; 0 for no limit.
    rlim_t fileSizeLimit = 0;
};

/// Lets no file grow past a size while it lives, so that writing fails as on a full disk.
class FileSizeLimit {
public:
    // Zero leaves the process as it was: `_set` stays false and the destructor then restores
    // nothing.
    explicit FileSizeLimit(rlim_t bytes) {
        if (bytes == 0)
            return;
        // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails
        // with EFBIG, which the code under test can report.
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limited = _old;
        // Only the soft limit goes down. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limited.rlim_cur = bytes;
        _set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }

    ~FileSizeLimit() {
        // The limit is lifted before the signal handling returns, so no write can meet the limit
        // while the signal would end the process.
        if (_set) {
            ::setrlimit(RLIMIT_FSIZE, &_old);
            std::signal(SIGXFSZ, _signal);
        }
    }

    // A copy would restore the limit and the signal a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    bool _set = false;
    void (*_signal)(int) = SIG_DFL;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailedDownload& failed, std::ostream* out) {
    *out << failed.name;
}

class CurlNetworkFailureTest : public CurlNetworkTest, public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(CurlNetworkFailureTest, EndsInOneErrorAndLeavesNoFile) {
    const FailedDownload& failed = GetParam();
    // One second of stall is well inside the 5 seconds that `pollUntil` allows, so the stalled
    // case ends in curl's timeout and not in the test's own.
    CurlNetwork network(failed.trustsTheServer ? trusting(1) : CurlNetwork::Options{.stallSeconds = 1});
    const std::string url =
        *failed.path ? server->url(failed.path) : "https://127.0.0.1:" + std::to_string(closedPort()) + "/file/10";
    Outcome outcome;
    {
        // Holds only until the download ends. The limit applies to the whole process, so the
        // checks below must run without it.
        const FileSizeLimit limit(failed.fileSizeLimit);
        network.download(url, (folder / failed.target).string(), outcome.callbacks());
        // Holds even for a failure known at once, such as a missing folder: the caller must not be
        // called back while it is still inside `download`.
        EXPECT_EQ(outcome.endings(), 0) << "a callback outside poll";
        ASSERT_TRUE(pollUntil(network, [&] { return outcome.endings() > 0; }));
    }
    pollAWhile(network);

    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0].code, failed.code) << outcome.errors[0].text;
    EXPECT_EQ(outcome.errors[0].innerCode, failed.innerCode) << outcome.errors[0].text;
    // Neither the target nor a partial temporary file may remain.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{});
}

// Two rows need care. "Empty" is a success by HTTP status, yet a body of no bytes must count as a
// failure. "DiskFull" fetches 300000 bytes under a limit of 100000, so writing fails part of the
// way through.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurlNetworkFailureTest,
    ::testing::Values(
        FailedDownload{"NotFound", "/missing", true, "song.mp3", DownloadError::HttpStatus, 404},
        FailedDownload{"CutHalfway", "/cut/200000", true, "song.mp3", DownloadError::Transfer, CURLE_PARTIAL_FILE},
        FailedDownload{"Empty", "/file/0", true, "song.mp3", DownloadError::Transfer, CURLE_GOT_NOTHING},
        FailedDownload{"Stalled", "/stall", true, "song.mp3", DownloadError::Transfer, CURLE_OPERATION_TIMEDOUT},
        FailedDownload{"Untrusted", "/file/10", false, "song.mp3", DownloadError::Transfer,
                       CURLE_PEER_FAILED_VERIFICATION},
        FailedDownload{"Refused", "", true, "song.mp3", DownloadError::Transfer, CURLE_COULDNT_CONNECT},
        FailedDownload{"MissingFolder", "/file/10", true, "gone/song.mp3", DownloadError::File, ENOENT},
        FailedDownload{"DiskFull", "/file/300000", true, "song.mp3", DownloadError::File, EFBIG, 100000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurlNetworkTest, GetSucceedsOnlyWithTheWholeBodyOfASuccess) {
    struct Case {
        const char* path;
        bool succeeded;
        std::string body;
    };
    const Case cases[] = {{"/text", true, "hello from the server"}, {"/missing", false, ""}, {"/cut/1000", false, ""}};
    CurlNetwork network(trusting());
    // Sized before the first request, since callbacks write into it by index. Each holds its own
    // copy of `i`, so the replies may arrive in any order.
    std::vector<std::optional<engine::HttpReply>> replies(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        network.get(server->url(cases[i].path), [&, i](const engine::HttpReply& reply) { replies[i] = reply; });

    ASSERT_TRUE(
        pollUntil(network, [&] { return std::ranges::all_of(replies, [](auto& r) { return r.has_value(); }); }));

    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(replies[i]->succeeded, cases[i].succeeded) << cases[i].path;
        if (cases[i].succeeded) {
            EXPECT_EQ(replies[i]->body, cases[i].body);
        }
    }
}

TEST_F(CurlNetworkTest, UntrustedServerFailsAGet) {
    // Default options name no authority for the test's certificate. The refused connection must
    // still produce a reply, as a caller would otherwise wait for ever.
    CurlNetwork network;
    std::optional<engine::HttpReply> reply;
    network.get(server->url("/text"), [&](const engine::HttpReply& r) { reply = r; });

    ASSERT_TRUE(pollUntil(network, [&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->succeeded);
}

TEST_F(CurlNetworkTest, CallbacksMayStartRequestsInsidePoll) {
    CurlNetwork network(trusting());
    const fs::path song = folder / "song.mp3";
    Outcome outcome;
    std::optional<engine::HttpReply> secondReply;
    // Builds a chain of three requests, each started from the callback of the one before: a GET,
    // then a download, then another GET. The network must therefore accept new transfers while it
    // is handing out results.
    network.get(server->url("/text"), [&](const engine::HttpReply&) {
        auto callbacks = outcome.callbacks();
        // Replaces the handler that `Outcome` made, so it has to count the success itself.
        callbacks.onSuccess = [&] {
            ++outcome.successes;
            network.get(server->url("/text"), [&](const engine::HttpReply& reply) { secondReply = reply; });
        };
        network.download(server->url("/file/1000"), song.string(), callbacks);
    });

    ASSERT_TRUE(pollUntil(network, [&] { return secondReply.has_value(); }));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(contents(song), expectedBody(1000));
    EXPECT_TRUE(secondReply->succeeded);
}

TEST_F(CurlNetworkTest, CancelAllDropsEveryTransferAndItsFile) {
    CurlNetwork network(trusting());
    Outcome stalled;
    Outcome missingFolder;
    bool replied = false;
    network.download(server->url("/stall"), (folder / "a.mp3").string(), stalled.callbacks());
    network.get(server->url("/stall"), [&](const engine::HttpReply&) { replied = true; });
    // Lets the stalled download get far enough to have its temporary file, so that `cancelAll` has
    // something to remove.
    pollAWhile(network);
    // Its failure waits for the next poll.
    network.download(server->url("/file/10"), (folder / "gone/b.mp3").string(), missingFolder.callbacks());
    ASSERT_EQ(filesInFolder().size(), 1u) << "the temporary file of the stalled download";

    network.cancelAll();
    pollAWhile(network);

    // Cancelling is silent: neither the running transfers nor the failure already waiting may call
    // back.
    EXPECT_EQ(stalled.endings() + missingFolder.endings(), 0);
    EXPECT_FALSE(replied);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{});
}

TEST_F(CurlNetworkTest, CancelAllInsideACallbackSilencesTheRest) {
    CurlNetwork network(trusting());
    int errors = 0;
    // The first failure cancels everything from inside `poll`. The second failure is already
    // waiting by then, so a count of 1 proves that it was dropped and not delivered from a list
    // made earlier.
    engine::DownloadCallbacks cancelling{.onError = [&](const DownloadError&) {
        ++errors;
        network.cancelAll();
    }};
    network.download(server->url("/file/10"), (folder / "gone/a.mp3").string(), cancelling);
    network.download(server->url("/file/10"), (folder / "gone/b.mp3").string(), cancelling);
    network.download(server->url("/stall"), (folder / "c.mp3").string(), cancelling);

    pollAWhile(network);

    EXPECT_EQ(errors, 1);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{});
}

} // namespace
