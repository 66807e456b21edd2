/*
 * Reads a Twisty Timer backup into import results. The header line, plain or quoted, is checked
 * first, after the optional marker bytes. The rest goes through SplitDelimited with ';'. Each
 * record of six or seven fields has its puzzle code mapped, its numbers read and its penalty
 * checked before importing::MakeNotch builds the notch. Records that fail count as invalid, while
 * solves of unknown puzzles are tallied per code and reported in skipped.
 */
#include "session/import_twisty.h"

#include <charconv>
#include <map>
#include <string_view>

#include "session/solve_import.h"

namespace {

const char* const kHeaderNames[] = {"Puzzle", "Category", "Time(millis)", "Date(millis)",
                                    "Scramble", "Penalty", "Comment"};
const size_t kFields = 7;
const char* const kPlainHeader = "Puzzle,Category,Time(millis),Date(millis),Scramble,Penalty,Comment";

const double kPlusTwoMilliseconds = 2000.0;

enum Field { kPuzzle, kCategory, kTime, kDate, kScramble, kPenalty, kComment };

std::string_view WithoutByteOrderMark(const std::string& text) {
    std::string_view view(text);
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    return view;
}

std::string_view FirstLine(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    // CR LF files leave a '\r' at the end of the line, which would spoil the exact header match.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool IsQuotedHeader(std::string_view line) {
    std::string expected;
    // Builds the quoted form, each name in double quotes and the names joined by ';', so the whole
    // line can be compared at once.
    for (size_t i = 0; i < kFields; ++i) {
        if (i > 0) expected += ';';
        expected += '"';
        expected += kHeaderNames[i];
        expected += '"';
    }
    return line == expected;
}

// A whole decimal number (the integers the file holds; a fraction is
// accepted too). False for anything else.
bool ReadNumber(const std::string& field, double* value) {
    std::string_view text(field);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Trimming first lets " 12345 " read as 12345. A blank field is refused rather than read as
    // zero.
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The whole trimmed text must be the number, so "12s" fails.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool LooksLikeTwistyTimer(const std::string& text) {
    const std::string_view line = FirstLine(WithoutByteOrderMark(text));
    return line == kPlainHeader || IsQuotedHeader(line);
}

int PuzzleOfTwistyCode(const std::string& code) {
    static const std::map<std::string, int> kCodes = {{"222", 0}, {"333", 1}, {"444", 2},  {"555", 3},  {"666", 4},
                                                      {"777", 5}, {"sq1", 6}, {"pyra", 7}, {"mega", 9}};
    const auto found = kCodes.find(code);
    // Codes match exactly and case-sensitively; any code not in the table gives -1.
    return found == kCodes.end() ? -1 : found->second;
}

bool SplitDelimited(std::string_view text, char separator, std::vector<std::vector<std::string>>* records,
                    std::string* error) {
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;      // inside a quoted field
    bool fieldStarted = false;
    size_t line = 1;
    size_t quoteLine = 0;
    auto endRecord = [&] {
        // A line with nothing on it makes no record. "a;" makes two fields, the second empty,
        // because the separator marked a field as started.
        if (fieldStarted || !record.empty()) {
            record.push_back(std::move(field));
            records->push_back(std::move(record));
        }
        record.clear();
        field.clear();
        fieldStarted = false;
    };
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one, so the field "x""y" reads as x"y.
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                // Line feeds inside quotes stay in the field but are still counted, so an unclosed
                // quote is reported at the line where it opened.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == separator) {
            record.push_back(std::move(field));
            field.clear();
            fieldStarted = true;
        } else if (c == '\n') {
            ++line;
            endRecord();
        } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            // the line feed ends the record
        } else {
            // A carriage return not followed by a line feed lands here and stays in the field.
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        *error = "a quote opened on line " + std::to_string(quoteLine) + " is never closed";
        return false;
    }
    // Closes a last record that has no line feed after it.
    endRecord();
    return true;
}

bool ReadTwistyTimer(const std::string& text, int forcedPuzzle, ImportResult* result, std::string* error) {
    result->format = "Twisty Timer backup";
    const std::string_view body = WithoutByteOrderMark(text);
    const std::string_view header = FirstLine(body);
    if (header != kPlainHeader && !IsQuotedHeader(header)) {
        *error = "not a Twisty Timer backup: its first line must be \"" + std::string(kPlainHeader) + "\"";
        return false;
    }
    const size_t newline = body.find('\n');
    std::vector<std::vector<std::string>> records;
    // A header with no line feed after it means there are no records, and the import succeeds
    // empty.
    if (newline != std::string_view::npos &&
        !SplitDelimited(body.substr(newline + 1), ';', &records, error)) {
        *error = "the CSV cannot be read: " + *error;
        return false;
    }

    std::map<std::string, size_t> unknown;  // puzzle code -> solves left out
    // One slot per record at most; skipped and invalid records leave slots unused.
    result->solves.reserve(records.size());
    for (const std::vector<std::string>& record : records) {
        // The comment field may be missing, so six or seven fields are accepted.
        if (record.size() < kFields - 1 || record.size() > kFields) {
            ++result->invalid;
            continue;
        }
        const std::string& code = record[kPuzzle];
        const int puzzle = forcedPuzzle >= 0 ? forcedPuzzle : PuzzleOfTwistyCode(code);
        if (puzzle < 0) {
            // Counted per code so each unknown puzzle gets one skipped line with its solve count;
            // std::map lists them in code order.
            ++unknown[code];
            continue;
        }
        double milliseconds = 0.0, date = 0.0, penalty = -1.0;
        ImportedSolve solve{puzzle, Notch()};
        const bool numbers = ReadNumber(record[kTime], &milliseconds) && ReadNumber(record[kDate], &date) &&
                             ReadNumber(record[kPenalty], &penalty);
        // Penalties 0, 1 and 2 are the profile's own flags.
        const bool penaltyKnown = penalty == 0.0 || penalty == 1.0 || penalty == 2.0;
        // Twisty Timer writes a +2 solve's time with the two seconds added;
        // the profile keeps the time without them. Less than two seconds
        // there cannot be.
        if (numbers && penalty == 1.0) milliseconds -= kPlusTwoMilliseconds;
        // For penalty 1 and time 12345, MakeNotch gets 10345 ms. The date goes in seconds, so 5000
        // ms becomes 5. A penalty that did not read never gets here, because numbers is then
        // false.
        if (!numbers || !penaltyKnown ||
            !importing::MakeNotch(milliseconds, date / 1000.0, static_cast<int>(penalty), record[kScramble],
                                  record.size() > kComment ? record[kComment] : std::string(), &solve.notch)) {
            ++result->invalid;
            continue;
        }
        result->solves.push_back(std::move(solve));
    }
    for (const auto& [code, count] : unknown)
        result->skipped.push_back("puzzle \"" + importing::CleanText(code, 40) + "\" (" +
                                  importing::CountOf(count, "solve") + "): Lapvane has no such puzzle");
    return true;
}
