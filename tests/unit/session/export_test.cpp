// Writing the sessions for other programs: csTimer's import file and CSV.
// Each is read back here by hand (the csTimer file with a JSON parser, the
// CSV with a reader of its own) and compared with what was written, and the
// csTimer file also through Lapvane's own import, which must give the same
// profile byte for byte.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "session/export_cstimer.h"
#include "session/export_csv.h"
#include "session/import_cstimer.h"
#include "session/solve_export.h"
#include "session/solve_import.h"
#include "session/storage.h"
#include "support/session_test_support.h"
#include "support/temp_files.h"

namespace {

using nlohmann::json;

// Sessions as a profile holds them: composed and read back, so that every
// time is the float the profile's six digits give (a measured 12.34567 s is
// kept as 12.3457).
PuzzleSessions AsStored(const PuzzleSessions& sessions) {
    PuzzleSessions stored;
    CStorage().Parse(CStorage::Compose(sessions), stored);
    return stored;
}

// Every puzzle, times measured by the timer as well as typed ones, each
// penalty, texts with the characters the formats quote.
PuzzleSessions Varied() {
    PuzzleSessions sessions;
    sessions[0].notches = {MakeNotch(1700000000, 2.871f, FLAG_NONE, "U R F'", "")};
    sessions[1].notches = {
        MakeNotch(1700000100, 12.34567f, FLAG_NONE, "R U R' U'", "a, b and \"c\""),
        MakeNotch(1700000200, 9.87654f, FLAG_PLUS2, "F2 B2", "caf\xC3\xA9"),
        MakeNotch(1700000300, 0.0f, FLAG_DNF, "L D", "inspection ran out")};
    sessions[2].notches = {MakeNotch(1700000400, 45.21f, FLAG_NONE, "Rw U2 Fw'", "")};
    sessions[3].notches = {MakeNotch(1700000500, 1234.567f, FLAG_NONE, "Rw", "")};
    sessions[4].notches = {MakeNotch(1700000600, 180.5f, FLAG_NONE, "3Rw", "")};
    sessions[5].notches = {MakeNotch(1700000700, 300.25f, FLAG_DNF, "3Fw", "")};
    sessions[6].notches = {MakeNotch(1700000800, 14.5f, FLAG_NONE, "(1,0) / (-3,3) /", "")};
    sessions[7].notches = {MakeNotch(1700000900, 0.999f, FLAG_NONE, "U L R' b", "")};
    sessions[8].notches = {MakeNotch(1700001000, 33.3333f, FLAG_NONE, "n/a", "")};
    sessions[9].notches = {MakeNotch(1700001100, 61.234f, FLAG_PLUS2, "R++ D-- U", "")};
    sessions[10].notches = {MakeNotch(1700001200, 99.999f, FLAG_NONE, "n/a", "m")};
    return AsStored(sessions);
}

// The import of `text` into empty sessions.
PuzzleSessions Imported(const std::string& text) {
    ImportResult result;
    std::string error;
    EXPECT_TRUE(ReadImport(text, kPuzzleFromFile, &result, &error)) << error;
    EXPECT_EQ(result.invalid, 0u);
    EXPECT_TRUE(result.skipped.empty());
    PuzzleSessions sessions;
    MergeImport(result.solves, sessions);
    return sessions;
}

// (penalty, ms, scramble, comment, date), the fields of a csTimer solve.
using CsTimerSolve = std::tuple<int, double, std::string, std::string, int64_t>;

// A csTimer file's solves by the puzzle its session's type names, read as
// csTimer's own shape has them: nested arrays, the session data a string.
std::map<int, std::vector<CsTimerSolve>> CsTimerSolves(const std::string& text) {
    const json root = json::parse(text);
    EXPECT_TRUE(root["properties"]["sessionData"].is_string());
    const json data = json::parse(root["properties"]["sessionData"].get<std::string>());
    std::map<int, std::vector<CsTimerSolve>> solves;
    for (const auto& [number, entry] : data.items()) {
        const int puzzle = PuzzleOfCsTimerType(entry["opt"]["scrType"].get<std::string>());
        for (const json& solve : root["session" + number]) {
            EXPECT_TRUE(solve.is_array() && solve.size() == 4 && solve[0].is_array() &&
                        solve[0].size() == 2)
                << solve;
            solves[puzzle].emplace_back(solve[0][0].get<int>(), solve[0][1].get<double>(),
                                        solve[1].get<std::string>(), solve[2].get<std::string>(),
                                        solve[3].get<int64_t>());
        }
    }
    return solves;
}

TEST(ExportedMilliseconds, AreTheFewestDigitsThatReadBackToTheSameTime) {
    const std::vector<std::pair<float, std::string>> cases = {
        {12.345f, "12345"},    {0.0f, "0"},           {10.0f, "10000"}, {12.3457f, "12345.7"},
        {1.23457f, "1234.57"}, {1234.57f, "1234570"}, {0.001f, "1"},    {1e6f, "1000000000"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ExportedMillisecondsText(seconds), text) << seconds;

    // Every time a profile can hold, from a millisecond to some hours.
    for (double seconds = 0.001; seconds < 20000.0; seconds = seconds * 1.0137 + 0.0001) {
        char text[32];
        const auto end =
            std::to_chars(text, text + sizeof text, seconds, std::chars_format::general, 6).ptr;
        float stored = 0.0f;
        std::from_chars(text, end, stored);
        const double milliseconds = ExportedMilliseconds(stored);
        ASSERT_EQ(static_cast<float>(milliseconds / 1000.0), stored) << std::string(text, end);
    }
}

TEST(CsTimerExport, HasCsTimersShapeOneSessionPerPuzzleWithSolvesInCatalogueOrder) {
    PuzzleSessions sessions;
    sessions[6].notches = {MakeNotch(1700000800, 14.5f, FLAG_NONE, "(1,0) /", "")};
    sessions[1].notches = {MakeNotch(1700000100, 12.345f, FLAG_PLUS2, "R U", "x"),
                           MakeNotch(1700000300, 20.0f, FLAG_DNF, "L D", "")};
    sessions[10].notches = {MakeNotch(1700001200, 99.999f, FLAG_NONE, "n/a", "")};
    EXPECT_EQ(ComposeCsTimer(sessions, kAllPuzzles),
              "{\"session1\":[[[2000,12345],\"R U\",\"x\",1700000100],[[-1,20000],\"L "
              "D\",\"\",1700000300]],"
              "\"session2\":[[[0,14500],\"(1,0) /\",\"\",1700000800]],"
              "\"session3\":[[[0,99999],\"n/a\",\"\",1700001200]],"
              "\"properties\":{\"sessionN\":3,\"sessionData\":\""
              "{\\\"1\\\":{\\\"name\\\":\\\"3x3x3\\\",\\\"opt\\\":{\\\"scrType\\\":\\\"333\\\"},"
              "\\\"rank\\\":1},"
              "\\\"2\\\":{\\\"name\\\":\\\"Square-1\\\",\\\"opt\\\":{\\\"scrType\\\":\\\"sqrs\\\"},"
              "\\\"rank\\\":2},"
              "\\\"3\\\":{\\\"name\\\":\\\"Mega\\\",\\\"opt\\\":{\\\"scrType\\\":\\\"333\\\"},"
              "\\\"rank\\\":3}}\"}}");

    const json one = json::parse(ComposeCsTimer(sessions, 6));
    EXPECT_EQ(one.size(), 2u);  // session1 and the properties
    EXPECT_EQ(one["session1"][0][1], "(1,0) /");
    EXPECT_EQ(ComposeCsTimer(sessions, 2),
              "{\"properties\":{\"sessionN\":0,\"sessionData\":\"{}\"}}");
}

TEST(CsTimerExport, ACsTimerFileComesBackWithTheSameSolves) {
    const std::string original = ReadFile(std::string(LAPVANE_SOURCE_DIR) +
                                          "/tests/fixtures/import/cstimer_round_trip.json");
    const std::string exported = ComposeCsTimer(Imported(original), kAllPuzzles);
    const auto want = CsTimerSolves(original);
    EXPECT_EQ(want.size(), 6u);
    EXPECT_EQ(CsTimerSolves(exported), want);
}

TEST(CsTimerExport, ImportedIntoAnEmptyProfileGivesTheSameProfileByteForByte) {
    const PuzzleSessions sessions = Varied();
    EXPECT_EQ(CStorage::Compose(Imported(ComposeCsTimer(sessions, kAllPuzzles))),
              CStorage::Compose(sessions));

    // One puzzle alone, and one of those csTimer has no type for.
    for (int only : {1, 8}) {
        PuzzleSessions one;
        one[only] = sessions[only];
        EXPECT_EQ(CStorage::Compose(Imported(ComposeCsTimer(sessions, only))),
                  CStorage::Compose(one))
            << only;
    }
}

// --- CSV -------------------------------------------------------------------

// The records of a CSV text as RFC 4180 has them; fails the test on a record
// that does not end with CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        std::string& field = records.back().back();
        if (quoted) {
            if (c != '"')
                field += c;
            else if (at + 1 < text.size() && text[at + 1] == '"')
                field += text[++at];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r') {
            EXPECT_EQ(text[at + 1], '\n') << at;
            ++at;
            records.emplace_back(1);
        } else {
            EXPECT_NE(c, '\n') << "a line feed without its carriage return at " << at;
            field += c;
        }
    }
    EXPECT_EQ(records.back(), std::vector<std::string>(1)) << "the last record has no CR LF";
    records.pop_back();
    return records;
}

// Unix seconds of "YYYY-MM-DDTHH:MM:SS+HH:MM"; -1 for any other text.
int64_t ParseIsoDate(const std::string& text) {
    int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
    char sign;
    if (text.size() != 25 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &year, &month, &day, &hour,
                    &minute, &second, &sign, &offsetHours, &offsetMinutes) != 9)
        return -1;
    if (sign != '+' && sign != '-') return -1;
    // Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = int64_t(era) * 146097 + dayOfEra - 719468;
    const int64_t offset = (sign == '+' ? 1 : -1) * (offsetHours * 3600 + offsetMinutes * 60);
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}


TEST(CsvExport, DatesAreLocalTimeWithTheirOffset) {
    struct Case {
        const char* zone;
        int64_t date;
        const char* text;
    };
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1700000000, "2023-11-14T23:13:20+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1690000000, "2023-07-22T06:26:40+02:00"},
        {"<-0330>3:30", 1700000000, "2023-11-14T18:43:20-03:30"},
        {"UTC0", 0, "1970-01-01T00:00:00+00:00"},
        {"<+0545>-5:45", 1700000000, "2023-11-15T03:58:20+05:45"},
        // An offset of seconds ISO 8601 cannot write: the time in UTC.
        {"<-004430>0:44:30", 1700000000, "2023-11-14T22:13:20+00:00"},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(IsoLocalDate(c.date), c.text) << c.zone;
    }
}

TEST(CsvExport, ReadBackGivesEverySolve) {
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const PuzzleSessions sessions = Varied();
    const auto records = ReadCsv(ComposeCsv(sessions, kAllPuzzles));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0], (std::vector<std::string>{"puzzle", "date", "time_ms", "penalty",
                                                    "scramble", "comment"}));
    size_t row = 1;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        for (const Notch& notch : sessions[puzzle].notches) {
            ASSERT_LT(row, records.size());
            const std::vector<std::string>& record = records[row++];
            ASSERT_EQ(record.size(), 6u) << row;
            EXPECT_EQ(record[0], kPuzzleShortNames[puzzle]);
            EXPECT_EQ(ParseIsoDate(record[1]), notch.date) << record[1];
            double milliseconds = -1.0;
            std::from_chars(record[2].data(), record[2].data() + record[2].size(), milliseconds);
            EXPECT_EQ(static_cast<float>(milliseconds / 1000.0), notch.time) << record[2];
            EXPECT_EQ(record[3], notch.flag == FLAG_PLUS2 ? "+2"
                                 : notch.flag == FLAG_DNF ? "DNF"
                                                          : "");
            EXPECT_EQ(record[4], notch.scramble.str());
            EXPECT_EQ(record[5], notch.comments.str());
        }
    }
    EXPECT_EQ(row, records.size());

    // One puzzle: the header and its rows only.
    const auto one = ReadCsv(ComposeCsv(sessions, 1));
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[1][1], "2023-11-14T23:15:00+01:00");
    EXPECT_EQ(one[1][2], "12345.7");  // 12.34567 s as the profile keeps it
    EXPECT_EQ(one[1][5], "a, b and \"c\"");
}

}  // namespace
