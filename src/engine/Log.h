#pragma once

#include <functional>
#include <string>

namespace engine {

/// `printf` into a string. The pattern is always a literal, never outside text.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

namespace log {

enum class Level { Warning, Error };
using Sink = std::function<void(Level, const std::string&)>;

/// Something was skipped and the game goes on as well as it can.
void warning(const std::string& message);
/// A warning that could otherwise repeat every frame, such as a missing picture.
void warnOnce(const std::string& message);
/// An operation failed.
void error(const std::string& message);

/// Sends lines to `sink`, or to standard error when it is empty, and forgets what `warnOnce` has said.
void setSink(Sink sink);
/// The line as standard error shows it.
std::string describe(Level level, const std::string& message);

} // namespace log
} // namespace engine
