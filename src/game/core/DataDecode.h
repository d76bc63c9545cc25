#pragma once

#include <cstdint>
#include <string>

/// The trailer that marks a scrambled resource; the bytes before it are XORed with the low byte of the key.
inline constexpr char scrambleTag[] = "dataencrypto";
inline constexpr uint64_t scrambleTagLength = sizeof(scrambleTag) - 1;

/// Unscrambles a file in place when it ends in the trailer, which it strips; leaves any other file as it is.
void vok_DataDecodeFun(const std::string& name, unsigned char* data, uint64_t* length, int key);
