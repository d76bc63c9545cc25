/*
 * Checks how the desktop build learns about the computer: its available memory, the name of its
 * time zone and whether that zone belongs to the USA. The functions take their paths as arguments,
 * so the fixture can build a small copy of the system's zone folder and point them at it. The
 * helper zone() lays out one combination of variable, link and file and returns the name found.
 */
#include "desktop/Machine.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace machine = desktop::machine;

/// A zone folder with a table, two zones and a link, a local time link and a zone file.
class MachineTest : public testing::Test {
protected:
    MachineTest() : folder(support::scratchPath("machine")), zoneinfo(folder / "zoneinfo") {
        for (const char* zone : {"America/New_York", "Europe/Berlin", "Etc/UTC"}) {
            std::filesystem::create_directories((zoneinfo / zone).parent_path());
            std::ofstream(zoneinfo / zone) << "TZif";
        }
        std::filesystem::create_directories(zoneinfo / "US");
        // A relative link is resolved from the folder it lies in, so this leads from US up to
        // zoneinfo and on to America/New_York.
        std::filesystem::create_symlink("../America/New_York", zoneinfo / "US/Eastern");
        // Columns are separated by tabs, with the country code first and the zone name third.
        // Etc/UTC and US/Eastern are left out on purpose of the tests below.
        std::ofstream(zoneinfo / "zone.tab") << "# country coordinates zone\n"
                                                "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
                                                "DE\t+5230+01322\tEurope/Berlin\tmost of Germany\n";
    }
    ~MachineTest() override { std::filesystem::remove_all(folder); }

    // Sets the scene anew for each call, so calls do not affect one another: the old link is
    // removed, an empty target leaves no link, and the zone file is overwritten, by default with
    // nothing.
    std::string zone(const char* tz, const std::string& localTimeTarget, const std::string& timezone = {}) {
        const std::filesystem::path localtime = folder / "localtime";
        std::filesystem::remove(localtime);
        if (!localTimeTarget.empty())
            std::filesystem::create_symlink(zoneinfo / localTimeTarget, localtime);
        std::ofstream(folder / "timezone") << timezone;
        return machine::timeZoneName(tz, zoneinfo, localtime, folder / "timezone");
    }

    std::filesystem::path folder;
    std::filesystem::path zoneinfo;
};

TEST_F(MachineTest, ReadsTheAvailableMemoryInMebibytes) {
    std::ofstream(folder / "meminfo") << "MemTotal:       16318412 kB\nMemFree:         1200000 kB\n"
                                         "MemAvailable:    3145728 kB\n";
    // The value is given in kB and divided by 1024: 3145728 / 1024 = 3072. The other two lines
    // hold different numbers, so reading the wrong one would show.
    EXPECT_EQ(machine::availableMemory(folder / "meminfo"), 3072);
    std::ofstream(folder / "old") << "MemTotal: 100 kB\n";
    // Without a MemAvailable line the answer is 0, the same as for a file that does not exist;
    // MemTotal does not stand in for it.
    EXPECT_EQ(machine::availableMemory(folder / "old"), 0);
    EXPECT_EQ(machine::availableMemory(folder / "missing"), 0);
    EXPECT_GT(machine::availableMemory(), 0) << "this computer's";
}

TEST_F(MachineTest, FindsTheZoneFromTheVariableTheLinkOrTheFile) {
    EXPECT_EQ(zone("America/New_York", "Europe/Berlin"), "America/New_York") << "the variable first";
    // The leading colon is dropped before the name is looked up.
    EXPECT_EQ(zone(":US/Eastern", ""), "America/New_York") << "its link followed";
    // An absolute path into the zone folder is cut down to the part below it.
    EXPECT_EQ(zone((zoneinfo / "Europe/Berlin").c_str(), ""), "Europe/Berlin");
    // No file of this name lies in the zone folder, so the text is returned unchanged.
    EXPECT_EQ(zone("EST5EDT", ""), "EST5EDT") << "a rule rather than a zone";
    // An empty variable counts as unset, just like the null pointer in the next case.
    EXPECT_EQ(zone("", "Europe/Berlin"), "Europe/Berlin");
    EXPECT_EQ(zone(nullptr, "US/Eastern"), "America/New_York");
    EXPECT_EQ(zone(nullptr, "", "Etc/UTC\n"), "Etc/UTC") << "no link: the zone file";
    EXPECT_EQ(zone(nullptr, "", ""), "");
}

TEST_F(MachineTest, TellsAZoneOfTheUsaByTheZoneTable) {
    EXPECT_TRUE(machine::isZoneInUsa("America/New_York", zoneinfo));
    // The table does not list US/Eastern; it counts because its link leads to America/New_York,
    // which is listed under US.
    EXPECT_TRUE(machine::isZoneInUsa("US/Eastern", zoneinfo));
    EXPECT_FALSE(machine::isZoneInUsa("Europe/Berlin", zoneinfo));
    // A zone that exists but is not in the table belongs to no country, so the answer is false.
    EXPECT_FALSE(machine::isZoneInUsa("Etc/UTC", zoneinfo));
    EXPECT_FALSE(machine::isZoneInUsa("EST5EDT", zoneinfo));
    EXPECT_FALSE(machine::isZoneInUsa("", zoneinfo));
}

} // namespace
