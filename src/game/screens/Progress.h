#pragma once

#include <algorithm>

/// How full a bar of `part` out of `whole` is, in percent from 0 to 100, in single precision. A whole of 0 or less
/// has nothing left to reach, so its bar is full.
inline float percentOf(int part, int whole) {
    if (whole <= 0)
        return 100.f;
    return std::min(static_cast<float>(part) * 100.f / static_cast<float>(whole), 100.f);
}
