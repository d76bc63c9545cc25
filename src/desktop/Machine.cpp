/*
 * Reads facts about the computer from system files: the memory available, the name of the time
 * zone, and whether that zone is in the USA. The zone name is found first, by following links into
 * the zone database, and then looked up in the database's own table. What cannot be read gives 0,
 * an empty name or false.
 */
#include "desktop/Machine.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace desktop::machine {
namespace {

/// The zone's name when `file` lies below `zoneinfo`, links followed; empty otherwise.
std::string zoneBelow(const std::filesystem::path& file, const std::filesystem::path& zoneinfo) {
    std::error_code failed;
    // Both paths are resolved before they are compared, since either may be a link. A missing file
    // ends here with an empty name.
    const std::filesystem::path target = std::filesystem::canonical(file, failed);
    if (failed)
        return {};
    const std::filesystem::path root = std::filesystem::canonical(zoneinfo, failed);
    if (failed)
        return {};
    const std::filesystem::path relative = target.lexically_relative(root);
    // A first part ".." means that the target lies outside the database.
    if (relative.empty() || *relative.begin() == "..")
        return {};
    // For a target "posix/Europe/Paris" below the root, the loop leaves "Europe/Paris".
    std::string name = relative.generic_string();
    // Copies of the zones kept with and without leap seconds.
    for (const char* copy : {"posix/", "right/"})
        if (name.starts_with(copy))
            name.erase(0, std::char_traits<char>::length(copy));
    return name;
}

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    // Trailing blanks and a carriage return would keep the name from matching. A missing or blank
    // file gives an empty string.
    const size_t end = line.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

} // namespace

int64_t availableMemory(const std::filesystem::path& meminfo) {
    std::ifstream stream(meminfo);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream fields(line);
        std::string name, unit;
        int64_t amount = 0;
        // The amount is in kB and the result is in units of 1024 kB, rounded down: 2047 kB gives
        // 1.
        if (fields >> name >> amount >> unit && name == "MemAvailable:" && unit == "kB")
            return amount / 1024;
    }
    return 0;
}

std::string timeZoneName(const char* tz, const std::filesystem::path& zoneinfo, const std::filesystem::path& localtime,
                         const std::filesystem::path& timezone) {
    if (tz && *tz) {
        // A leading colon is dropped, so ":Europe/Paris" is read as "Europe/Paris".
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        const std::filesystem::path file = name.starts_with('/') ? std::filesystem::path(name) : zoneinfo / name;
        if (std::string below = zoneBelow(file, zoneinfo); !below.empty())
            return below;
        // A relative name without a file in the database is returned as given, while an absolute
        // path outside it names no zone.
        return name.starts_with('/') ? std::string() : name;
    }
    if (std::string below = zoneBelow(localtime, zoneinfo); !below.empty())
        return below;
    // Reached when `localtime` does not lead into the database, as when it is a plain copy of a
    // zone file; the name is then read as text.
    return firstLine(timezone);
}

bool isZoneInUsa(const std::string& zone, const std::filesystem::path& zoneinfo) {
    if (zone.empty())
        return false;
    // A name such as "US/Eastern" links to the zone that the table lists.
    std::string linked = zoneBelow(zoneinfo / zone, zoneinfo);
    std::ifstream table(zoneinfo / "zone.tab");
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        std::string country, place, name;
        // The first row that matches decides. `linked` is empty when the zone has no file, and
        // then matches no row, because a name read from the table is never empty.
        if (fields >> country >> place >> name && (name == zone || name == linked))
            return country == "US";
    }
    return false;
}

bool isTimeZoneInUsa() {
    // `getenv` gives null when TZ is unset, which `timeZoneName` treats like an empty value.
    return isZoneInUsa(timeZoneName(std::getenv("TZ")));
}

} // namespace desktop::machine
