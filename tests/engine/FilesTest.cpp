/*
 * Checks how files are found and decoded: through search paths, in the writable folder and by a
 * decoder that depends on the file extension. The fixture class registers shout as that decoder,
 * so a result in capitals without its "#" shows that decoding ran.
 */
#include "EngineFixture.h"

#include <filesystem>

namespace {

/// Drops a trailing "#" and turns the rest upper case, so that a decode is easy to see.
void shout(const std::string&, unsigned char* data, uint64_t* length, int key) {
    // The length is tested first, since *length - 1 on an empty file would wrap round and read far
    // outside the data.
    if (*length == 0 || data[*length - 1] != '#')
        return;
    --*length;
    // Key 1, as registered below, takes 32 from each byte, which turns 'a' (97) into 'A' (65);
    // another key leaves the bytes alone.
    for (uint64_t index = 0; index < *length; ++index)
        data[index] = static_cast<unsigned char>(data[index] - (key == 1 ? 32 : 0));
}

class FilesTest : public support::EngineFixture {
protected:
    FilesTest() {
        startEngine();
        files().setDataDecodeFun(shout);
        files().setEnableDataCrypto("csv", 1);
        files().setEnableDataCrypto("mc", 1);
    }
    engine::Files& files() { return engine::Engine::instance().files(); }
};

TEST_F(FilesTest, DecodesOnlyRegisteredExtensions) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"data/a.csv", "ABC"},        // registered
        {"song/b.mc", "ABC"},         // registered
        {"data/c.json", "abc#"},      // not registered
        {"data/d.CSV", "abc#"},       // compared case-sensitively
        {"data/e.mc.bak", "abc#"},    // the last dot counts
        {"data/noextension", "abc#"}, // no dot at all
    };
    for (const auto& [name, expected] : cases) {
        writeResource(name, "abc#");
        EXPECT_EQ(files().read(name).value_or("(none)"), expected) << name;
    }
}

TEST_F(FilesTest, PlainFilesPassThroughAndMissingOnesAreNone) {
    writeResource("data/plain.csv", "abc");
    // Has a registered extension but no "#", so shout returns it unchanged.
    EXPECT_EQ(files().read("data/plain.csv"), "abc");
    EXPECT_FALSE(files().read("data/none.csv"));
    EXPECT_EQ(files().fullPath("data/none.csv"), "");
}

TEST_F(FilesTest, SearchPathsInOrderAndWritableFolder) {
    writeResource("first/x.txt", "first");
    writeResource("second/x.txt", "second");
    // Each call puts its folder in front, so the one added last is searched first.
    files().addSearchPathFirst((folder / "resources" / "second").string());
    files().addSearchPathFirst((folder / "resources" / "first").string());
    EXPECT_EQ(files().read("x.txt"), "first");
    EXPECT_EQ(files().writablePath().back(), '/');
    EXPECT_TRUE(files().writeFile(files().writablePath() + "saved.txt", "kept"));
    EXPECT_EQ(files().read(files().writablePath() + "saved.txt"), "kept");
}

TEST_F(FilesTest, FoldersGivenRelativeToTheWorkingFolderStillFindTheirFiles) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back at the end. Keep the
    // checks as EXPECT: an ASSERT would return early and leave it changed for later tests.
    std::filesystem::current_path(folder);
    writeResource("relative/x.txt", "resource");
    {
        engine::Files relative({"resources/relative"}, "data/saved");
        EXPECT_EQ(relative.writablePath().front(), '/');
        EXPECT_TRUE(relative.writeFile(relative.writablePath() + "song.mp3", "downloaded"));
        EXPECT_EQ(relative.read(relative.writablePath() + "song.mp3"), "downloaded");
        EXPECT_EQ(relative.read("x.txt"), "resource");
    }
    std::filesystem::current_path(before);
}

} // namespace
