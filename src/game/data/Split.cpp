/*
 * Cuts a text at each match of a delimiter, scanning left to right; matches don't overlap, so
 * "aaa" cut at "aa" gives "" and "a".
 */
#include "game/data/Split.h"

std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
    if (delimiter.empty())
        return {text};
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::string::npos; found = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}
