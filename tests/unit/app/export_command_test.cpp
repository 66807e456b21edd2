// The command line's export from a data folder: the file it writes, the
// round trip back through --import, and that a refusal of any kind leaves an
// existing file byte for byte and no temporary behind.
#include "app/export_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/import_command.h"
#include "platform/folder_lock.h"
#include "session/journal.h"
#include "session/storage.h"
#include "support/command_output.h"
#include "support/temp_files.h"

namespace {

// Path of a file among the import fixtures, built on LAPVANE_SOURCE_DIR, which the code splices in
// as a string literal.
std::string FixturePath(const char* name) {
    return std::string(LAPVANE_SOURCE_DIR) + "/tests/fixtures/import/" + name;
}

// Runs the export with its standard output and error caught, so a test checks the exit code and
// both texts; by default every puzzle is exported and an existing file is refused.
CommandRun Export(const std::string& folder, const std::string& file, const std::string& format,
                  const std::string& puzzle = "", bool force = false) {
    return CatchOutput([&](std::FILE* out, std::FILE* err) {
        return ExportFromFolder(folder, file, format, puzzle, force, out, err);
    });
}

// No puzzle is forced, so each session goes to the puzzle the file names.
CommandRun Import(const std::string& folder, const std::string& file) {
    return CatchOutput([&](std::FILE* out, std::FILE* err) {
        return ImportIntoFolder(folder, file, "", out, err);
    });
}

// Sorted, so comparisons do not depend on directory order; the tests use it to show that nothing
// but the expected file, such as a temporary, is left in a folder.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A data folder whose profile holds the solves of the csTimer fixture and
// a solve the timer measured, with its six digits.
class ExportCommand : public ::testing::Test {
protected:
    // Every test here relies on this import succeeding, and the added solve lands in session 1,
    // the 3x3x3 session the later output names.
    void SetUp() override {
        const CommandRun run = Import(m_data.Path(), FixturePath("cstimer_round_trip.json"));
        ASSERT_EQ(run.code, 0) << run.err;
        PuzzleSessions sessions;
        ASSERT_TRUE(CStorage().Load(Profile(), sessions));
        Notch timed;
        timed.date = 1700000900;
        timed.time = 8.76543f;
        timed.scramble = "B2 L'";
        sessions[1].notches.push_back(timed);
        // Written as the timer's fold would leave it: no journal of an older profile beside it.
        std::filesystem::remove(Profile() + ".journal");
        ASSERT_TRUE(CStorage().Save(Profile(), sessions));
    }
    // The profile's fixed name inside the data folder.
    std::string Profile() const { return m_data.File("spinlap.profile"); }

    // The profile and the export targets live in separate folders, so Names(m_out.Path()) sees
    // only what an export wrote.
    TempFolder m_data;
    TempFolder m_out;
};

// Ten solves of six puzzles are the fixture's solves plus the one SetUp added; importing the
// export into an empty folder must then rebuild the profile byte for byte, the timed solve's extra
// digits included.
TEST_F(ExportCommand, ACsTimerFileImportedIntoAnEmptyFolderGivesTheSameProfile) {
    const std::string file = m_out.File("solves.json");
    const CommandRun run = Export(m_data.Path(), file, "cstimer");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote 10 solves of 6 puzzles to " + file + " (csTimer import file)\n");
    EXPECT_EQ(run.err, "");
    // Only the target is in the folder afterwards, so any temporary the export wrote on the way
    // has been renamed or removed.
    EXPECT_EQ(Names(m_out.Path()), std::vector<std::string>{"solves.json"});

    TempFolder empty;
    const CommandRun back = Import(empty.Path(), file);
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(ReadFile(empty.File("spinlap.profile")), ReadFile(Profile()));

    // One puzzle alone.
    const std::string one = m_out.File("pyraminx.csv");
    // The puzzle is asked for as "pyraminx" while the row carries "Pyraminx", so the lookup is not
    // bound to the displayed spelling.
    const CommandRun pyraminx = Export(m_data.Path(), one, "csv", "pyraminx");
    EXPECT_EQ(pyraminx.code, 0) << pyraminx.err;
    EXPECT_EQ(pyraminx.out, "Wrote 1 solve of 1 puzzle to " + one + " (CSV)\n");
    const std::string text = ReadFile(one);
    // Rows end in CRLF, so the header is the text up to the first one.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "puzzle,date,time_ms,penalty,scramble,comment");
    EXPECT_NE(text.find("\r\nPyraminx,"), std::string::npos) << text;
    // No 3x3x3 text anywhere shows the other puzzles were left out.
    EXPECT_EQ(text.find("3x3x3"), std::string::npos) << text;
}

TEST_F(ExportCommand, SolvesStillInTheJournalAreExportedToo) {
    // A run killed after a solve leaves it in the journal, not yet in the profile.
    CStorage storage;
    PuzzleSessions sessions;
    ASSERT_TRUE(storage.Load(Profile(), sessions));
    CJournal journal(Profile() + ".journal", nullptr);
    // The journal begins on the profile's own stamp, so it counts as following that profile and
    // its record is one the export has to apply on top of the stored solves.
    ASSERT_TRUE(journal.Begin(storage.GetStamp()));
    JournalRecord solve;
    solve.kind = JournalRecord::Kind::Add;
    solve.puzzle = 1;
    solve.notch.date = 1700001000;
    solve.notch.time = 11.5f;
    solve.notch.scramble = "F2 D' journal";
    ASSERT_TRUE(journal.Append(solve));
    journal.Close();

    const std::string file = m_out.File("all.csv");
    const CommandRun run = Export(m_data.Path(), file, "csv");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(ReadFile(file).find("F2 D' journal"), std::string::npos);
}

// The other machine's copy lacks the first 3x3x3 solve and has one of its own: with four solves in
// session 1 here, it holds 4 - 1 + 1 = 4, of which 3 are already there and 1 is new, giving 5;
// dated 1700000950, after the SetUp solve's 1700000900, the new one sorts last.
TEST_F(ExportCommand, TheProfileOfAnotherMachineJoinsOnce) {
    // The other machine solved too, and has some of the same solves.
    TempFolder other;
    PuzzleSessions sessions;
    ASSERT_TRUE(CStorage().Load(Profile(), sessions));
    sessions[1].notches.erase(sessions[1].notches.begin());
    Notch own;
    own.date = 1700000950;
    own.time = 7.5f;
    sessions[1].notches.push_back(own);
    ASSERT_TRUE(CStorage().Save(other.File("spinlap.profile"), sessions));
    // Named the way a sync tool names a conflict; the output shows the import reads it as a
    // profile, not as a foreign export.
    const std::string copy = m_out.File("spinlap (conflicted copy).profile");
    std::filesystem::copy_file(other.File("spinlap.profile"), copy);

    const CommandRun run = Import(m_data.Path(), copy);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Read Lapvane profile from "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  3x3x3: 1 added, 3 already there\n"), std::string::npos) << run.out;
    PuzzleSessions merged;
    ASSERT_TRUE(CStorage().Load(Profile(), merged));
    ASSERT_EQ(merged[1].notches.size(), 5u);
    EXPECT_EQ(merged[1].notches.back().date, 1700000950);

    const std::string before = ReadFile(Profile());
    // A second import of the same copy finds every solve present, prints 0 added and leaves the
    // profile byte for byte.
    const CommandRun again = Import(m_data.Path(), copy);
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("0 solves added"), std::string::npos) << again.out;
    EXPECT_EQ(ReadFile(Profile()), before);
}

TEST_F(ExportCommand, RefusalsLeaveAnExistingFileAsItWas) {
    const std::string file = m_out.File("kept.csv");
    WriteFile(file, "my spreadsheet\n");
    ::chmod(file.c_str(), 0644);
    struct Case {
        const char* name;
        std::string format, puzzle;
        int code;
        const char* message;
    };
    // Each case fails before anything is written: code 2 for a name that is not known, code 1 for
    // a refusal about the file or the data; 7x7x7 is a known puzzle whose session is empty, hence
    // 1 rather than 2.
    const Case cases[] = {
        {"the file exists", "csv", "", 1,
         "kept.csv exists; it was left as it is (--force replaces it)"},
        {"unknown format", "xlsx", "", 2, "no export format is called \"xlsx\""},
        {"unknown puzzle", "cstimer", "clock", 2, "no puzzle is called \"clock\""},
        {"no solves of the puzzle", "csv", "7x7x7", 1,
         "the current session of 7x7x7 has no solves"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Export(m_data.Path(), file, c.format, c.puzzle);
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        // The existing file survives every refusal unchanged.
        EXPECT_EQ(ReadFile(file), "my spreadsheet\n") << c.name;
    }
    {
        // While this lock holds the data folder the export refuses even with --force, as it would
        // while the program runs on it.
        CFolderLock running(m_data.Path());
        ASSERT_EQ(running.GetState(), CFolderLock::State::Held);
        const CommandRun run = Export(m_data.Path(), file, "csv", "", true);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("already running"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(file), "my spreadsheet\n");
    }
    // None of the refusals left a temporary beside the kept file.
    EXPECT_EQ(Names(m_out.Path()), std::vector<std::string>{"kept.csv"});

    // Not even --force writes over the profile, by its name or a link.
    const std::string profile = ReadFile(Profile());
    const std::string link = m_out.File("profile-link");
    std::filesystem::create_symlink(Profile(), link);
    // Both the profile's own path and a symlink to it are refused, so the check goes by the file
    // reached, not by how its path is spelled.
    for (const std::string& own : {Profile(), link}) {
        const CommandRun run = Export(m_data.Path(), own, "csv", "", true);
        EXPECT_EQ(run.code, 1) << own;
        EXPECT_NE(run.err.find("is Lapvane's own spinlap.profile"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(Profile()), profile);
    }
    // Removed so the final Names check sees only kept.csv.
    std::filesystem::remove(link);

    // --force replaces it whole, keeping its permission bits.
    const CommandRun forced = Export(m_data.Path(), file, "csv", "", true);
    EXPECT_EQ(forced.code, 0) << forced.err;
    // rfind with position 0 tests that the text starts with the CSV header.
    EXPECT_EQ(ReadFile(file).rfind("puzzle,date,", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The replaced file keeps the 0644 it was given above.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(Names(m_out.Path()), std::vector<std::string>{"kept.csv"});
}

// A missing parent folder and a target that is itself a folder both fail, with and without
// --force, and m_out stays empty each time, so no half-written file remains.
TEST_F(ExportCommand, AFileThatCannotBeWrittenIsNoneAtAll) {
    const std::string cases[] = {
        m_out.File("no such folder/solves.json"),
        m_out.Path(),  // a folder, with --force too
    };
    for (const std::string& file : cases) {
        for (bool force : {false, true}) {
            const CommandRun run = Export(m_data.Path(), file, "cstimer", "", force);
            EXPECT_EQ(run.code, 1) << file;
            EXPECT_FALSE(run.err.empty()) << file;
            EXPECT_TRUE(Names(m_out.Path()).empty()) << file;
        }
    }

    // A folder without a profile has nothing to export.
    TempFolder empty;
    // Without a profile the current session is empty, and the export stops before creating the
    // target.
    const CommandRun run = Export(empty.Path(), m_out.File("x.json"), "cstimer");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("the current session has no solves; nothing was written"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(Names(m_out.Path()).empty());
}

// Options may come in any order; errors are matched by a part of the message, and repeating an
// option or mixing --import with --export is refused.
TEST(CommandLineArguments, ExportTakesAFormatAndMayForce) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // empty for a line that is right
        const char* file;
        const char* format;
        const char* puzzle;
        bool force;
    };
    const Case cases[] = {
        {{"spinlap", "--export", "a.json", "--format", "cstimer"},
         "",
         "a.json",
         "cstimer",
         "",
         false},
        {{"spinlap", "--force", "--format", "csv", "--puzzle", "sq1", "--export", "b.csv"},
         "",
         "b.csv",
         "csv",
         "sq1",
         true},
        {{"spinlap", "--export", "a.json"},
         "--export needs --format cstimer or --format csv",
         "",
         "",
         "",
         false},
        {{"spinlap", "--export"}, "--export needs a value", "", "", "", false},
        {{"spinlap", "--format", "csv"},
         "--format and --force go with --export",
         "",
         "",
         "",
         false},
        {{"spinlap", "--import", "a", "--force"},
         "--format and --force go with --export",
         "",
         "",
         "",
         false},
        {{"spinlap", "--import", "a", "--export", "b", "--format", "csv"},
         "go separately",
         "",
         "",
         "",
         false},
        {{"spinlap", "--export", "a", "--format", "csv", "--format", "csv"},
         "--format is given twice",
         "",
         "",
         "",
         false},
        {{"spinlap", "--export", "a", "--format", "csv", "--force", "--force"},
         "--force is given twice",
         "",
         "",
         "",
         false},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        // An empty error means the line must parse to an export with the given fields.
        if (*c.error) {
            EXPECT_EQ(line.action, CommandLine::Action::Wrong) << c.error;
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
            continue;
        }
        EXPECT_EQ(line.action, CommandLine::Action::Export) << c.file;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.format, c.format);
        EXPECT_EQ(line.puzzle, c.puzzle);
        EXPECT_EQ(line.force, c.force);
    }
}

}  // namespace
