/*
 * Turns argv into a CommandLine in one pass, then checks how the options combine to choose the
 * action. Options with a value consume the next argument, and the others set a flag; each may
 * appear only once. Any error returns at once as Action::Wrong with a message. --help returns Help
 * as soon as it is met, so later arguments are never read. With no arguments the action stays Run.
 */
#include "app/command_line.h"

const char* const kUsage =
    "Usage: spinlap                              start the timer\n"
    "       spinlap --import FILE [--puzzle NAME]\n"
    "                                            add the solves of FILE to the current session and exit\n"
    "       spinlap --export FILE --format cstimer|csv [--puzzle NAME] [--force]\n"
    "                                            write the current session to FILE and exit\n"
    "       spinlap --stats [--puzzle NAME] [--json]\n"
    "                                            print the statistics of the current session and exit\n"
    "       spinlap --scrambles PUZZLE [--count N] [--kind classic|wca]\n"
    "                                            print N scrambles of PUZZLE, one a line, and exit\n"
    "       spinlap --help                       show this text\n"
    "\n"
    "FILE is a csTimer export (\"Export to file\"), a Twisty Timer backup (CSV) or a\n"
    "Lapvane profile (spinlap.profile from another machine); the format is told from\n"
    "the content. --puzzle sends every solve of the file to one puzzle: 2x2x2 ...\n"
    "7x7x7, Square-1 (or sq1), Pyraminx, Megaminx, ...\n"
    "--export writes a file csTimer imports (cstimer) or a spreadsheet (csv); --puzzle\n"
    "writes one puzzle. An existing FILE is left as it is unless --force is given.\n"
    "--stats shows, for each puzzle with solves, the count, DNFs, mean, deviation and\n"
    "the best and current single, mo3, ao5, ao12, ao50, ao100 and ao1000 by the WCA's\n"
    "rules; --puzzle shows one puzzle, --json prints seconds to the millisecond as JSON.\n"
    "It only reads, so it also works while the timer runs.\n"
    "--scrambles takes the names --puzzle takes; N is 1 (the default) to 100000; the\n"
    "kind is the timer's setting unless --kind says otherwise.\n";

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // Sets the error and returns a copy of line, so each failure is a single `return wrong(...)`.
    auto wrong = [&line](const std::string& error) {
        line.action = CommandLine::Action::Wrong;
        line.error = error;
        return line;
    };
    // One flag per option: it rejects a second use of the option and feeds the combination checks
    // after the loop.
    bool import = false, puzzle = false, stats = false, json = false;
    bool exporting = false, format = false, force = false;
    bool scrambles = false, count = false, kind = false;
    // Starts at 1 to skip the program's own name.
    for (int at = 1; at < argc; ++at) {
        const std::string argument = argv[at];
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--import" || argument == "--export" || argument == "--puzzle" || argument == "--format") {
            // An option with a value that is the last argument is rejected, so argv is never read
            // past argc.
            if (at + 1 >= argc) return wrong(argument + " needs a value");
            // seen refers to this option's own flag, so one duplicate check serves all four
            // options; whatever the earlier tests do not match falls through to format.
            bool& seen = argument == "--import"   ? import
                         : argument == "--export" ? exporting
                         : argument == "--puzzle" ? puzzle
                                                  : format;
            if (seen) return wrong(argument + " is given twice");
            seen = true;
            const std::string value = argv[++at];
            if (argument == "--puzzle") line.puzzle = value;
            else if (argument == "--format") line.format = value;
            else line.file = value;
            continue;
        }
        if (argument == "--scrambles" || argument == "--count" || argument == "--kind") {
            if (at + 1 >= argc) return wrong(argument + " needs a value");
            bool& seen = argument == "--scrambles" ? scrambles : argument == "--count" ? count : kind;
            if (seen) return wrong(argument + " is given twice");
            seen = true;
            const std::string value = argv[++at];
            if (argument == "--scrambles") {
                line.scramblePuzzle = value;
            } else if (argument == "--kind") {
                line.kind = value;
            } else {
                // Digits only: "5x", "-3" or "1e9" is no count.
                if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos)
                    return wrong("--count takes a number from 1 to 100000, not \"" + value + "\"");
                line.count = std::stoi(value);
                if (line.count < 1 || line.count > 100000)
                    return wrong("--count takes a number from 1 to 100000, not " + value);
            }
            continue;
        }
        if (argument == "--stats" || argument == "--json" || argument == "--force") {
            bool& seen = argument == "--stats" ? stats : argument == "--json" ? json : force;
            if (seen) return wrong(argument + " is given twice");
            seen = true;
            continue;
        }
        return wrong("unknown argument \"" + argument + "\"");
    }
    // At most one of the four actions may be asked for.
    if (static_cast<int>(import) + static_cast<int>(exporting) + static_cast<int>(stats) +
            static_cast<int>(scrambles) > 1)
        return wrong("--import, --export, --stats and --scrambles go separately");
    if ((format || force) && !exporting) return wrong("--format and --force go with --export");
    if (exporting && !format) return wrong("--export needs --format cstimer or --format csv");
    if ((count || kind) && !scrambles) return wrong("--count and --kind go with --scrambles");
    if (json && !stats) return wrong("--json goes with --stats");
    // --scrambles names its puzzle as its own value, so --puzzle is refused alongside it.
    if (puzzle && !import && !exporting && !stats) return wrong("--puzzle goes with --import, --export or --stats");
    // At most one of these four flags is true here, so the order of the assignments does not
    // matter; force and json are copied only for their own action and otherwise stay false.
    if (import) line.action = CommandLine::Action::Import;
    if (exporting) {
        line.action = CommandLine::Action::Export;
        line.force = force;
    }
    if (scrambles) line.action = CommandLine::Action::Scrambles;
    if (stats) {
        line.action = CommandLine::Action::Stats;
        line.json = json;
    }
    // If none of the four actions was given, the action stays Run.
    return line;
}
