/*
 * Checks the way from the command line to the addresses the game is run with. parse() feeds words
 * to the option parser, which either fills Options or gives an exit code; hostSettings() then
 * fills what was left out with local hosts and with pages found in the resource folders. The last
 * test covers which addresses the browser agrees to open.
 */
#include "desktop/Options.h"
#include "desktop/Browser.h"
#include "desktop/HostSetup.h"
#include "desktop/LocalSongNetwork.h"
#include "desktop/WorldTimeNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the parser as main would, with a program name in front, and swallows what it prints so that
// refusals do not clutter the test output.
desktop::ParsedOptions parse(std::vector<std::string> words) {
    words.insert(words.begin(), "velmora");
    // The pointers are gathered after the insertion, which may move the strings. They point into
    // words, so words must not change until the parser returns.
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    desktop::ParsedOptions parsed = desktop::parseOptions(static_cast<int>(pointers.size()), pointers.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(OptionsTest, TheHostSettingsAreOptions) {
    const desktop::Options options = parse({"--song-host", "https://songs.example.net", "--world-time", "1721750400",
                                            "--terms-url", "https://example.net/terms", "--privacy-url",
                                            "file:///usr/share/doc/privacy.html", "--audio-delay", "120"})
                                         .options;
    EXPECT_EQ(options.songHost, "https://songs.example.net");
    EXPECT_EQ(options.worldTime, 1721750400);
    EXPECT_EQ(options.termsUrl, "https://example.net/terms");
    EXPECT_EQ(options.privacyUrl, "file:///usr/share/doc/privacy.html");
    EXPECT_EQ(options.audioDelay, 120);

    const desktop::Options none = parse({}).options;
    EXPECT_TRUE(none.songHost.empty() && none.worldTimeHost.empty() && none.termsUrl.empty());
    // Unset numbers stay empty instead of taking a default, so later code can tell that nothing
    // was given.
    EXPECT_FALSE(none.worldTime || none.audioDelay);
}

TEST(OptionsTest, RefusesWhatTheGameCouldNotUse) {
    const std::vector<std::vector<std::string>> refused = {
        {"--world-time-host", "https://time.example.net", "--world-time", "1721750400"},
        {"--song-host", "ftp://songs.example.net"},
        {"--song-host", "https://songs.example.net/mp3?x=1"},
        {"--world-time-host", "time.example.net"},
        {"--privacy-url", "javascript:alert(1)"},
        {"--terms-url", "--help"},
        {"--audio-delay", "-5"},
        {"--audio-delay", "5000"},
        {"--world-time", "-1"},
    };
    for (const auto& words : refused)
        EXPECT_NE(parse(words).exitCode.value_or(0), 0) << words[0] << " " << words[1];
}

TEST(OptionsTest, WhatIsLeftOutTheDesktopProvides) {
    const std::string number = std::to_string(std::random_device()());
    // The spaces in the name are there to be escaped in the file address, and the random number
    // keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velmora options " + number);
    std::filesystem::create_directories(folder / "built/pages");
    std::ofstream(folder / "built/pages/terms.html") << "<p>Terms</p>";
    std::ofstream(folder / "built/pages/privacy.html") << "<p>Privacy</p>";
    // The first folder has no pages, in fact does not exist, so the search has to go on to the
    // second.
    const std::vector<std::string> resources = {(folder / "mine").string(), (folder / "built").string()};

    const HostSettings own = desktop::hostSettings({}, resources);
    EXPECT_EQ(own.songHost, desktop::LocalSongNetwork::localHost);
    EXPECT_EQ(own.worldTimeHost, desktop::WorldTimeNetwork::localHost);
    // A space becomes %20 while the slashes stay, so "velmora options 7" would appear as
    // "velmora%20options%207".
    EXPECT_EQ(own.termsUrl,
              "file://" + folder.parent_path().string() + "/velmora%20options%20" + number + "/built/pages/terms.html");
    EXPECT_TRUE(own.privacyUrl.ends_with("/built/pages/privacy.html"));
    EXPECT_TRUE(desktop::Browser::isOpenable(own.termsUrl));

    desktop::Options given;
    given.worldTimeHost = "https://time.example.net";
    given.termsUrl = "https://example.net/terms";
    // A given value wins over both the local host and a page that is present in the resources.
    const HostSettings theirs = desktop::hostSettings(given, resources);
    EXPECT_EQ(theirs.worldTimeHost, "https://time.example.net");
    EXPECT_EQ(theirs.termsUrl, "https://example.net/terms");
    EXPECT_EQ(desktop::hostSettings({}, {(folder / "mine").string()}).termsUrl, "") << "no page, no address";
    std::filesystem::remove_all(folder);
}

TEST(OptionsTest, OnlyWebAndFileAddressesAreOpened) {
    // A space within the address is accepted, whereas the line break in the list below is refused
    // even after https.
    for (const char* url : {"https://example.net/a b", "http://example.net", "file:///tmp/terms.html"})
        EXPECT_TRUE(desktop::Browser::isOpenable(url)) << url;
    for (const char* url : {"", "--version", "javascript:alert(1)", "mailto:a@example.net", "example.net",
                            "https://example.net/\nsecond", "ftp://example.net"})
        EXPECT_FALSE(desktop::Browser::isOpenable(url)) << url;
}

} // namespace
