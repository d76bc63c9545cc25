/*
 * Reads the options, then runs the game or returns the parser's exit code.
 */
#include "desktop/DesktopGame.h"
#include "desktop/Options.h"

int main(int count, char** words) {
    const desktop::ParsedOptions parsed = desktop::parseOptions(count, words);
    if (parsed.exitCode)
        return *parsed.exitCode;
    return desktop::DesktopGame(parsed.options).run();
}
