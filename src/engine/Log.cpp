/*
 * Formats text, and sends warnings and errors to the sink, or to standard error while none is set.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unordered_set>

namespace engine {

std::string format(const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    // The first pass uses up its argument list, so the second needs a copy.
    va_list again;
    va_copy(again, arguments);
    // This pass only counts characters; a pattern that fails gives a negative count and so an
    // empty text.
    std::string text(std::max(0, std::vsnprintf(nullptr, 0, pattern, arguments)), '\0');
    // The extra one is for the terminating zero, which lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    va_end(arguments);
    return text;
}

namespace log {
namespace {

Sink currentSink;
std::unordered_set<std::string> alreadySaid;

void write(Level level, const std::string& message) {
    if (currentSink)
        currentSink(level, message);
    else
        std::fprintf(stderr, "%s\n", describe(level, message).c_str());
}

} // namespace

void warning(const std::string& message) {
    write(Level::Warning, message);
}

void warnOnce(const std::string& message) {
    if (alreadySaid.insert(message).second)
        warning(message);
}

void error(const std::string& message) {
    write(Level::Error, message);
}

void setSink(Sink sink) {
    currentSink = std::move(sink);
    // A new sink gets messages that `warnOnce` had already given to the old one.
    alreadySaid.clear();
}

std::string describe(Level level, const std::string& message) {
    return (level == Level::Warning ? "warning: " : "error: ") + message;
}

} // namespace log
} // namespace engine
