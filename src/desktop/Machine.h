#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// What this computer tells the game about itself, as a phone's host would.
namespace desktop::machine {

/// The memory that programs can still take, in MiB, from the "MemAvailable" line of `meminfo`; 0 when it cannot
/// be read.
int64_t availableMemory(const std::filesystem::path& meminfo = "/proc/meminfo");

/// The name of the time zone, as "America/New_York": the one `tz` names (the TZ variable), or else the one that
/// `localtime` links to below `zoneinfo`, or else the one `timezone` names; empty when none says.
std::string timeZoneName(const char* tz, const std::filesystem::path& zoneinfo = "/usr/share/zoneinfo",
                         const std::filesystem::path& localtime = "/etc/localtime",
                         const std::filesystem::path& timezone = "/etc/timezone");

/// Whether the zone table of `zoneinfo` gives the zone, or the zone that its name links to, to the USA.
bool isZoneInUsa(const std::string& zone, const std::filesystem::path& zoneinfo = "/usr/share/zoneinfo");

/// The machine's own zone, through the two above.
bool isTimeZoneInUsa();

} // namespace desktop::machine
