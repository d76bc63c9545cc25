/*
 * Turns one line of text into at most one action on the driver or its Java host and hands back the
 * outcome. A line is trimmed and cut at its first blank into a command and the rest, which is then
 * matched against the known commands; finger and host commands go on to methods of their own.
 * Arguments are checked before anything is acted on, so a malformed command gives a usage failure
 * and changes nothing. Nothing is remembered here between lines: what a command leaves behind
 * lives in the driver and the host.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <type_traits>
#include <vector>

namespace playtest {
namespace {

using support::Outcome;

// The carriage return counts as a blank so that a line with a CRLF ending, from which std::getline
// may strip just the newline, still gives a clean last word.
constexpr const char* blanks = " \t\r";

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone must leave here, since substr throws when its start is npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

std::vector<std::string> split(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

/// The whole word as a number; false, leaving `value` as it was, when it is not one.
template <class Number>
bool parse(const std::string& word, Number& value) {
    Number parsed{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    // from_chars stops at the first character it cannot use without calling that an error, so the
    // end is checked too: "12x" parses as 12 with the end at the x, and is refused.
    if (error != std::errc() || end != word.data() + word.size())
        return false;
    // from_chars accepts words such as "inf" and "nan" for floating-point types, so they are
    // turned away here.
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(parsed))
            return false;
    value = parsed;
    return true;
}

Outcome usage(const char* form) {
    return Outcome::fail(std::string("usage: ") + form);
}

} // namespace

Outcome Script::run(const std::string& line) {
    const std::string text = trim(line);
    if (text.empty() || text.front() == '#')
        return Outcome::done();
    // Only the first run of blanks separates: "type a  b" becomes "type" and "a  b", with both
    // inner blanks kept for commands that take the rest whole.
    const size_t blank = text.find_first_of(blanks);
    if (blank == std::string::npos)
        return runCommand(text, {});
    return runCommand(text.substr(0, blank), trim(text.substr(blank)));
}

Outcome Script::runCommand(const std::string& command, const std::string& rest) {
    const std::vector<std::string> words = split(rest);
    if (command == "wait") {
        double seconds = 0;
        return words.size() == 1 && parse(words[0], seconds) ? _driver.wait(seconds) : usage("wait SECONDS");
    }
    if (command == "until") {
        // A lone "until scene" has one word, so it skips this form and is passed on below as a
        // path.
        if (words.size() == 2 && words[0] == "scene")
            return _driver.untilScene(words[1]);
        return words.size() == 1 ? _driver.untilVisible(words[0]) : usage("until scene CLASS, or until PATH");
    }
    if (command == "tap")
        return words.size() == 1 ? _driver.tap(words[0]) : usage("tap PATH");
    if (command == "play") {
        // Stays 0 when no argument is given, so a plain "play" is the same as "play 0".
        double late = 0;
        if (words.size() > 1 || (words.size() == 1 && !parse(words[0], late)))
            return usage("play [LATE_MS]");
        return _driver.play(late);
    }
    if (command == "down" || command == "move" || command == "up")
        return runFinger(command, rest);
    // Passes the rest, not the words, because splitting would lose the exact blanks between them.
    if (command == "type")
        return rest.empty() ? usage("type TEXT") : _driver.type(rest);
    if (command == "background" || command == "foreground") {
        if (!words.empty())
            return Outcome::fail(command + " takes nothing more");
        return command == "background" ? _driver.background() : _driver.foreground();
    }
    if (command == "text") {
        // The text is written only on success; a failure travels back in the outcome for the
        // caller to report.
        Outcome outcome = words.size() == 1 ? _driver.text(words[0]) : usage("text PATH");
        if (outcome.isDone())
            _out << outcome.output << '\n';
        return outcome;
    }
    if (command == "tree") {
        _out << _driver.tree();
        return Outcome::done();
    }
    if (command == "shot")
        return rest.empty() ? usage("shot FILE") : _driver.shot(rest);
    if (command == "ads" || command == "board" || command == "network")
        return runHost(command, rest);
    return Outcome::fail("unknown command '" + command + "'");
}

Outcome Script::runHost(const std::string& command, const std::string& rest) {
    desktop::DesktopJavaHost& host = _driver.java();
    if (command == "ads") {
        static const std::map<std::string, desktop::VideoAnswer> answers = {
            {"watched", desktop::VideoAnswer::Watched},
            {"cancelled", desktop::VideoAnswer::Cancelled},
            {"none", desktop::VideoAnswer::None},
        };
        // Looks up the whole rest, so an extra word, as in "ads none now", finds no answer and
        // gets the usage failure.
        const auto answer = answers.find(rest);
        if (answer == answers.end())
            return usage("ads watched|cancelled|none");
        host.setVideoAnswer(answer->second);
        return Outcome::done();
    }
    if (command == "board") {
        if (rest.empty())
            return usage("board FILE");
        std::ifstream file(rest, std::ios::binary);
        std::string reply((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The buffer iterators leave the stream's own state alone, so this catches a file that did
        // not open. An empty file passes and sets an empty reply.
        if (!file && !file.eof())
            return Outcome::fail("cannot read the board " + rest);
        host.setBoardReply(std::move(reply));
        return Outcome::done();
    }
    if (rest != "on" && rest != "off")
        return usage("network on|off");
    const bool available = rest == "on";
    // Asking for the state already in force is a failure, so "network off" twice in a row fails
    // the second time.
    if (host.isNetworkAvailable() == available)
        return Outcome::fail("the network is " + rest + " already");
    host.setNetworkAvailable(available);
    return Outcome::done();
}

Outcome Script::runFinger(const std::string& command, const std::string& rest) {
    const std::vector<std::string> words = split(rest);
    int id = 0;
    // The short form of "up" carries no point. If its one word is not a whole number, control
    // falls through to the count check below and ends in the usage failure.
    if (command == "up" && words.size() == 1 && parse(words[0], id))
        return _driver.up(id);
    engine::Vec2 point;
    if (words.size() != 3 || !parse(words[0], id) || !parse(words[1], point.x) || !parse(words[2], point.y))
        return usage(command == "up" ? "up ID" : command == "down" ? "down ID X Y" : "move ID X Y");
    if (command == "down")
        return _driver.down(id, point);
    // Three words with "up" lift the finger at a given point: "up 1 10 20" gets here with id 1 and
    // point 10, 20.
    return command == "move" ? _driver.move(id, point) : _driver.up(id, point);
}

} // namespace playtest
