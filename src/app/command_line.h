// What the program was asked to do on its command line. With no arguments it
// starts the timer, as always.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { Run, Help, Import, Export, Stats, Scrambles, Wrong };
    Action action = Action::Run;
    std::string file;    // Import: the file to read; Export: the file to write
    std::string puzzle;  // Import, Export, Stats: --puzzle NAME, empty when not given
    std::string format;  // Export: --format, "cstimer" or "csv" (checked by the export)
    bool force = false;  // Export: --force, an existing file may be replaced
    bool json = false;   // Stats: --json
    std::string scramblePuzzle;  // Scrambles: the puzzle
    int count = 1;               // Scrambles: --count N
    std::string kind;            // Scrambles: --kind, empty when not given
    std::string error;   // Wrong: what is wrong
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text of --help.
extern const char* const kUsage;
