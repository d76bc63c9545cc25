#pragma once

#include <string>
#include <vector>

/// The pieces of `text` between occurrences of `delimiter`, in order. Empty pieces are kept, also the last one of a
/// text that ends with the delimiter, so "a;b;" gives "a", "b" and "". An empty text is one empty piece; an empty
/// delimiter gives the whole text.
std::vector<std::string> split(const std::string& text, const std::string& delimiter);
