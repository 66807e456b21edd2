// What the program was asked to do on its command line. With no arguments it
// starts the timer, as always.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { Run, Help, Version, Import, Stats, Scrambles, Wrong };
    Action action = Action::Run;
    std::string file;    // Import: the file to read
    std::string puzzle;  // Import, Stats: --puzzle NAME, empty when not given
    bool json = false;   // Stats: --json
    std::string scramblePuzzle;  // Scrambles: the puzzle
    int count = 1;               // Scrambles: --count N
    std::string kind;            // Scrambles: --kind, empty when not given
    std::string error;   // Wrong: what is wrong
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text of --help.
extern const char* const kUsage;

// The line --version prints: the program's name and the project's version.
extern const char* const kVersionLine;
