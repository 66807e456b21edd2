// The command line's import into a data folder: what it writes, what it
// prints, and that a failure of any kind leaves the profile byte for byte.
#include "app/import_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "platform/folder_lock.h"
#include "session/journal.h"
#include "session/storage.h"
#include "support/session_test_support.h"
#include "support/command_output.h"
#include "support/temp_files.h"

namespace {

// Path of a file among the import fixtures, built on LAPVANE_SOURCE_DIR, which the code splices in
// as a string literal.
std::string FixturePath(const char* name) {
    return std::string(LAPVANE_SOURCE_DIR) + "/tests/fixtures/import/" + name;
}

using ImportRun = CommandRun;

// Runs the import with its output caught in memory.
ImportRun Import(const std::string& folder, const std::string& file, const std::string& puzzle = "") {
    // The output is caught so the tests can match its lines, and a puzzle name, when given, sends
    // every row of the file to that puzzle.
    return CatchOutput([&](std::FILE* out, std::FILE* err) { return ImportIntoFolder(folder, file, puzzle, out, err); });
}

// Each test starts from a profile with one 3x3x3 solve dated 1600000060, so an import has to merge
// around a solve the user already had.
class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        PuzzleSessions earlier;
        earlier[1].notches = {MakeNotch(1600000060, 14.5f, FLAG_NONE, "already here", "mine")};
        ASSERT_TRUE(CStorage().Save(Profile(), earlier));
    }
    std::string Profile() const { return m_folder.File("spinlap.profile"); }
    // The load's result is not checked: a profile that cannot be read gives empty sessions, which
    // the size assertions then catch.
    PuzzleSessions Stored() const {
        PuzzleSessions sessions;
        CStorage().Load(Profile(), sessions);
        return sessions;
    }

    TempFolder m_folder;
};

// The file's 3x3x3 solves are dated 1600000000, 1600000050 and 1600000100, so the existing
// 1600000060 must end up third; the rows below are in that date order.
TEST_F(ImportCommand, AddsTheSolvesInDateOrderAndASecondImportAddsNothing) {
    const ImportRun first = Import(m_folder.Path(), FixturePath("cstimer.json"));
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("Read csTimer export from "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("  2x2x2: 1 added, 0 already there\n  3x3x3: 3 added, 0 already there\n"),
              std::string::npos)
        << first.out;
    // A session of a type the program does not keep is skipped and reported with its solve count,
    // not added.
    EXPECT_NE(first.out.find("Skipped session \"Clock\" (type \"clkwca\", 2 solves)"), std::string::npos)
        << first.out;

    // Exactly as the file says, merged with the solve that was there.
    const PuzzleSessions stored = Stored();
    struct Row {
        int64_t date;
        float time;
        int flag;
        const char* scramble;
        const char* comment;
    };
    const Row expected[] = {
        {1600000000, 12.345f, FLAG_NONE, "R U R' U'", ""},
        {1600000050, 20.5f, FLAG_DNF, "L D", "gave up \"early\" second line"},
        {1600000060, 14.5f, FLAG_NONE, "already here", "mine"},
        {1600000100, 10.0f, FLAG_PLUS2, "F2 B2", "plus two"},
    };
    ASSERT_EQ(stored[1].notches.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Notch& notch = stored[1].notches[i];
        EXPECT_EQ(notch.date, expected[i].date) << i;
        // Times are compared in whole milliseconds, since a float such as 12.345f need not hold
        // the exact decimal; both sides round to 12345.
        EXPECT_EQ(std::lround(notch.time * 1000.0f), std::lround(expected[i].time * 1000.0f)) << i;
        EXPECT_EQ(notch.flag, expected[i].flag) << i;
        EXPECT_EQ(notch.scramble, expected[i].scramble) << i;
        EXPECT_EQ(notch.comments, expected[i].comment) << i;
    }
    // Session 0 holds the single solve the 2x2x2 line reported.
    ASSERT_EQ(stored[0].notches.size(), 1u);

    const std::string before = ReadFile(Profile());
    // Every solve is now a duplicate, so the import adds none and the profile stays byte for byte.
    const ImportRun second = Import(m_folder.Path(), FixturePath("cstimer.json"));
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.out.find("  3x3x3: 0 added, 3 already there\n"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("0 solves added"), std::string::npos) << second.out;
    EXPECT_EQ(ReadFile(Profile()), before);

    // Twisty Timer's file goes to the same sessions; forced to one puzzle here.
    const ImportRun twisty = Import(m_folder.Path(), FixturePath("twisty.csv"), "Pyraminx");
    EXPECT_EQ(twisty.code, 0) << twisty.err;
    EXPECT_EQ(Stored()[7].notches.size(), 4u);
}

TEST_F(ImportCommand, AFileThatCannotBeReadChangesNothing) {
    const std::string before = ReadFile(Profile());
    struct Case {
        const char* name;
        std::string content;  // written to the file; "-" for no file at all
        const char* message;
    };
    // The binary case is built with an explicit length of ten because it holds zero bytes at which
    // a plain literal would end.
    const Case cases[] = {
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a csTimer export (JSON), a Twisty Timer backup"},
        {"empty", "", "the file is empty"},
        {"truncated json", "{\"session1\":[[[0,12345],\"R U\",\"\",16000", "the JSON cannot be read"},
        {"wrong header", "Puzzle,Time,Date\n333,1000,1600000000000\n", "not a csTimer export (JSON), a Twisty"},
        {"missing", "-", "cannot read"},
        {"only unknown puzzles", "Puzzle,Category,Time(millis),Date(millis),Scramble,Penalty,Comment\n"
                                 "skewb;Normal;1000;1600000000000;x;0;\n",
         "holds no solve Lapvane can keep"},
    };
    for (const Case& c : cases) {
        const std::string file = m_folder.File("import-file");
        // Removed first, so the "-" case really has no file and the other cases start from
        // nothing.
        std::filesystem::remove(file);
        if (c.content != "-") WriteFile(file, c.content);
        const ImportRun run = Import(m_folder.Path(), file);
        EXPECT_NE(run.code, 0) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << c.name << ": " << run.err;
        // Besides its own message, every failure says nothing was imported and leaves the profile
        // byte for byte.
        EXPECT_EQ(ReadFile(Profile()), before) << c.name;
    }
    // A puzzle name that is not known is a usage error, code 2, unlike the code 1 of a file that
    // cannot be imported.
    EXPECT_EQ(Import(m_folder.Path(), FixturePath("twisty.csv"), "clock").code, 2);
    EXPECT_EQ(ReadFile(Profile()), before);
}

TEST_F(ImportCommand, RefusesWhileTheProgramRunsOnTheFolderOrTheProfileHoldsOtherLines) {
    const std::string before = ReadFile(Profile());
    {
        // While this lock holds the folder, as a running program would, the import refuses with
        // code 1.
        CFolderLock running(m_folder.Path());
        ASSERT_EQ(running.GetState(), CFolderLock::State::Held);
        const ImportRun run = Import(m_folder.Path(), FixturePath("cstimer.json"));
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("already running"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(Profile()), before);
    }
    // Saving would drop a line the program keeps aside for the user.
    WriteFile(Profile(), before + "3X3X3 = not a solve\n");
    // A line that is no solve makes the import refuse with code 1, and the profile keeps that
    // line.
    const ImportRun run = Import(m_folder.Path(), FixturePath("cstimer.json"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("holds lines that are no solves"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(Profile()), before + "3X3X3 = not a solve\n");
}

// After a killed run the journal holds its solves: the import counts them
// as there (one of them is also in the file), writes them into the new
// profile with the imported ones, and starts the journal anew, so that no
// start applies them twice. A journal of another profile stops the import.
TEST_F(ImportCommand, TheSolvesOfTheJournalAreKeptOnceAndAJournalOfAnotherProfileStopsIt) {
    CStorage storage;
    PuzzleSessions read;
    storage.Load(Profile(), read);
    const std::string journalPath = Profile() + ".journal";
    {
        CJournal journal(journalPath, {});
        // Begun on the stamp of the profile as it stands, so the journal follows it and its
        // records count as solves already kept.
        ASSERT_TRUE(journal.Begin(storage.GetStamp()));
        JournalRecord record;
        record.kind = JournalRecord::Kind::Add;
        record.puzzle = 1;
        record.notch = MakeNotch(1600000100, 10.0f, FLAG_PLUS2, "F2 B2", "plus two");  // also in the file
        ASSERT_TRUE(journal.Append(record));
        record.notch = MakeNotch(1700000000, 9.0f, FLAG_NONE, "killed run", "");
        ASSERT_TRUE(journal.Append(record));
    }
    const ImportRun run = Import(m_folder.Path(), FixturePath("cstimer.json"));
    ASSERT_EQ(run.code, 0) << run.err;
    // Of the file's three 3x3x3 solves, the one dated 1600000100 is already in the journal: 2
    // added, 1 already there.
    EXPECT_NE(run.out.find("  3x3x3: 2 added, 1 already there\n"), std::string::npos) << run.out;

    PuzzleSessions sessions;
    CStorage reread;
    reread.Load(Profile(), sessions);
    std::vector<std::string> scrambles;
    for (const Notch& notch : sessions[1].notches) scrambles.push_back(notch.scramble.str());
    // The journal's other solve, dated 1700000000, is now in the profile, last in date order.
    EXPECT_EQ(scrambles, (std::vector<std::string>{"R U R' U'", "L D", "already here", "F2 B2", "killed run"}));
    int64_t start = 0;
    // Read against the new profile's stamp, the journal follows it and holds no changes, so a
    // later start cannot apply its solves a second time.
    const JournalReading reading = CJournal(journalPath, {}).Read(reread.GetStamp(), sessions, &start);
    EXPECT_EQ(reading.state, JournalReading::State::Follows);
    EXPECT_EQ(reading.changes, 0u);

    // Another program's profile now: the journal is not its to fold.
    const std::string journalBefore = ReadFile(journalPath);
    PuzzleSessions other;
    other[1].notches = {MakeNotch(1500000000, 20.0f, FLAG_NONE, "elsewhere", "")};
    // A profile saved fresh has its own stamp, which the journal left by the earlier import does
    // not follow.
    ASSERT_TRUE(CStorage().Save(Profile(), other));
    const std::string profileBefore = ReadFile(Profile());
    const ImportRun refused = Import(m_folder.Path(), FixturePath("twisty.csv"), "Pyraminx");
    EXPECT_EQ(refused.code, 1);
    // The refusal leaves both the profile and the journal byte for byte.
    EXPECT_NE(refused.err.find("does not follow the profile"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(Profile()), profileBefore);
    EXPECT_EQ(ReadFile(journalPath), journalBefore);
}

TEST_F(ImportCommand, IntoAFolderWithoutAProfileOneIsMade) {
    TempFolder empty;
    // Without a profile one is made, and sessions 6 and 9 get one solve each.
    const ImportRun run = Import(empty.Path(), FixturePath("cstimer_strings.json"), "");
    EXPECT_EQ(run.code, 0) << run.err;
    PuzzleSessions stored;
    ASSERT_TRUE(CStorage().Load(empty.File("spinlap.profile"), stored));
    EXPECT_EQ(stored[6].notches.size(), 1u);
    EXPECT_EQ(stored[9].notches.size(), 1u);
}

// Every case must parse to exactly this action; --help wins over --stats and --version over
// --json, while a bare --json or --puzzle is refused.
TEST(CommandLineArguments, AreReadStrictly) {
    struct Case {
        std::vector<const char*> args;
        CommandLine::Action action;
        const char* file;
        const char* puzzle;
        bool json;
        const char* error;  // part of the message of a wrong line
    };
    using A = CommandLine::Action;
    const Case cases[] = {
        {{"spinlap"}, A::Run, "", "", false, ""},
        {{"spinlap", "--help"}, A::Help, "", "", false, ""},
        {{"spinlap", "--stats", "--help"}, A::Help, "", "", false, ""},
        {{"spinlap", "--version"}, A::Version, "", "", false, ""},
        {{"spinlap", "--json", "--version"}, A::Version, "", "", false, ""},
        {{"spinlap", "--import", "a.json"}, A::Import, "a.json", "", false, ""},
        {{"spinlap", "--puzzle", "sq1", "--import", "b.csv"}, A::Import, "b.csv", "sq1", false, ""},
        {{"spinlap", "--stats"}, A::Stats, "", "", false, ""},
        {{"spinlap", "--json", "--stats", "--puzzle", "Mega"}, A::Stats, "", "Mega", true, ""},
        {{"spinlap", "--import"}, A::Wrong, "", "", false, "--import needs a value"},
        {{"spinlap", "--puzzle", "sq1"}, A::Wrong, "", "", false, "--puzzle goes with --import, --export or --stats"},
        {{"spinlap", "--import", "a", "--import", "b"}, A::Wrong, "", "", false, "given twice"},
        {{"spinlap", "a.json"}, A::Wrong, "", "", false, "unknown argument \"a.json\""},
        {{"spinlap", "--json"}, A::Wrong, "", "", false, "--json goes with --stats"},
        {{"spinlap", "--stats", "--stats"}, A::Wrong, "", "", false, "--stats is given twice"},
        {{"spinlap", "--stats", "--import", "a.json"}, A::Wrong, "", "", false, "go separately"},
        {{"spinlap", "--stats", "--puzzle"}, A::Wrong, "", "", false, "--puzzle needs a value"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        // The first argument labels a failure, or "no argument" for the bare program name.
        const std::string where = c.args.size() > 1 ? c.args[1] : "no argument";
        EXPECT_EQ(line.action, c.action) << where;
        // For a wrong line only the message is checked, by a part of it.
        if (c.action == A::Wrong) {
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
            continue;
        }
        EXPECT_EQ(line.file, c.file) << where;
        EXPECT_EQ(line.puzzle, c.puzzle) << where;
        EXPECT_EQ(line.json, c.json) << where;
    }
}

}  // namespace
