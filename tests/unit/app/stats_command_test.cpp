// The command line's statistics of a data folder: the JSON's shape and
// values, the table, the puzzle filter, and that it only reads.
#include "app/stats_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "session/journal.h"
#include "session/storage.h"
#include "support/command_output.h"
#include "support/temp_files.h"

namespace {

using testing::HasSubstr;

using StatsRun = CommandRun;

StatsRun Stats(const std::string& folder, const std::string& puzzle, bool json) {
    return CatchOutput([&](std::FILE* out, std::FILE* err) { return PrintStatistics(folder, puzzle, json, out, err); });
}

Notch Solve(int64_t date, float seconds, int flag) {
    Notch notch;
    notch.date = date;
    notch.time = seconds;
    notch.flag = flag;
    notch.scramble = "R U";
    return notch;
}

// Every file in the folder with its bytes.
std::vector<std::pair<std::string, std::string>> FolderContent(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> content;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        content.emplace_back(entry.path().filename().string(),
                             entry.is_regular_file() ? ReadFile(entry.path().string()) : std::string("<folder>"));
    std::sort(content.begin(), content.end());
    return content;
}

class StatsCommand : public ::testing::Test {
protected:
    // 3x3x3: 10.000, 12.345 +2, DNF, 11.111, 9.876, 13.000; Pyraminx: two DNFs.
    void WriteSessions() {
        PuzzleSessions sessions;
        sessions[1].notches = {Solve(1700000000, 10.0f, FLAG_NONE),  Solve(1700000010, 12.345f, FLAG_PLUS2),
                               Solve(1700000020, 20.0f, FLAG_DNF),   Solve(1700000030, 11.111f, FLAG_NONE),
                               Solve(1700000040, 9.876f, FLAG_NONE), Solve(1700000050, 13.0f, FLAG_NONE)};
        sessions[7].notches = {Solve(1700000100, 5.0f, FLAG_DNF), Solve(1700000110, 0.0f, FLAG_DNF)};
        ASSERT_TRUE(CStorage().Save(Profile(), sessions));
    }
    std::string Profile() const { return m_folder.File("spinlap.profile"); }

    TempFolder m_folder;
};

TEST_F(StatsCommand, AnEmptyOrMissingProfileHasNoStatistics) {
    const std::string missingFolder = m_folder.File("never-made");
    for (const std::string& folder : {m_folder.Path(), missingFolder}) {
        const StatsRun json = Stats(folder, "", true);
        EXPECT_EQ(json.code, 0);
        EXPECT_EQ(json.out, "{}\n");
        EXPECT_EQ(json.err, "");
        const StatsRun table = Stats(folder, "", false);
        EXPECT_EQ(table.code, 0);
        EXPECT_EQ(table.out, "No solves in the current session\n");
    }
    EXPECT_FALSE(std::filesystem::exists(missingFolder)) << "reading makes no folder";

    ASSERT_TRUE(CStorage().Save(Profile(), PuzzleSessions()));
    EXPECT_EQ(Stats(m_folder.Path(), "", true).out, "{}\n");
}

// Worked by hand: ao5 windows of 10, 14.345, DNF, 11.111, 9.876 (best) and
// of 14.345, DNF, 11.111, 9.876, 13 (current); the only timed mo3 is the last.
TEST_F(StatsCommand, TheJsonHoldsEveryPuzzleWithSolves) {
    WriteSessions();
    const StatsRun run = Stats(m_folder.Path(), "", true);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json all = nlohmann::json::parse(run.out);
    ASSERT_TRUE(all.is_object());
    EXPECT_EQ(all.size(), 2u) << run.out;

    const nlohmann::json& cube = all.at("3x3x3");
    std::set<std::string> keys;
    for (const auto& item : cube.items()) keys.insert(item.key());
    EXPECT_EQ(keys, (std::set<std::string>{"solves", "dnf", "mean", "best", "current"}));
    EXPECT_EQ(cube.at("solves"), 6);
    EXPECT_EQ(cube.at("dnf"), 1);
    EXPECT_EQ(cube.at("mean"), 11.666) << "58.332 / 5, half up";
    const nlohmann::json best = {{"single", 9.876}, {"mo3", 11.329}, {"ao5", 11.819}, {"ao12", nullptr},
                                 {"ao50", nullptr}, {"ao100", nullptr}, {"ao1000", nullptr}};
    const nlohmann::json current = {{"single", 13.0}, {"mo3", 11.329}, {"ao5", 12.819}, {"ao12", nullptr},
                                    {"ao50", nullptr}, {"ao100", nullptr}, {"ao1000", nullptr}};
    EXPECT_EQ(cube.at("best"), best);
    EXPECT_EQ(cube.at("current"), current);
    // Seconds are written from whole milliseconds, never as a binary fraction.
    EXPECT_THAT(run.out, HasSubstr("\"mean\": 11.666,"));
    EXPECT_THAT(run.out, HasSubstr("\"single\": 13.000,"));

    const nlohmann::json& pyraminx = all.at("Pyraminx");
    EXPECT_EQ(pyraminx.at("solves"), 2);
    EXPECT_EQ(pyraminx.at("dnf"), 2);
    EXPECT_TRUE(pyraminx.at("mean").is_null()) << "every solve is DNF";
    EXPECT_EQ(pyraminx.at("best").at("single"), "DNF");
    EXPECT_EQ(pyraminx.at("current").at("single"), "DNF");
    EXPECT_TRUE(pyraminx.at("best").at("mo3").is_null());
}

// The table shows what the screen shows: 11.82 for the best ao5, whose mean
// of milliseconds is 11.819, because the singles are cut to hundredths first.
TEST_F(StatsCommand, TheTableShowsTheHundredthsOfTheScreen) {
    WriteSessions();
    const StatsRun run = Stats(m_folder.Path(), "", false);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("3x3x3: 6 solves, 1 DNF\n  mean 11.66, deviation 1.95\n"));
    EXPECT_THAT(run.out, testing::ContainsRegex("\n  single +09\\.87 +13\\.00\n"));
    EXPECT_THAT(run.out, testing::ContainsRegex("\n  ao5 +11\\.82 +12\\.82\n"));
    EXPECT_THAT(run.out, testing::ContainsRegex("\n  ao12 +--:--\\.-- +--:--\\.--\n"));
    EXPECT_THAT(run.out, HasSubstr("Pyraminx: 2 solves, 2 DNF\n  mean --:--.--\n"));
}

TEST_F(StatsCommand, APuzzleNameLimitsTheOutput) {
    WriteSessions();
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    } cases[] = {{"3x3x3", {"3x3x3"}}, {"PYRAMINX", {"Pyraminx"}}, {"sq1", {}}};
    for (const Case& c : cases) {
        const StatsRun run = Stats(m_folder.Path(), c.name, true);
        ASSERT_EQ(run.code, 0) << c.name;
        const nlohmann::json all = nlohmann::json::parse(run.out);
        std::vector<std::string> keys;
        for (const auto& item : all.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, c.keys) << c.name;
    }
    EXPECT_EQ(Stats(m_folder.Path(), "Square-1", false).out, "No solves in the current session of Square-1\n");

    const StatsRun unknown = Stats(m_folder.Path(), "clock", true);
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_THAT(unknown.err, HasSubstr("no puzzle is called \"clock\"; the names are: 2x2x2, 3x3x3,"));
    EXPECT_THAT(unknown.err, HasSubstr("Mega, sq1"));
}

// Impossible values are read as the timer reads them: a notch with a
// negative time is left out, a finite enormous one is a solve; lines that
// make no solve are left out with a word on standard error. Nothing is
// written, not even a lock.
TEST_F(StatsCommand, ReadsTheProfileAsTheTimerDoesAndWritesNothing) {
    WriteFile(Profile(),
              "3X3X3 = 1700000000 10 0\n3X3X3 = R\n3X3X3 = \n"
              "3X3X3 = 1700000001 -4 0\n3X3X3 = R\n3X3X3 = \n"
              "3X3X3 = 1700000002 1e30 0\n3X3X3 = R\n3X3X3 = \n"
              "3X3X3 = 1700000003 12 7\n3X3X3 = R\n3X3X3 = \n"
              "garbage\n");
    const auto before = FolderContent(m_folder.Path());
    const StatsRun run = Stats(m_folder.Path(), "", true);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json all = nlohmann::json::parse(run.out);
    EXPECT_EQ(all.at("3x3x3").at("solves"), 2);
    EXPECT_EQ(all.at("3x3x3").at("best").at("single"), 10.0);
    EXPECT_GT(all.at("3x3x3").at("current").at("single").get<double>(), 1e8);
    EXPECT_THAT(run.err, HasSubstr("lines that make no solve"));
    EXPECT_EQ(FolderContent(m_folder.Path()), before);
}

// The solves of a run still going, or killed, are in the journal beside
// the profile: they count, a line cut off mid-write does not, and a journal
// that follows another profile is left out with a word on standard error.
// Nothing is written.
TEST_F(StatsCommand, CountsTheSolvesOfTheJournalThatFollowsTheProfile) {
    WriteSessions();
    CStorage storage;
    PuzzleSessions read;
    storage.Load(Profile(), read);
    CJournal journal(Profile() + ".journal", {});
    ASSERT_TRUE(journal.Begin(storage.GetStamp()));
    JournalRecord record;
    record.kind = JournalRecord::Kind::Add;
    record.puzzle = 1;
    record.notch = Solve(1700000060, 8.5f, FLAG_NONE);
    ASSERT_TRUE(journal.Append(record));
    record.kind = JournalRecord::Kind::Penalty;
    record.index = 2;  // the DNF becomes a +2
    record.notch.flag = FLAG_PLUS2;
    ASSERT_TRUE(journal.Append(record));
    journal.Close();
    const std::string whole = ReadFile(Profile() + ".journal");
    record.kind = JournalRecord::Kind::Add;
    record.notch = Solve(1700000070, 1.0f, FLAG_NONE);
    WriteFile(Profile() + ".journal", whole + EncodeJournalRecord(record).substr(0, 30));

    const auto before = FolderContent(m_folder.Path());
    StatsRun run = Stats(m_folder.Path(), "3x3x3", true);
    ASSERT_EQ(run.code, 0) << run.err;
    nlohmann::json cube = nlohmann::json::parse(run.out).at("3x3x3");
    EXPECT_EQ(cube.at("solves"), 7);
    EXPECT_EQ(cube.at("dnf"), 0);
    EXPECT_EQ(cube.at("best").at("single"), 8.5);
    EXPECT_THAT(run.err, HasSubstr("cut off"));
    EXPECT_EQ(FolderContent(m_folder.Path()), before);

    // The profile written anew by another program: the journal is not its.
    PuzzleSessions other;
    other[1].notches = {Solve(1700000000, 30.0f, FLAG_NONE)};
    ASSERT_TRUE(CStorage().Save(Profile(), other));
    run = Stats(m_folder.Path(), "3x3x3", true);
    ASSERT_EQ(run.code, 0) << run.err;
    cube = nlohmann::json::parse(run.out).at("3x3x3");
    EXPECT_EQ(cube.at("solves"), 1);
    EXPECT_THAT(run.err, HasSubstr("does not follow the profile"));
}

TEST_F(StatsCommand, AProfileThatCannotBeReadOrNoFolderIsAFailure) {
    std::filesystem::create_directory(Profile());  // opens, but cannot be read
    const StatsRun unreadable = Stats(m_folder.Path(), "", true);
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_EQ(unreadable.out, "");
    EXPECT_THAT(unreadable.err, HasSubstr("cannot read the profile"));

    const StatsRun noFolder = Stats("", "", false);
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_EQ(noFolder.out, "");
    EXPECT_THAT(noFolder.err, HasSubstr("no per-user folder"));
}

}  // namespace
