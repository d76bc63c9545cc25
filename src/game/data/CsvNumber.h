#pragma once

#include <climits>
#include <cstdlib>

/// A table cell read as a number the usual way: optional leading blanks and a sign, then the decimal digits up to
/// the first other character. An empty or non-numeric cell is 0; a number too large for an int is held at its limit.
inline int csvNumber(const char* cell) {
    const long value = std::strtol(cell ? cell : "", nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
