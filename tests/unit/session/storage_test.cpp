// The profile file: its exact text, the reading rules for damaged or foreign
// files, and saves that never leave a partial file behind.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/storage.h"
#include "support/session_test_support.h"

namespace {

size_t CountNotches(const PuzzleSessions& sessions) {
    size_t total = 0;
    for (const auto& session : sessions) total += session.notches.size();
    return total;
}

const char* const kHeader =
    "; ==================================================== ;\n"
    ";  Global profile data                                 ;\n"
    ";  DO NOT EDIT !!!                                     ;\n"
    ";  Line started with semicolon treated as comment line ;\n"
    "; ==================================================== ;\n"
    "\n";

TEST(Storage, WritesTheFileByteForByte) {
    PuzzleSessions sessions;
    sessions[1].notches.push_back(MakeNotch(1781000000, 14.53f, FLAG_PLUS2, "R U2 F' L", ""));
    sessions[10].notches.push_back(MakeNotch(-5, 65.0f, FLAG_DNF, "", "  spaced comment "));
    const std::string expected = std::string(kHeader) +
        "; ------------------------------------------------------\n; 2X2X2 related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; 3X3X3 related section\n"
        "; ------------------------------------------------------\n"
        "3X3X3 = 1781000000 14.53 1\n"
        "3X3X3 = R U2 F' L\n"
        "3X3X3 = \n"
        "\n"
        "; ------------------------------------------------------\n; 4X4X4 related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; 5X5X5 related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; 6X6X6 related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; 7X7X7 related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; SQUARE_1 related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; PYRAMINX related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; MASTER_PYRAMORPHINX related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; MEGAMINX related section\n"
        "; ------------------------------------------------------\n\n"
        "; ------------------------------------------------------\n; MEGA related section\n"
        "; ------------------------------------------------------\n"
        "MEGA = -5 65 2\n"
        "MEGA = \n"
        "MEGA =   spaced comment \n"
        "\n";
    EXPECT_EQ(CStorage::Compose(sessions), expected);

    TempFolder folder;
    CStorage storage;
    ASSERT_TRUE(storage.Save(folder.File("spinlap.profile"), sessions));
    EXPECT_EQ(ReadFile(folder.File("spinlap.profile")), expected);
}

// Times are written as a default output stream writes a double.
TEST(Storage, TimesAreWrittenWithSixSignificantDigits) {
    struct Case {
        float time;
        const char* text;
    } cases[] = {
        {12.34f, "12.34"}, {7.5f, "7.5"},          {123.4567f, "123.457"}, {65.0f, "65"},
        {0.0f, "0"},       {1234567.0f, "1.23457e+06"}, {0.00001f, "1e-05"},
    };
    for (const Case& c : cases) {
        PuzzleSessions sessions;
        sessions[0].notches.push_back(MakeNotch(7, c.time, FLAG_NONE, "", ""));
        const std::string text = CStorage::Compose(sessions);
        EXPECT_NE(text.find("\n2X2X2 = 7 " + std::string(c.text) + " 0\n"), std::string::npos) << c.text;
    }
}

TEST(Storage, SaveThenLoadGivesTheSameNotches) {
    PuzzleSessions saved;
    saved[0].notches.push_back(MakeNotch(1700000000, 3.21f, FLAG_NONE, "R U R'", "first"));
    saved[0].notches.push_back(MakeNotch(1700000100, 4.5f, FLAG_DNF, "F2 B'", ""));
    saved[1].notches.push_back(MakeNotch(1700000200, 12.3456789f, FLAG_PLUS2, "U", "  padded  "));
    saved[6].notches.push_back(MakeNotch(1700000300, 20.0f, FLAG_NONE, "(0,-4) (6,0)", "a = b == c"));
    saved[10].notches.push_back(MakeNotch(1690000000, 99.99f, FLAG_NONE, "n/a", "\xE2\x84\x96 unicode"));

    TempFolder folder;
    CStorage writer;
    ASSERT_TRUE(writer.Save(folder.File("spinlap.profile"), saved));
    PuzzleSessions loaded;
    CStorage reader;
    ASSERT_TRUE(reader.Load(folder.File("spinlap.profile"), loaded));
    EXPECT_EQ(reader.GetSessionStart(), 1690000000);

    for (int index = 0; index < kPuzzleCount; ++index) {
        ASSERT_EQ(loaded[index].notches.size(), saved[index].notches.size()) << "puzzle " << index;
        for (size_t i = 0; i < saved[index].notches.size(); ++i) {
            const Notch& a = saved[index].notches[i];
            const Notch& b = loaded[index].notches[i];
            EXPECT_EQ(b.date, a.date);
            EXPECT_EQ(b.flag, a.flag);
            EXPECT_EQ(b.scramble, a.scramble);
        }
    }
    // Six significant digits; the texts lose their outer spaces only.
    EXPECT_EQ(loaded[1].notches[0].time, 12.3457f);
    EXPECT_EQ(loaded[0].notches[0].time, 3.21f);
    EXPECT_EQ(loaded[0].notches[0].comments, "first");
    EXPECT_EQ(loaded[1].notches[0].comments, "padded");
    EXPECT_EQ(loaded[6].notches[0].comments, "a = b == c");
    EXPECT_EQ(loaded[10].notches[0].comments, "\xE2\x84\x96 unicode");
}

TEST(Storage, LoadingAppendsToWhatIsThere) {
    PuzzleSessions sessions;
    sessions[2].notches.push_back(MakeNotch(1, 1, FLAG_NONE, "old", ""));
    CStorage storage;
    ASSERT_TRUE(storage.Parse("4X4X4 = 2 2 0\n4X4X4 = new\n4X4X4 =\n", sessions));
    ASSERT_EQ(sessions[2].notches.size(), 2u);
    EXPECT_EQ(sessions[2].notches[0].scramble, "old");
    EXPECT_EQ(sessions[2].notches[1].scramble, "new");
}

TEST(Storage, LineBreaksInTextsAreStoredAsSpaces) {
    PuzzleSessions saved;
    saved[1].notches.push_back(MakeNotch(10, 1, FLAG_NONE, "R\nU", "two\r\nlines"));
    saved[1].notches.push_back(MakeNotch(20, 2, FLAG_NONE, "F", "next"));
    PuzzleSessions loaded;
    CStorage storage;
    ASSERT_TRUE(storage.Parse(CStorage::Compose(saved), loaded));
    ASSERT_EQ(loaded[1].notches.size(), 2u);
    EXPECT_EQ(loaded[1].notches[0].scramble, "R U");
    EXPECT_EQ(loaded[1].notches[0].comments, "two  lines");
    EXPECT_EQ(loaded[1].notches[1].comments, "next");
}

TEST(Storage, LoadingAFileWithEmptySectionsFindsNothing) {
    PuzzleSessions sessions;
    CStorage storage;
    const int64_t before = storage.GetSessionStart();
    EXPECT_FALSE(storage.Parse(CStorage::Compose(PuzzleSessions()), sessions));
    EXPECT_EQ(CountNotches(sessions), 0u);
    EXPECT_EQ(storage.GetSessionStart(), before);
}

TEST(Storage, MissingFileLoadsNothing) {
    TempFolder folder;
    PuzzleSessions sessions;
    CStorage storage;
    EXPECT_FALSE(storage.Load(folder.File("absent.profile"), sessions));
    EXPECT_FALSE(storage.Load(folder.Path(), sessions));  // a folder is no profile either
    EXPECT_EQ(CountNotches(sessions), 0u);
}

// Each text holds one or more broken notches and then one good notch dated
// 500; only the good one (and any other named) may load, and every other
// line that is no comment is counted as unused.
TEST(Storage, BrokenThreeLinePatternsAreDropped) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<int64_t> dates;  // dates of the 3x3x3 notches loaded
        size_t unused;               // lines that made no notch, which a save would lose
    } cases[] = {
        {"second line with another key is dropped with the notch",
         "3X3X3 = 100 1 0\n2X2X2 = stray\n3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c\n", {500}, 2},
        {"third line with another key ends the notch",
         "3X3X3 = 100 1 0\n3X3X3 = s\n2X2X2 = stray\n3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c\n", {500}, 3},
        {"a notch cut short by the end of the file", "3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c\n3X3X3 = 600 6 0\n3X3X3 = s\n",
         {500}, 2},
        {"comment and empty lines between the three lines do not matter",
         "3X3X3 = 500 5 0\n\n; note\n3X3X3 = s\n;\n3X3X3 = c\n", {500}, 0},
        {"a space before ';' makes it no comment",
         "3X3X3 = 100 1 0\n ; not a comment\n3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c\n", {500}, 2},
        {"keys are case-sensitive", "3x3x3 = 100 1 0\n3x3x3 = s\n3x3x3 = c\n3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c\n",
         {500}, 3},
        {"sections do not decide the puzzle",
         "; PYRAMINX related section\n3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c\n", {500}, 0},
        {"a final line without a line feed still counts", "3X3X3 = 500 5 0\n3X3X3 = s\n3X3X3 = c", {500}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleSessions sessions;
        CStorage storage;
        storage.Parse(c.text, sessions);
        std::vector<int64_t> dates;
        for (const Notch& notch : sessions[1].notches) dates.push_back(notch.date);
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(CountNotches(sessions), c.dates.size());
        EXPECT_EQ(storage.GetUnusedLines(), c.unused);
    }
}

// Values no solve can have are dropped with their notch; the good notch
// after them loads.
TEST(Storage, NotchesWithBadValuesAreDropped) {
    const char* firstLines[] = {
        "3X3X3 = 100 nan 0",   "3X3X3 = 100 NaN 0",  "3X3X3 = 100 inf 0",         "3X3X3 = 100 -1 0",
        "3X3X3 = 100 1e39 0",  "3X3X3 = 100 1 3",    "3X3X3 = 100 1 -1",          "3X3X3 = 100 12x 0",
        "3X3X3 = 100x 1 0",    "3X3X3 = 100 1",      "3X3X3 =",                   "3X3X3 = 99999999999999999999 1 0",
        "3X3X3 = 9e15 1 0",    "3X3X3 = 2000000000000000 1 0", "3X3X3 = 100 1 99999999999",
    };
    for (const char* first : firstLines) {
        SCOPED_TRACE(first);
        const std::string text =
            std::string(first) + "\n3X3X3 = s\n3X3X3 = c\n3X3X3 = 500 5 1\n3X3X3 = good\n3X3X3 = c\n";
        PuzzleSessions sessions;
        CStorage storage;
        EXPECT_TRUE(storage.Parse(text, sessions));
        ASSERT_EQ(CountNotches(sessions), 1u);
        EXPECT_EQ(sessions[1].notches[0].scramble, "good");
        EXPECT_EQ(sessions[1].notches[0].flag, FLAG_PLUS2);
        // The dropped notch's date must not lower the session start.
        EXPECT_EQ(storage.GetSessionStart(), 500);
    }
}

TEST(Storage, UnknownKeysAreDroppedButLowerTheSessionStart) {
    PuzzleSessions sessions;
    CStorage storage;
    const char* text =
        "3X3X3 = 1000 5 0\n3X3X3 = s\n3X3X3 = c\n"
        "CLOCK = 50 1 0\nCLOCK = s\nCLOCK = c\n"
        "2X2X2 = 2000 5 0\n2X2X2 = s\n2X2X2 = c\n";
    EXPECT_TRUE(storage.Parse(text, sessions));
    EXPECT_EQ(CountNotches(sessions), 2u);
    EXPECT_EQ(storage.GetSessionStart(), 50);

    PuzzleSessions none;
    CStorage unknownOnly;
    EXPECT_FALSE(unknownOnly.Parse("CLOCK = 50 1 0\nCLOCK = s\nCLOCK = c\n", none));
    EXPECT_EQ(unknownOnly.GetSessionStart(), 50);
}

TEST(Storage, SessionStartIsTheEarliestDateInAnyOrder) {
    PuzzleSessions sessions;
    CStorage storage;
    const char* text =
        "MEGA = 3000 5 0\nMEGA = s\nMEGA = c\n"
        "2X2X2 = 1000 5 0\n2X2X2 = s\n2X2X2 = c\n"
        "PYRAMINX = 2000 5 0\nPYRAMINX = s\nPYRAMINX = c\n";
    EXPECT_TRUE(storage.Parse(text, sessions));
    EXPECT_EQ(storage.GetSessionStart(), 1000);
}

TEST(Storage, ReadsFilesWithCrLfLineEnds) {
    PuzzleSessions saved;
    saved[0].notches.push_back(MakeNotch(1700000000, 3.5f, FLAG_DNF, "R U", "note"));
    saved[7].notches.push_back(MakeNotch(1700000001, 4.25f, FLAG_NONE, "", ""));
    std::string text;
    for (char c : CStorage::Compose(saved)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    TempFolder folder;
    WriteFile(folder.File("spinlap.profile"), text);
    PuzzleSessions loaded;
    CStorage storage;
    ASSERT_TRUE(storage.Load(folder.File("spinlap.profile"), loaded));
    ASSERT_EQ(loaded[0].notches.size(), 1u);
    ASSERT_EQ(loaded[7].notches.size(), 1u);
    EXPECT_EQ(loaded[0].notches[0].scramble, "R U");
    EXPECT_EQ(loaded[0].notches[0].comments, "note");
    EXPECT_EQ(loaded[0].notches[0].flag, FLAG_DNF);
    EXPECT_EQ(loaded[7].notches[0].scramble, "");
    EXPECT_EQ(loaded[7].notches[0].time, 4.25f);
}

// Whatever the bytes, loading ends and keeps only notches that make sense.
TEST(Storage, JunkNeverCrashesAndLoadsOnlySaneNotches) {
    std::mt19937 random(12345);
    const std::string pieces[] = {"3X3X3", " = ", "=", "\n", "\r\n", ";", " ", "12.5", "-3", "nan", "2",
                                  "MEGA", "\t", std::string(1, '\0'), "\xff\xfe", "1e400"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < length; ++i) {
            if (random() % 4 == 0)
                text += static_cast<char>(random() % 256);
            else
                text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        PuzzleSessions sessions;
        CStorage storage;
        storage.Parse(text, sessions);
        for (const auto& session : sessions) {
            for (const Notch& notch : session.notches) {
                EXPECT_TRUE(std::isfinite(notch.time) && notch.time >= 0.0f);
                EXPECT_TRUE(notch.flag >= FLAG_NONE && notch.flag <= FLAG_DNF);
            }
        }
    }
    // One line of ten megabytes without a line feed, then a good notch.
    PuzzleSessions sessions;
    CStorage storage;
    std::string huge(10 * 1024 * 1024, 'x');
    EXPECT_TRUE(storage.Parse(huge + "\n\n3X3X3 = 1 1 0\n2X2X2 = 500 5 0\n2X2X2 = s\n2X2X2 = c\n", sessions));
    EXPECT_EQ(CountNotches(sessions), 1u);
}

// Load reads the file in blocks of 64 KB: lines cut by a block's end, a line
// longer than several blocks, CR LF ends and a last line without a line
// feed give the same notches as Parse on the whole text.
TEST(Storage, LoadReadsLinesAcrossBlocksAsParseReadsThem) {
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        const std::string key = kPuzzleProfileKeys[random() % kPuzzleCount];
        const char* end = random() % 3 == 0 ? "\r\n" : "\n";
        text += key + " = " + std::to_string(1700000000 + i) + " " + std::to_string(random() % 100) + ".25 " +
                std::to_string(random() % 3) + end;
        text += key + " = " + std::string(random() % 90, 'R') + " U2 (0,-4)" + end;
        text += key + " = " + (i % 50 == 0 ? std::string(150000, 'c') : std::string()) + end;
        if (i % 97 == 0) text += "3X3X3 = 1 nan 0\n3X3X3 = s\n3X3X3 = c\n";
    }
    text += "MEGA = 5 6 0\nMEGA = last\nMEGA = no line feed";

    TempFolder folder;
    WriteFile(folder.File("spinlap.profile"), text);
    PuzzleSessions loaded;
    CStorage fromFile;
    ASSERT_TRUE(fromFile.Load(folder.File("spinlap.profile"), loaded));
    PuzzleSessions parsed;
    CStorage fromText;
    ASSERT_TRUE(fromText.Parse(text, parsed));

    EXPECT_GT(CountNotches(parsed), 3900u);
    EXPECT_GT(fromText.GetUnusedLines(), 0u);
    EXPECT_EQ(fromFile.GetUnusedLines(), fromText.GetUnusedLines());
    EXPECT_EQ(fromFile.GetSessionStart(), fromText.GetSessionStart());
    for (int index = 0; index < kPuzzleCount; ++index) {
        ASSERT_EQ(loaded[index].notches.size(), parsed[index].notches.size()) << index;
        for (size_t i = 0; i < parsed[index].notches.size(); ++i) {
            const Notch& a = parsed[index].notches[i];
            const Notch& b = loaded[index].notches[i];
            ASSERT_TRUE(a.date == b.date && a.time == b.time && a.flag == b.flag && a.scramble == b.scramble &&
                        a.comments == b.comments)
                << "puzzle " << index << ", notch " << i;
        }
    }
    EXPECT_EQ(parsed[10].notches.back().comments, "no line feed");
}

// The text is handed on in pieces of some 64 KB, never composed whole; a
// writer that fails stops the composing.
TEST(Storage, ComposeHandsTheTextOnInPieces) {
    PuzzleSessions sessions;
    for (int i = 0; i < 6000; ++i)
        sessions[i % kPuzzleCount].notches.push_back(
            MakeNotch(1700000000 + i, 10.5f, FLAG_NONE, "R U R' U' (6,6) 3Fw", i % 7 ? "" : "note"));
    std::string joined;
    size_t pieces = 0;
    size_t largest = 0;
    EXPECT_TRUE(CStorage::Compose(sessions, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
        largest = std::max(largest, piece.size());
        return true;
    }));
    EXPECT_EQ(joined, CStorage::Compose(sessions));
    EXPECT_GT(pieces, 3u);
    EXPECT_LT(largest, 70000u);

    size_t calls = 0;
    EXPECT_FALSE(CStorage::Compose(sessions, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2u);
}

TEST(Storage, ValueOfAndTrim) {
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"KEY = value", "value"},     {"KEY =   padded   ", "padded"}, {"KEY = a = b", "a = b"},
        {"KEY =", ""},                {"no equals sign", ""},         {"KEY = \ttab\t", "\ttab\t"},
        {"=", ""},                    {"KEY =      ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CStorage::ValueOf(c.line), c.value) << c.line;

    std::string text = "   ";
    CStorage::Trim(text);
    EXPECT_EQ(text, "");
    text = " a b ";
    CStorage::Trim(text);
    EXPECT_EQ(text, "a b");
}

class FailedSave : public ::testing::Test {
protected:
    void SetUp() override {
        m_good[1].notches.push_back(MakeNotch(1700000000, 9.87f, FLAG_NONE, "R U", "kept"));
        for (int i = 0; i < 200; ++i)
            m_other[2].notches.push_back(MakeNotch(1700000000 + i, 20.0f + i, FLAG_NONE, "Rw U2 Fw'", "replacement"));
    }

    // Nothing besides the named files is left in the folder.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    PuzzleSessions m_good;
    PuzzleSessions m_other;
    TempFolder m_folder;
};

TEST_F(FailedSave, MissingOrUnusableFolderReturnsFalse) {
    CStorage storage;
    EXPECT_FALSE(storage.Save(m_folder.File("absent/spinlap.profile"), m_good));
    WriteFile(m_folder.File("plain"), "a file, not a folder");
    EXPECT_FALSE(storage.Save(m_folder.File("plain/spinlap.profile"), m_good));
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"plain"});
}

TEST_F(FailedSave, AFolderInPlaceOfTheFileIsLeftAlone) {
    std::filesystem::create_directory(m_folder.File("spinlap.profile"));
    WriteFile(m_folder.File("spinlap.profile/inside"), "x");
    CStorage storage;
    EXPECT_FALSE(storage.Save(m_folder.File("spinlap.profile"), m_good));
    EXPECT_EQ(ReadFile(m_folder.File("spinlap.profile/inside")), "x");
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"spinlap.profile"});
}

// A disk that fills up halfway: the file size limit makes the write fail
// after some bytes. The good file must survive byte for byte.
TEST_F(FailedSave, AWriteThatFailsHalfwayKeepsThePreviousFile) {
    const std::string path = m_folder.File("spinlap.profile");
    CStorage storage;
    ASSERT_TRUE(storage.Save(path, m_good));
    const std::string before = ReadFile(path);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = storage.Save(path, m_other);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);

    EXPECT_GT(CStorage::Compose(m_other).size(), 4096u);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"spinlap.profile"});
}

TEST_F(FailedSave, ASuccessfulSaveReplacesTheFileWhole) {
    const std::string path = m_folder.File("spinlap.profile");
    WriteFile(path, std::string(100000, 'z'));  // longer than what replaces it
    CStorage storage;
    ASSERT_TRUE(storage.Save(path, m_good));
    EXPECT_EQ(ReadFile(path), CStorage::Compose(m_good));
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"spinlap.profile"});
}

}  // namespace
