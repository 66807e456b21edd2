#include "app/command_line.h"

const char* const kUsage =
    "Usage: spinlap                              start the timer\n"
    "       spinlap --import FILE [--puzzle NAME]\n"
    "                                            add the solves of FILE to the current session and exit\n"
    "       spinlap --stats [--puzzle NAME] [--json]\n"
    "                                            print the statistics of the current session and exit\n"
    "       spinlap --help                       show this text\n"
    "\n"
    "FILE is a csTimer export (\"Export to file\") or a Twisty Timer backup (CSV); the\n"
    "format is told from the content. --puzzle sends every solve of the file to one\n"
    "puzzle: 2x2x2 ... 7x7x7, Square-1 (or sq1), Pyraminx, Megaminx, ...\n"
    "--stats shows, for each puzzle with solves, the count, DNFs, mean, deviation and\n"
    "the best and current single, mo3, ao5, ao12, ao50, ao100 and ao1000 by the WCA's\n"
    "rules; --puzzle shows one puzzle, --json prints seconds to the millisecond as JSON.\n"
    "It only reads, so it also works while the timer runs.\n";

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    auto wrong = [&line](const std::string& error) {
        line.action = CommandLine::Action::Wrong;
        line.error = error;
        return line;
    };
    bool import = false, puzzle = false, stats = false, json = false;
    for (int at = 1; at < argc; ++at) {
        const std::string argument = argv[at];
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--import" || argument == "--puzzle") {
            if (at + 1 >= argc) return wrong(argument + " needs a value");
            bool& seen = argument == "--import" ? import : puzzle;
            if (seen) return wrong(argument + " is given twice");
            seen = true;
            (argument == "--import" ? line.file : line.puzzle) = argv[++at];
            continue;
        }
        if (argument == "--stats" || argument == "--json") {
            bool& seen = argument == "--stats" ? stats : json;
            if (seen) return wrong(argument + " is given twice");
            seen = true;
            continue;
        }
        return wrong("unknown argument \"" + argument + "\"");
    }
    if (import && stats) return wrong("--import and --stats go separately");
    if (json && !stats) return wrong("--json goes with --stats");
    if (puzzle && !import && !stats) return wrong("--puzzle goes with --import or --stats");
    if (import) line.action = CommandLine::Action::Import;
    if (stats) {
        line.action = CommandLine::Action::Stats;
        line.json = json;
    }
    return line;
}
