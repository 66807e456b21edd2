// spinlap --scrambles: its arguments, its answers to bad ones, and what it
// prints of each kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scrambles_command.h"
#include "puzzles/scramble.h"
#include "support/command_output.h"
#include "support/temp_files.h"
#include "support/test_random.h"

namespace {

// Each case runs a whole argument vector through ParseCommandLine. A good line must give
// Action::Scrambles with the parsed puzzle, count and kind; a bad one must give Action::Wrong. As
// the first case shows, the count defaults to 1 and the kind to empty when they are not given.
TEST(ScramblesArguments, AreReadStrictly) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* puzzle;
        int count;
        const char* kind;
        const char* error;  // part of the message of a wrong line
    };
    const Case cases[] = {
        {{"spinlap", "--scrambles", "3x3x3"}, true, "3x3x3", 1, "", ""},
        {{"spinlap", "--count", "12", "--scrambles", "sq1", "--kind", "wca"}, true, "sq1", 12, "wca", ""},
        {{"spinlap", "--scrambles", "Mega", "--count", "100000"}, true, "Mega", 100000, "", ""},
        {{"spinlap", "--scrambles"}, false, "", 0, "", "--scrambles needs a value"},
        {{"spinlap", "--scrambles", "2x2x2", "--count", "0"}, false, "", 0, "", "1 to 100000, not 0"},
        {{"spinlap", "--scrambles", "2x2x2", "--count", "100001"}, false, "", 0, "", "1 to 100000"},
        {{"spinlap", "--scrambles", "2x2x2", "--count", "-3"}, false, "", 0, "", "1 to 100000"},
        {{"spinlap", "--scrambles", "2x2x2", "--count", "5x"}, false, "", 0, "", "1 to 100000"},
        {{"spinlap", "--scrambles", "2x2x2", "--count", "99999999999999"}, false, "", 0, "", "1 to 100000"},
        {{"spinlap", "--count", "5"}, false, "", 0, "", "go with --scrambles"},
        {{"spinlap", "--scrambles", "a", "--stats"}, false, "", 0, "", "go separately"},
        {{"spinlap", "--scrambles", "a", "--puzzle", "b"}, false, "", 0, "", "--puzzle goes with"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        // Failures are labelled with the third argument, or the second when there are only two, so
        // c.args[2] is never read past the end of "spinlap --scrambles".
        SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : c.args[1]);
        if (!c.ok) {
            EXPECT_EQ(line.action, CommandLine::Action::Wrong);
            // Only a fragment of the error is matched, so one fragment such as "1 to 100000"
            // covers 0, 100001, -3, "5x" and the overflowing 99999999999999 alike.
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
            continue;
        }
        EXPECT_EQ(line.action, CommandLine::Action::Scrambles);
        EXPECT_EQ(line.scramblePuzzle, c.puzzle);
        EXPECT_EQ(line.count, c.count);
        EXPECT_EQ(line.kind, c.kind);
    }
}

// Captures the exit code and both streams of one PrintScrambles run. The default seed 5 is the one
// the classic test reseeds its own generator with, so both draw the same sequence.
CommandRun Scrambles(const std::string& folder, const std::string& puzzle, int count, const std::string& kind,
               uint32_t seed = 5) {
    TestRandom random;
    random.Seed(seed);
    return CatchOutput([&](std::FILE* out, std::FILE* err) {
        return PrintScrambles(folder, puzzle, count, kind, random.Function(), out, err);
    });
}

// getline drops each newline, and a trailing newline adds no empty last element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A wrong puzzle or kind exits with 2 and lists the known names on err, with nothing on out; a
// count of 0 also exits with 2 even when the puzzle and kind are valid.
TEST(ScramblesCommand, UnknownNamesExitWithTwoAndTheNamesThereAre) {
    const CommandRun puzzle = Scrambles("", "4x4", 1, "");
    EXPECT_EQ(puzzle.code, 2);
    EXPECT_NE(puzzle.err.find("2x2x2, 3x3x3"), std::string::npos) << puzzle.err;
    EXPECT_EQ(puzzle.out, "");
    const CommandRun kind = Scrambles("", "3x3x3", 1, "random");
    EXPECT_EQ(kind.code, 2);
    EXPECT_NE(kind.err.find("classic, wca"), std::string::npos) << kind.err;
    EXPECT_EQ(Scrambles("", "3x3x3", 0, "classic").code, 2);
}

// Classic prints what the timer's classic scrambles give from the same
// generator; the kind comes from the settings unless given.
TEST(ScramblesCommand, PrintsOneScrambleALineOfTheChosenKind) {
    // The fresh folder holds no settings file yet, so this first run, given no kind, prints
    // classic scrambles.
    TempFolder folder;
    const CommandRun classic = Scrambles(folder.Path(), "SQ1", 3, "");
    ASSERT_EQ(classic.code, 0) << classic.err;
    TestRandom random;
    random.Seed(5);
    // Three Generate(6) calls on an equally seeded generator rebuild the expected lines; they
    // match only if PrintScrambles draws nothing else from the generator before them.
    CScramble expected(random.Function());
    std::vector<std::string> want;
    for (int i = 0; i < 3; ++i) want.push_back(expected.Generate(6));
    EXPECT_EQ(Lines(classic.out), want);

    // The setting is written as "WCA" while --kind takes "wca", so this run also requires the
    // setting to be read regardless of case.
    WriteFile(folder.Path() + "/spinlap.ini", "[general]\nscrambles = WCA\n");
    const CommandRun wca = Scrambles(folder.Path(), "Megaminx", 2, "");
    ASSERT_EQ(wca.code, 0) << wca.err;
    const std::vector<std::string> lines = Lines(wca.out);
    ASSERT_EQ(lines.size(), 2u);
    // The WCA's Megaminx form: 77 moves, seven of them U or U'.
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int moves = 0, ups = 0;
        // The >> operator skips whitespace, so each move is non-empty and move[0] is always
        // readable.
        for (std::string move; in >> move; ++moves) ups += move[0] == 'U';
        EXPECT_EQ(moves, 77) << line;
        EXPECT_EQ(ups, 7) << line;
    }
    // Two lines from one run must differ, so the generator advances between scrambles.
    EXPECT_NE(lines[0], lines[1]);
    // --kind beats the setting.
    EXPECT_EQ(Lines(Scrambles(folder.Path(), "sq1", 3, "classic").out), want);
}

}  // namespace
