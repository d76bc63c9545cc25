#include "game/core/DataDecode.h"

#include <cstring>

void vok_DataDecodeFun(const std::string&, unsigned char* data, uint64_t* length, int key) {
    if (*length < scrambleTagLength)
        return;
    // Compared as text: a zero byte in the trailer ends the text and so fails the comparison.
    char trailer[scrambleTagLength + 1] = {};
    std::memcpy(trailer, data + *length - scrambleTagLength, scrambleTagLength);
    if (std::strcmp(trailer, scrambleTag) != 0)
        return;
    *length -= scrambleTagLength;
    const auto mask = static_cast<unsigned char>(key & 0xFF);
    for (uint64_t index = 0; index < *length; ++index)
        data[index] ^= mask;
}
