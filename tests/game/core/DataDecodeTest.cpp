/*
 * Scrambles text here, hands it to vok_DataDecodeFun and compares what comes back, with and
 * without the trailer that marks scrambled data.
 */
#include "game/core/DataDecode.h"

#include <gtest/gtest.h>

namespace {

std::string decoded(std::string bytes, int key) {
    // The length goes in as the buffer size and comes back as the plain size, while the bytes
    // change in place.
    uint64_t length = bytes.size();
    vok_DataDecodeFun("any", reinterpret_cast<unsigned char*>(bytes.data()), &length, key);
    return bytes.substr(0, length);
}

std::string scrambled(const std::string& plain, int key) {
    std::string bytes = plain;
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ (key & 0xFF));
    // The trailer is added after the XOR, so it stays readable.
    return bytes + "dataencrypto";
}

TEST(DataDecodeTest, UndoesTheScramblingWithTheKeysLowByte) {
    const std::string plain = "id,name\n1,Ode to Joy\n";
    EXPECT_EQ(decoded(scrambled(plain, 90), 90), plain);
    // 90 + 256 * 7 is 1882, whose low byte is 90; -166 & 0xFF is 90 too.
    EXPECT_EQ(decoded(scrambled(plain, 90), 90 + 256 * 7), plain);
    EXPECT_EQ(decoded(scrambled(plain, -166), -166), plain);
}

TEST(DataDecodeTest, LeavesOtherFilesAsTheyAre) {
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"dataencrypto", ""},           // the trailer alone
        {"ataencrypto", "ataencrypto"}, // shorter than the trailer
        {"plain text", "plain text"},   // no trailer
        {std::string("x\0ataencrypto", 13), std::string("x\0ataencrypto", 13)},
        {std::string("xdataencrypt\0", 13), std::string("xdataencrypt\0", 13)}, // a zero inside the trailer
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(decoded(bytes, 90), expected);
}

} // namespace
