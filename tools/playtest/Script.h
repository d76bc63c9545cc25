#pragma once

#include "Driver.h"

#include <ostream>
#include <string>

namespace playtest {

/// Reads commands, one a line, and does each on the driver. What a command shows goes to `out`.
class Script {
public:
    Script(support::Driver& driver, std::ostream& out) : _driver(driver), _out(out) {}

    /// Does one line; blank lines and lines that begin with # do nothing. A failure says why.
    support::Outcome run(const std::string& line);

private:
    support::Outcome runCommand(const std::string& command, const std::string& rest);
    support::Outcome runFinger(const std::string& command, const std::string& rest);
    /// What the host answers and reports from now on.
    support::Outcome runHost(const std::string& command, const std::string& rest);

    support::Driver& _driver;
    std::ostream& _out;
};

} // namespace playtest
