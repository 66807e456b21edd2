// Reading other timers' exports (csTimer JSON, Twisty Timer CSV) from small
// files written by hand, and merging their solves into the sessions.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "session/import_cstimer.h"
#include "session/import_twisty.h"
#include "session/solve_import.h"
#include "session/storage.h"
#include "session/wide_moves.h"
#include "puzzles/scramble.h"
#include "puzzles/wca_forms.h"
#include "support/test_random.h"
#include "support/temp_files.h"

namespace {

// The whole text of a hand-written import file, located through LAPVANE_SOURCE_DIR so the path
// does not depend on the directory the tests run from.
std::string Fixture(const char* name) {
    return ReadFile(std::string(LAPVANE_SOURCE_DIR) + "/tests/fixtures/import/" + name);
}

// (puzzle, date, milliseconds, flag, scramble, comment)
using Expected = std::tuple<int, int64_t, long, int, std::string, std::string>;

// Turns solves into plain tuples so a whole list compares with one EXPECT_EQ and a mismatch prints
// field by field. The time is rounded to whole milliseconds with lround, so a float lying a hair
// off 12.345 still gives 12345 instead of failing on binary error.
std::vector<Expected> Flatten(const std::vector<ImportedSolve>& solves) {
    std::vector<Expected> out;
    for (const ImportedSolve& solve : solves)
        out.emplace_back(solve.puzzle, solve.notch.date, std::lround(solve.notch.time * 1000.0), solve.notch.flag,
                         solve.notch.scramble.str(), solve.notch.comments.str());
    return out;
}

// Reads `text` as ReadImport would for the command line: the default kPuzzleFromFile lets the file
// name each solve's puzzle, and any other value sends every solve to that puzzle. A failed read
// fails the test without stopping it and shows ReadImport's reason; the result is returned either
// way.
ImportResult Read(const std::string& text, int forced = kPuzzleFromFile) {
    ImportResult result;
    std::string error;
    EXPECT_TRUE(ReadImport(text, forced, &result, &error)) << error;
    return result;
}

TEST(CsTimerImport, ReadsSessionsWithTheirPuzzlesPenaltiesAndTexts) {
    const ImportResult result = Read(Fixture("cstimer.json"));
    EXPECT_EQ(result.format, "csTimer export");
    // The expected list keeps the file's order, not date order (1600000100 comes before
    // 1600000050), so reading does not sort; ordering is left to MergeImport.
    EXPECT_EQ(Flatten(result.solves),
              (std::vector<Expected>{
                  {1, 1600000000, 12345, FLAG_NONE, "R U R' U'", ""},
                  {1, 1600000100, 10000, FLAG_PLUS2, "F2 B2", "plus two"},  // the +2 is not in the time
                  {1, 1600000050, 20500, FLAG_DNF, "L D", "gave up \"early\" second line"},
                  {0, 1600000200, 3210, FLAG_NONE, "U R2 F", ""},
              }));
    // The Clock session is not counted invalid: it is left out as a whole and reported once, with
    // its name, type and solve count.
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0],
              "session \"Clock\" (type \"clkwca\", 2 solves): not the plain event of a puzzle Lapvane has");
    EXPECT_EQ(result.invalid, 0u);
}

// The same reader takes the older shape in which the session lists and the session data are JSON
// strings to be parsed a second time.
TEST(CsTimerImport, OlderExportsHoldSessionsAndTheirDataAsStrings) {
    const ImportResult result = Read(Fixture("cstimer_strings.json"));
    EXPECT_EQ(Flatten(result.solves), (std::vector<Expected>{
                                          {6, 1500000000, 9870, FLAG_NONE, "/ (1,0) / (-3,3)", "old export"},
                                          {9, 1500000100, 45678, FLAG_NONE, "R++ D--", ""},
                                      }));
}

TEST(CsTimerImport, OtherEventsOfAPuzzleAreLeftOutAndNamedUnlessAPuzzleIsForced) {
    // Three sessions of types 333, 333oh and 444bld; only the first is a plain event, so its two
    // solves are kept and the other two sessions are named with counts in the singular and plural.
    const std::string text =
        R"({"session1":[[[0,9000],"R U","",1600000000],[[0,9500],"F D","",1600000010]],)"
        R"("session2":[[[0,15000],"R U F","",1600000020]],)"
        R"("session3":[[[0,90000],"Rw U","",1600000030],[[0,95000],"Fw D","",1600000040],[[-1,99000],"Uw","",1600000050]],)"
        R"("properties":{"sessionData":"{\"1\":{\"name\":\"Main\",\"opt\":{\"scrType\":\"333\"}},)"
        R"(\"2\":{\"name\":\"OH\",\"opt\":{\"scrType\":\"333oh\"}},)"
        R"(\"3\":{\"name\":\"4BLD\",\"opt\":{\"scrType\":\"444bld\"}}}"}})";
    const ImportResult result = Read(text);
    ASSERT_EQ(2u, result.solves.size());
    for (const ImportedSolve& solve : result.solves) EXPECT_EQ(PUZZLE_3X3X3, solve.puzzle);
    EXPECT_EQ((std::vector<std::string>{
                  "session \"OH\" (type \"333oh\", 1 solve): not the plain event of a puzzle Lapvane has",
                  "session \"4BLD\" (type \"444bld\", 3 solves): not the plain event of a puzzle Lapvane has"}),
              result.skipped);

    // --puzzle still sends the whole file to one puzzle.
    const ImportResult forced = Read(text, PUZZLE_4X4X4);
    // Forced, all 2 + 1 + 3 solves are taken, the DNF among them, and nothing is reported as
    // skipped.
    EXPECT_EQ(6u, forced.solves.size());
    EXPECT_TRUE(forced.skipped.empty());
}

TEST(CsTimerImport, ScrambleTypesNameThePuzzle) {
    // Each puzzle's plain event; the other events of a puzzle (one-handed,
    // blindfolded, fewest moves, feet, multiple blindfolded, training sets)
    // and puzzles Lapvane lacks belong to none.
    const std::vector<std::pair<std::string, int>> cases = {
        {"222so", 0},  {"2223", 0},    {"333", 1},    {"333o", 1},    {"444wca", 2},  {"444m", 2},
        {"555wca", 3}, {"666wca", 4},  {"777wca", 5}, {"sqrs", 6},    {"sq1h", 6},    {"pyrso", 7},
        {"mgmp", 9},   {"333oh", -1},  {"333ni", -1}, {"333fm", -1},  {"333ft", -1},  {"333mbf", -1},
        {"444bld", -1}, {"555bld", -1}, {"minx2g", -1}, {"clkwca", -1}, {"skbso", -1}, {"", -1},
        {"22", -1},    {"sq", -1}};
    // Types are matched whole: "22" and "sq", the beginnings of kept types, give -1 just as the
    // empty string does.
    for (const auto& [type, puzzle] : cases) EXPECT_EQ(PuzzleOfCsTimerType(type), puzzle) << type;
}

// Only date, time and scramble are set; the flag and comment keep what a default-constructed Notch
// holds.
Notch MakeNotch(int64_t date, float time, const std::string& scramble) {
    Notch notch;
    notch.date = date;
    notch.time = time;
    notch.scramble = scramble;
    return notch;
}

// A scramble of `count` moves, each `move`.
std::string Repeat(const std::string& move, int count) {
    // Copies joined by single spaces with none at either end; a count of 0 gives the empty string.
    // `move` may hold several moves, so Repeat("Rw U2", 20) is a scramble of 40.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + move;
    return text;
}

TEST(WideMoves, TellTheCubeByNotationAndCount) {
    // By these cases a scramble with wide moves is told by its length: 40 and 47 moves give the
    // 4x4x4 (2), 60 the 5x5x5, 80 the 6x6x6, 100 the 7x7x7; no wide move, a move outside cube
    // notation, or 200 moves give -1.
    const std::vector<std::pair<std::string, int>> cases = {
        {Repeat("R", 20) + " Rw Uw'", -1},        // 3x3x3 blindfolded: wide moves, few of them
        {Repeat("R U", 20), -1},                  // no wide move
        {Repeat("Rw U2", 20), 2},                 // 40 moves
        {Repeat("Rw U2", 23) + " F", 2},          // 47
        {Repeat("Fw' D", 30), 3},                 // 60
        {Repeat("3Rw U", 40), 4},                 // 80
        {Repeat("3Bw2 Lw", 50), 5},               // 100
        {Repeat("2R U", 40), 4},                  // a layer digit without w
        {Repeat("Rw U2", 100), -1},               // far more than any scrambler writes
        {Repeat("Rw U2", 20) + " R++", -1},       // a move no cube has
        {Repeat("Rw U2", 20) + " x", -1},
        {"", -1},
    };
    for (const auto& [scramble, cube] : cases) EXPECT_EQ(CubeOfWideMoves(scramble), cube) << scramble;

    // What Lapvane's own scramblers write, both kinds.
    TestRandom random;
    // A fixed seed makes the generated scrambles the same on every run, so a failure can be
    // repeated.
    random.Seed(7);
    // Generate is given the puzzle index, BigCubeScramble the index plus two, which runs from 4 to
    // 7 as the index runs from 2 to 5.
    for (int cube = PUZZLE_4X4X4; cube <= PUZZLE_7X7X7; ++cube) {
        for (int i = 0; i < 20; ++i) {
            CScramble classic(random.Function());
            EXPECT_EQ(CubeOfWideMoves(classic.Generate(static_cast<unsigned>(cube))), cube);
            EXPECT_EQ(CubeOfWideMoves(BigCubeScramble(cube + 2, random.Function())), cube);
        }
    }

    // The scrambles vote: two 4x4x4 votes against one -1 give 2; one each is a tie and gives -1,
    // as does an empty list.
    EXPECT_EQ(CubeOfScrambles({Repeat("Rw U", 20), Repeat("Rw U", 20), Repeat("R U", 10)}), 2);
    EXPECT_EQ(CubeOfScrambles({Repeat("Rw U", 20), Repeat("R U", 10)}), -1);  // a tie is no cube
    EXPECT_EQ(CubeOfScrambles({}), -1);
}

TEST(CsTimerImport, ASessionWithoutTypeGoesToTheCubeItsWideMovesFit) {
    const std::string fourByFour = Repeat("Rw U2", 20);
    // Here sessionData is an object, not a string. Session 1 has no type and 4x4x4 wide scrambles;
    // session 2 is typed 333 despite its wide scrambles; session 3 has no entry at all; session 4
    // is a 333 session named "mega"; session 5 is a Clock named "Mega".
    const std::string text = "{\"session1\":[[[0,50000],\"" + fourByFour + "\",\"\",1600000000],"
                             "[[0,52000],\"" + fourByFour + " F\",\"\",1600000100]],"
                             "\"session2\":[[[0,9000],\"" + fourByFour + "\",\"\",1600000200]],"
                             "\"session3\":[[[0,9000],\"R U\",\"\",1600000300]],"
                             "\"session4\":[[[0,9000],\"R U\",\"\",1600000400]],"
                             "\"session5\":[[[0,9000],\"x\",\"\",1600000500]],"
                             "\"properties\":{\"sessionData\":{\"1\":{\"name\":\"big\",\"opt\":{}},"
                             "\"2\":{\"name\":\"typed\",\"opt\":{\"scrType\":\"333\"}},"
                             "\"4\":{\"name\":\"mega\",\"opt\":{\"scrType\":\"333\"}},"
                             "\"5\":{\"name\":\"Mega\",\"opt\":{\"scrType\":\"clkwca\"}}}}}";
    const ImportResult result = Read(text);
    std::vector<int> puzzles;
    for (const ImportedSolve& solve : result.solves) puzzles.push_back(solve.puzzle);
    // A named type stands; a session with no data at all is csTimer's 3x3x3;
    // a 3x3x3 session named after a puzzle csTimer lacks goes to it, but a
    // Clock session of that name is still a Clock.
    EXPECT_EQ(puzzles, (std::vector<int>{2, 2, 1, 1, 10}));
    // Only the Clock session is skipped, and only the type-less session needs a note explaining
    // where its solves went.
    EXPECT_EQ(result.skipped.size(), 1u);
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0],
              "session \"big\" names no scramble type; its scrambles have the wide moves of the 4x4x4, so its "
              "solves went to the 4x4x4");

    // When a puzzle is forced nothing is guessed, so no note is written.
    const ImportResult forced = Read(text, 6);
    for (const ImportedSolve& solve : forced.solves) EXPECT_EQ(solve.puzzle, 6);
    EXPECT_TRUE(forced.notes.empty());
}

TEST(ProfileImport, ReadsACopyOfTheProfileAndMergesItOnce) {
    PuzzleSessions there, copy;
    // The profile here holds one solve; the copy holds that same solve plus two more, one of them
    // a DNF with a comment on another puzzle.
    there[1].notches = {MakeNotch(100, 10.5f, "a")};
    copy[1].notches = {MakeNotch(100, 10.5f, "a"), MakeNotch(150, 11.25f, "b")};
    copy[8].notches = {MakeNotch(120, 40.0f, "n/a")};
    copy[8].notches[0].flag = FLAG_DNF;
    copy[8].notches[0].comments = "other machine";
    const std::string text = CStorage::Compose(copy);

    // The profile's own composed text is recognised as a third import format.
    const ImportResult result = Read(text);
    EXPECT_EQ(result.format, "Lapvane profile");
    EXPECT_EQ(Flatten(result.solves), (std::vector<Expected>{
                                          {1, 100, 10500, FLAG_NONE, "a", ""},
                                          {1, 150, 11250, FLAG_NONE, "b", ""},
                                          {8, 120, 40000, FLAG_DNF, "n/a", "other machine"},
                                      }));
    // Counts are per puzzle: the solve at date 100 already present counts as a duplicate, not as
    // added.
    const PuzzleMergeCounts counts = MergeImport(result.solves, there);
    EXPECT_EQ(counts[1].added, 1u);
    EXPECT_EQ(counts[1].duplicates, 1u);
    EXPECT_EQ(counts[8].added, 1u);
    // After the merge the profile composes to exactly the copy's text, and merging the same file
    // again adds nothing.
    EXPECT_EQ(CStorage::Compose(there), text);  // now both machines hold the same
    const PuzzleMergeCounts again = MergeImport(Read(text).solves, there);
    EXPECT_EQ(again[1].added + again[8].added, 0u);

    // A byte order mark, CR LF line ends, a damaged line, a solve before
    // 1970, a tab: what an editor or a sync tool may leave.
    const ImportResult edited = Read("\xEF\xBB\xBF; a comment\r\n3X3X3 = 100 10.5 0\r\n3X3X3 = a\r\n3X3X3 = x\tb\r\n"
                                     "3X3X3 = -5 1 0\n3X3X3 = b\n3X3X3 = \n"
                                     "3X3X3 = not a solve\r\n");
    // Only the first solve survives, its comment's tab turned into a space; the damaged lines are
    // counted as two invalid entries instead of failing the read.
    EXPECT_EQ(Flatten(edited.solves), (std::vector<Expected>{{1, 100, 10500, FLAG_NONE, "a", "x b"}}));
    EXPECT_EQ(edited.invalid, 2u);
    // A forced puzzle overrides the label written in the profile text: MEGA by name is 10, but the
    // solve goes to 3.
    EXPECT_EQ(Read("MEGA = 5 1 0\nMEGA = x\nMEGA = y\n", 3).solves.at(0).puzzle, 3);

    ImportResult none;
    std::string error;
    // A profile-like text with no readable solve is refused with a reason instead of giving an
    // empty result.
    EXPECT_FALSE(ReadImport("; only\n3X3X3 = damaged\n", kPuzzleFromFile, &none, &error));
    EXPECT_EQ(error, "not a Lapvane profile: none of its lines is a solve");
}

TEST(TwistyTimerImport, ReadsQuotedFieldsWithSeparatorsQuotesAndLineBreaks) {
    const ImportResult result = Read(Fixture("twisty.csv"));
    EXPECT_EQ(result.format, "Twisty Timer backup");
    // The file's time includes the penalty, so 4560 ms with a +2 is stored as 4560 − 2000 = 2560.
    EXPECT_EQ(Flatten(result.solves), (std::vector<Expected>{
                                          {1, 1600000400, 11230, FLAG_NONE, "R U; F", "said \"wow\""},
                                          // written as 4560: the file's time has the +2 in it
                                          {0, 1600000500, 2560, FLAG_PLUS2, "U F", "two lines"},
                                          {1, 1600000450, 25000, FLAG_DNF, "D2", ""},
                                      }));
    // The same subtraction on a +2 solve of 1500 ms would give a negative time, so that row is
    // counted invalid.
    EXPECT_EQ(result.invalid, 1u);  // a +2 of 1500 ms would be a solve of -0.5 s
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0], "puzzle \"skewb\" (1 solve): Lapvane has no such puzzle");

    const ImportResult plain = Read(Fixture("twisty_plain.csv"));
    EXPECT_EQ(Flatten(plain.solves), (std::vector<Expected>{
                                         {1, 1600000700, 9000, FLAG_NONE, "R", ""},
                                         {7, 1600000800, 3000, FLAG_NONE, "U", "hi"},
                                     }));
}

TEST(TwistyTimerImport, QuotingRules) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> records;
    };
    const Case cases[] = {
        {"a;b;c\n", {{"a", "b", "c"}}},
        {"a;;c", {{"a", "", "c"}}},                               // no line end at the end
        {"\"x;y\";\"say \"\"hi\"\"\"\r\n", {{"x;y", "say \"hi\""}}},
        {"\"one\ntwo\";3\n4;5\n", {{"one\ntwo", "3"}, {"4", "5"}}},
        {"\"one\r\ntwo\"\r\n", {{"one\r\ntwo"}}},                 // a CR LF inside quotes is text
        {"a\n\n\nb\n", {{"a"}, {"b"}}},                          // empty lines are no records
        {"\"\"", {{""}}},
        {";", {{"", ""}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> records;
        std::string error;
        ASSERT_TRUE(SplitDelimited(c.text, ';', &records, &error)) << c.text;
        EXPECT_EQ(records, c.records) << c.text;
    }
    std::vector<std::vector<std::string>> records;
    std::string error;
    EXPECT_FALSE(SplitDelimited("a;b\n\"open;\nstill open", ';', &records, &error));
    EXPECT_EQ(error, "a quote opened on line 2 is never closed");
}

TEST(Import, FilesThatAreNoExportAreRefusedWithAReason) {
    // One hundred nested brackets, past the reader's limit of 64 levels.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the file is empty"},
        {" \n\t", "the file is empty"},
        {std::string("\x00\xff\x13garbage", 10), "backup (CSV with its header line) or a Lapvane profile"},
        {"{\"session1\":[[[0,1234],\"R\",\"\",1600000000]", "the JSON cannot be read: parse error at line 1, column 42"},
        {"{\"session1\":\"[[[0,1234],\\\"R\\\"\"}", "session 1 is no list of solves (the JSON cannot be read"},
        {"{\"settings\":1}", "not a csTimer export: no \"session1\""},
        {"{\"session1\":" + deep + "}", "nested more than 64 levels deep"},
        {"{\"session1\":[[[0,1],\"\xff\",\"\",1]]}", "the JSON cannot be read"},
        {"Puzzle;Category;Time\n333;Normal;1\n", "backup (CSV with its header line) or a Lapvane profile"},
        {"Puzzle,Category,Time(millis),Date(millis),Scramble,Penalty,Comment\n\"333;1", "a quote opened on line 1"},
    };
    for (const auto& [text, reason] : cases) {
        ImportResult result;
        std::string error;
        EXPECT_FALSE(ReadImport(text, kPuzzleFromFile, &result, &error)) << text;
        // Reasons are matched as fragments of the error, so the messages may carry more detail
        // than the cases spell out.
        EXPECT_NE(error.find(reason), std::string::npos) << "for " << text << " got: " << error;
    }
}

TEST(Import, ImpossibleValuesAreLeftOutAndCounted) {
    // Ten entries, nine of them impossible: negative or huge times, dates before 1970 or in year
    // 10000, an unknown penalty, a time as text, missing fields. 253402300799 is the last second
    // of 9999 and 999999999 ms is kept, so both bounds are inclusive.
    const std::string csTimer =
        "{\"session1\":["
        "[[0,-5],\"negative\",\"\",1600000000],"
        "[[0,1e300],\"huge\",\"\",1600000000],"
        "[[0,1000],\"before 1970\",\"\",-1],"
        "[[0,1000],\"year 10000\",\"\",253402300800],"
        "[[4000,1000],\"unknown penalty\",\"\",1600000000],"
        "[[0,\"NaN\"],\"time as text\",\"\",1600000000],"
        "[[0],\"no time\",\"\",1600000000],"
        "\"not a solve\","
        "[[0,1000],\"no date\",\"\"],"
        "[[0,999999999],\"the longest kept\",\"\",253402300799]]}";
    const ImportResult json = Read(csTimer);
    EXPECT_EQ(json.invalid, 9u);
    ASSERT_EQ(json.solves.size(), 1u);
    EXPECT_EQ(json.solves[0].notch.scramble, "the longest kept");
    EXPECT_EQ(json.solves[0].notch.date, 253402300799);

    const std::string twisty =
        "Puzzle,Category,Time(millis),Date(millis),Scramble,Penalty,Comment\n"
        "333;Normal;-1;1600000000000;a;0;\n"
        "333;Normal;12x;1600000000000;b;0;\n"
        "333;Normal;1000;1600000000000;c;3;\n"
        "333;Normal;1000;-1000;d;0;\n"
        "333;Normal;1000\n"
        "333;Normal;1000;1600000000000;e;0;;extra\n"
        "333;Normal;1000;1600000000000;kept without a comment field;0\n";
    const ImportResult csv = Read(twisty);
    // Six rows are invalid: a negative time, "12x", penalty 3, a negative date, too few fields and
    // one too many; a row ending before the comment field is still a solve.
    EXPECT_EQ(csv.invalid, 6u);
    ASSERT_EQ(csv.solves.size(), 1u);
    EXPECT_EQ(csv.solves[0].notch.scramble, "kept without a comment field");
}

TEST(Import, TextsAreCleanedAndCutToWhatTheProfileHolds) {
    // Ends are trimmed, a tab becomes one space and CR and LF one each (hence two spaces before
    // c); each invalid byte becomes U+FFFD, and a NUL becomes a space.
    EXPECT_EQ(importing::CleanText("  a\tb\r\nc\x7f  ", 300), "a b  c");
    EXPECT_EQ(importing::CleanText("bad \xff\xfe byte", 300), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
    EXPECT_EQ(importing::CleanText(std::string("a\0b", 3), 300), "a b");
    // Cut by characters, never inside one.
    std::string accents;
    for (int i = 0; i < 400; ++i) accents += "\xC3\xA9";  // é
    // 400 two-byte characters are cut to kMaxComment characters, 2 * kMaxComment bytes, so the
    // limit counts characters, not bytes.
    EXPECT_EQ(importing::CleanText(accents, importing::kMaxComment).size(), 2 * importing::kMaxComment);
    const std::string longComment(100000, 'x');
    const ImportResult result =
        Read("{\"session1\":[[[0,1000],\"" + std::string(5000, 'R') + "\",\"" + longComment + "\",1600000000]]}");
    ASSERT_EQ(result.solves.size(), 1u);
    EXPECT_EQ(result.solves[0].notch.scramble.str().size(), importing::kMaxScramble);
    EXPECT_EQ(result.solves[0].notch.comments.str().size(), importing::kMaxComment);
}

TEST(Import, APuzzleGivenByNameTakesEverySolve) {
    // A name forces the puzzle as an index does: the skewb solve is taken too, while the row with
    // an impossible time stays out.
    const ImportResult result = Read(Fixture("twisty.csv"), PuzzleByName("SQ1"));
    ASSERT_EQ(result.solves.size(), 4u);  // the skewb solve too
    for (const ImportedSolve& solve : result.solves) EXPECT_EQ(solve.puzzle, 6);
    EXPECT_TRUE(result.skipped.empty());

    // Names ignore case and take short forms, but "mega" and "Megaminx" are different puzzles, and
    // a csTimer type such as "333" is no name.
    const std::vector<std::pair<std::string, int>> names = {
        {"3x3x3", 1}, {"3X3X3", 1}, {"square-1", 6}, {"sq1", 6}, {"Megaminx", 9}, {"mega", 10},
        {"master pyramorphinx", 8}, {"333", -1}, {"", -1}};
    for (const auto& [name, puzzle] : names) EXPECT_EQ(PuzzleByName(name), puzzle) << name;
}

TEST(Import, SolvesMergeInDateOrderAndThoseAlreadyThereAreSkipped) {
    PuzzleSessions sessions;
    sessions[1].notches = {MakeNotch(100, 10.5f, "a"), MakeNotch(300, 12.25f, "c")};
    // A solve is a duplicate when date, time and scramble all match: 12.251 s differs from 12.25 s
    // by a millisecond and is added, while the second copy of the solve at 200 inside the same
    // list is skipped.
    const std::vector<ImportedSolve> solves = {
        {1, MakeNotch(200, 11.0f, "b")},     // between the two
        {1, MakeNotch(300, 12.25f, "c")},    // already there
        {1, MakeNotch(300, 12.251f, "c")},   // another millisecond: another solve
        {1, MakeNotch(50, 9.0f, "first")},
        {1, MakeNotch(200, 11.0f, "b")},     // twice in the file
        {4, MakeNotch(10, 70.0f, "six")},
    };
    const PuzzleMergeCounts counts = MergeImport(solves, sessions);
    EXPECT_EQ(counts[1].added, 3u);
    EXPECT_EQ(counts[1].duplicates, 2u);
    EXPECT_EQ(counts[4].added, 1u);
    std::vector<std::pair<int64_t, std::string>> order;
    for (const Notch& notch : sessions[1].notches) order.emplace_back(notch.date, notch.scramble.str());
    EXPECT_EQ(order, (std::vector<std::pair<int64_t, std::string>>{
                         {50, "first"}, {100, "a"}, {200, "b"}, {300, "c"}, {300, "c"}}));
    // Index 3 is the solve that was already at date 300; a new solve with an equal date goes after
    // those already there.
    EXPECT_FLOAT_EQ(sessions[1].notches[3].time, 12.25f);  // the one that was there stays first

    const PuzzleMergeCounts again = MergeImport(solves, sessions);
    EXPECT_EQ(again[1].added + again[4].added, 0u);
    // Merging the same list again finds all five solves of puzzle 1 present; the sixth belongs to
    // puzzle 4.
    EXPECT_EQ(again[1].duplicates, 6u - 1u);
}

}  // namespace
