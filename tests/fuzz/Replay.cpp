// Runs a fuzz target without libFuzzer, as a test: every file of its corpus, then a fixed number of mutations of
// them drawn from a fixed seed, so that a run is the same every time and takes a few seconds at most.
//   NAME_fuzz CORPUS_FOLDER [MUTATIONS]
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t longestInput = 64 * 1024;

/// Bytes that matter to the readers: JSON's and CSV's punctuation, line ends, digits and the edges of numbers.
constexpr const char* tokens[] = {"{",    "}",          "[",           "]",    ",",
                                  ":",    "\"",         "\n",          "\r\n", "=",
                                  "#",    ";",          "_",           "-",    "0",
                                  "1",    "-1",         "1e308",       "\\",   "\\u00",
                                  "null", "2147483647", "-2147483648", "1.5",  "9223372036854775807",
                                  "\0",   "\xff",       "\xc3(",       "nan"};

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void run(const Bytes& input) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

/// One to four edits: a byte flipped, set or dropped, a token put in, a stretch repeated, or a piece of another
/// input put in.
Bytes mutate(Bytes input, const std::vector<Bytes>& corpus, std::mt19937& random) {
    const auto below = [&](size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(random() % bound); };
    const int edits = 1 + static_cast<int>(below(4));
    for (int edit = 0; edit < edits; ++edit) {
        const size_t at = below(input.size() + 1);
        switch (below(6)) {
        case 0:
            if (at < input.size())
                input[at] ^= static_cast<uint8_t>(1u << below(8));
            break;
        case 1:
            if (at < input.size())
                input[at] = static_cast<uint8_t>(random());
            break;
        case 2:
            if (at < input.size())
                input.erase(input.begin() + static_cast<ptrdiff_t>(at),
                            input.begin() + static_cast<ptrdiff_t>(std::min(input.size(), at + 1 + below(8))));
            break;
        case 3: {
            const std::string token = tokens[below(std::size(tokens))];
            const Bytes bytes = token.empty() ? Bytes{0} : Bytes(token.begin(), token.end());
            input.insert(input.begin() + static_cast<ptrdiff_t>(at), bytes.begin(), bytes.end());
            break;
        }
        case 4: {
            const size_t length = std::min(input.size() - std::min(at, input.size()), 1 + below(32));
            const Bytes stretch(input.begin() + static_cast<ptrdiff_t>(at),
                                input.begin() + static_cast<ptrdiff_t>(at + length));
            for (size_t copy = 1 + below(16); copy > 0; --copy)
                input.insert(input.begin() + static_cast<ptrdiff_t>(at), stretch.begin(), stretch.end());
            break;
        }
        default: {
            const Bytes& other = corpus[below(corpus.size())];
            const size_t from = below(other.size());
            const size_t length = std::min(other.size() - from, below(64));
            input.insert(input.begin() + static_cast<ptrdiff_t>(at), other.begin() + static_cast<ptrdiff_t>(from),
                         other.begin() + static_cast<ptrdiff_t>(from + length));
            break;
        }
        }
    }
    if (input.size() > longestInput)
        input.resize(longestInput);
    return input;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MUTATIONS]\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    // In name order, so that every run is the same.
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        std::fprintf(stderr, "%s holds no input\n", argv[1]);
        return 1;
    }
    std::vector<Bytes> corpus;
    for (const std::filesystem::path& path : paths) {
        corpus.push_back(readFile(path));
        run(corpus.back());
    }
    const long mutations = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 2000;
    std::mt19937 random(20240723);
    Bytes input;
    for (long count = 0; count < mutations; ++count) {
        // Mostly a mutation of the last mutant, so that edits add up; now and then a fresh start from the corpus.
        if (count % 8 == 0)
            input = corpus[static_cast<size_t>(random() % corpus.size())];
        input = mutate(std::move(input), corpus, random);
        run(input);
    }
    std::printf("%zu inputs of the corpus and %ld mutations ran\n", corpus.size(), mutations);
    return 0;
}
