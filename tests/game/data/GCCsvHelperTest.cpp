/*
 * Writes small tables as resources, opens them with GCCsvHelper and compares the cells it returns.
 * The cases cover how lines and fields are split, what is returned beyond the edges, what a failed
 * open leaves behind, and a scrambled table that the engine's file layer decodes before the helper
 * sees it.
 */
#include "game/data/GCCsvHelper.h"

#include "game/core/DataDecode.h"

#include "EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class GCCsvHelperTest : public support::EngineFixture {
protected:
    GCCsvHelperTest() { startEngine(); }

    /// Every cell of the table, read through `getData`.
    static Rows cells(const GCCsvHelper& table) {
        // Each row is read to the full column count of the table, so a short row shows up padded
        // with empty strings.
        Rows rows(table.getRowCount());
        for (unsigned row = 0; row < rows.size(); ++row)
            for (unsigned column = 0; column < table.getColumnCount(); ++column)
                rows[row].push_back(table.getData(row, column));
        return rows;
    }
};

struct Layout {
    const char* what;
    const char* text;
    Rows rows;
};

TEST_F(GCCsvHelperTest, SplitsLinesAndFields) {
    const Layout layouts[] = {
        {"a quoted field keeps its separators", "x,\"a,b\",y\n", {{"x", "a,b", "y"}}},
        {"a quoted last field has nothing after it", "1,\"Song\"\n", {{"1", "Song"}}},
        {"a quoted field before a last separator", "\"Song\",\n", {{"Song", ""}}},
        {"a last separator adds an empty field", "a,b,\n", {{"a", "b", ""}}},
        {"empty fields and spaces are kept", " 1 ,,b \n", {{" 1 ", "", "b "}}},
        {"carriage returns are dropped", "1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"blank lines make no rows", "\n\na\n\n\nb\n", {{"a"}, {"b"}}},
        {"blank lines with carriage returns make no rows", "a\r\n\r\n\r\nb\r\n", {{"a"}, {"b"}}},
        {"a last line without a line end is read", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a single line without a line end is read", "only", {{"only"}}},
    };
    int index = 0;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        // Each layout gets a file name of its own, so no case can read the text of another.
        const std::string name = "data/layout" + std::to_string(index++) + ".csv";
        writeResource(name, layout.text);
        GCCsvHelper table;
        ASSERT_TRUE(table.openAndResolveFile(name.c_str()));
        EXPECT_EQ(cells(table), layout.rows);
    }
}

TEST_F(GCCsvHelperTest, GetDataOutsideTheTableIsEmptyAndCellsStayPut) {
    writeResource("data/short.csv", "1,2,3\n4\n");
    GCCsvHelper table;
    ASSERT_TRUE(table.openAndResolveFile("data/short.csv"));
    // The second line has one field, yet the table counts three columns; the cells it lacks read
    // as empty.
    EXPECT_EQ(table.getRowCount(), 2u);
    EXPECT_EQ(table.getColumnCount(), 3u);
    EXPECT_STREQ(table.getData(1, 1), "");
    EXPECT_STREQ(table.getData(0, 3), "");
    EXPECT_STREQ(table.getData(2, 0), "");
    // This compares the pointers and not the text: two reads of a cell must return the same
    // storage.
    EXPECT_EQ(table.getData(0, 2), table.getData(0, 2));
}

TEST_F(GCCsvHelperTest, MissingOrEmptyFileGivesFalseAndClearsTheTable) {
    writeResource("data/skins.csv", "1,2\n");
    writeResource("data/empty.csv", "");
    for (const char* path : {"data/none.csv", "data/empty.csv", ""}) {
        SCOPED_TRACE(path);
        GCCsvHelper table;
        // The table is filled first, so the zero counts below show that the failed open cleared
        // it.
        ASSERT_TRUE(table.openAndResolveFile("data/skins.csv"));
        EXPECT_FALSE(table.openAndResolveFile(path));
        EXPECT_EQ(table.getRowCount(), 0u);
        EXPECT_EQ(table.getColumnCount(), 0u);
    }
}

TEST_F(GCCsvHelperTest, UnclosedQuoteIsLoggedAndEndsOnlyItsLine) {
    writeResource("data/broken.csv", "1,\"open,2\n3\n");
    // Index 2 is the opening quote in 1,"open,2. With no closing quote, the rest of the line
    // becomes one field, comma included.
    expectLog("resoleve the line error: no pair quote, line:1,\"open,2, field:open,2, start index:2");
    GCCsvHelper table;
    ASSERT_TRUE(table.openAndResolveFile("data/broken.csv"));
    EXPECT_EQ(cells(table), (Rows{{"1", "open,2"}, {"3", ""}}));
}

TEST_F(GCCsvHelperTest, ScrambledTableIsReadPlain) {
    constexpr int key = 0x5A;
    std::string scrambled = "id,name\n7,Sky\n";
    for (char& byte : scrambled)
        byte = static_cast<char>(byte ^ key);
    // The tag follows the scrambled bytes in plain form, which is how the decoder recognises the
    // file.
    writeResource("data/skin_list.csv", scrambled + scrambleTag);
    engine::Files& files = engine::Engine::instance().files();
    files.setDataDecodeFun(vok_DataDecodeFun);
    // The decoder and the key must be set before the table is opened, because decoding happens
    // during the read.
    files.setEnableDataCrypto("csv", key);

    GCCsvHelper table;
    ASSERT_TRUE(table.openAndResolveFile("data/skin_list.csv"));
    EXPECT_EQ(cells(table), (Rows{{"id", "name"}, {"7", "Sky"}}));
}

} // namespace
