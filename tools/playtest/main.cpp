/*
 * Runs a script of playtest commands from a file or standard input and turns the result into the
 * process's exit status. The command line is parsed into options first, then the driver is built
 * and started from them, and only then are lines fed to the script one by one. The first failure,
 * in starting or in a line, ends the run with status 1 and a message on standard error.
 */
#include "Script.h"

#include "Driver.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>

namespace {

struct Options {
    support::DriverOptions driver;
    bool traces = false;
    /// Empty: standard input.
    std::string script;
};

std::optional<engine::Size> parseSize(const std::string& text) {
    // Limiting each side to five digits means std::stof cannot overflow; the range check then does
    // the finer work, so "99999x100" matches here but is refused below.
    static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, pattern))
        return std::nullopt;
    const engine::Size size{std::stof(parts[1]), std::stof(parts[2])};
    if (size.width < 64 || size.height < 64 || size.width > 8192 || size.height > 8192)
        return std::nullopt;
    return size;
}

/// Reads the command line; when the run should end at once, the exit status, with what to say printed.
std::optional<int> parseOptions(int count, char** words, Options& options) {
    CLI::App app("Runs the game without a window on a virtual clock, as fast as it can, driven by a script.",
                 "playtest");
    std::string size = "720x1280";
    int64_t wallTime = 0;
    uint32_t seed = 0;
    app.add_option("--data", options.driver.dataFolder, "The data folder; a fresh temporary one when left out");
    app.add_option("--resources", options.driver.resourceFolder, "Searched before the built resources");
    app.add_option("--size", size, "The frame's size in pixels")->capture_default_str();
    CLI::Option* time = app.add_option("--time", wallTime, "The wall clock at the start, in seconds since 1970");
    CLI::Option* seeded = app.add_option("--seed", seed, "The random seed");
    app.add_flag("--trace", options.traces, "Prints each notification, sound and Java call");
    app.add_option("SCRIPT", options.script, "The commands, one a line; standard input when left out");
    try {
        app.parse(count, words);
        const auto frame = parseSize(size);
        // Thrown inside the try so that a bad size is printed and given an exit status in the same
        // way as the library's own parse errors.
        if (!frame)
            throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, as 720x1280, got '" + size + "'");
        options.driver.size = *frame;
    } catch (const CLI::ParseError& error) {
        // A request for help arrives as a ParseError too; exit prints the help and returns 0 for
        // it.
        return app.exit(error);
    }
    // An option tests true only if it was given, so without --time or --seed the driver options
    // keep their own defaults instead of the zeros above.
    if (*time)
        options.driver.wallTime = wallTime;
    if (*seeded)
        options.driver.seed = seed;
    if (options.traces)
        options.driver.trace = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    return std::nullopt;
}

int fail(const std::string& why) {
    // Flushed first so that output already produced comes before the error when both streams go to
    // the same place.
    std::cout.flush();
    std::fprintf(stderr, "error: %s\n", why.c_str());
    return 1;
}

int run(const Options& options, std::istream& commands) {
    support::Driver driver(options.driver);
    if (support::Outcome started = driver.start(); !started.isDone())
        return fail(started.failure);
    playtest::Script script(driver, std::cout);
    int number = 0;
    for (std::string line; std::getline(commands, line);) {
        // Blank lines and comments are counted too, so the number in a failure matches the line in
        // the script.
        ++number;
        if (support::Outcome outcome = script.run(line); !outcome.isDone())
            return fail("line " + std::to_string(number) + " (" + line + "): " + outcome.failure);
    }
    return 0;
}

} // namespace

int main(int count, char** words) {
    Options options;
    // Tests whether there is a status, not its value: a status of 0, as after help, must end the
    // program as well.
    if (const auto status = parseOptions(count, words, options))
        return *status;
    if (options.script.empty())
        return run(options, std::cin);
    std::ifstream file(options.script);
    if (!file)
        return fail("cannot read the script " + options.script);
    return run(options, file);
}
