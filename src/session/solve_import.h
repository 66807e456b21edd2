// Solves brought from another timer's export file (csTimer, Twisty Timer) or
// from a copy of Lapvane's own profile, and how they join the profile's
// sessions. The readers detect the format from the content, never from the
// file name; they only read, so a file that cannot be parsed changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "session/session_records.h"

struct ImportedSolve {
    int puzzle;   // catalogue index
    Notch notch;
};

// What a reader found in a file.
struct ImportResult {
    std::string format;                  // "csTimer export", "Twisty Timer backup", "Lapvane profile"
    std::vector<ImportedSolve> solves;   // in file order
    std::vector<std::string> skipped;    // one line per session or puzzle type left out, with why
    std::vector<std::string> notes;      // one line per session whose puzzle was told from its scrambles
    size_t invalid = 0;  // solves left out for an impossible time, date or penalty (a profile: lines)
};

// How the solves joined one puzzle's session.
struct MergeCounts {
    size_t added = 0;
    size_t duplicates = 0;  // already there: same date, time to the millisecond and scramble
};
using PuzzleMergeCounts = std::array<MergeCounts, kPuzzleCount>;

// No puzzle forced: each solve goes to the puzzle its file names.
constexpr int kPuzzleFromFile = -1;

// Detects the format of `text` and reads it. With `forcedPuzzle` a catalogue
// index, every solve goes to that puzzle whatever its file says. False, with
// `error` saying why, for a file of no known format or one that cannot be
// parsed.
bool ReadImport(const std::string& text, int forcedPuzzle, ImportResult* result, std::string* error);

// Adds the solves to `sessions`, skipping those already there (or twice in
// the file), and keeps each session in date order (solves already there
// first among equal dates).
PuzzleMergeCounts MergeImport(const std::vector<ImportedSolve>& solves, PuzzleSessions& sessions);

// The catalogue index of a puzzle given by name on the command line: a short
// name ("3x3x3", "Square-1", "Megaminx") or "sq1", any case. -1 when unknown.
int PuzzleByName(const std::string& name);
// The names PuzzleByName takes, for a message: "2x2x2, 3x3x3, ..., Mega, sq1".
std::string PuzzleNames();

// Helpers the readers share.
namespace importing {

// Dates before 1970 or after the year 9999, and times below 0 or of more
// than about eleven days, are no solve.
constexpr int64_t kMaxDate = 253402300799LL;  // 9999-12-31 23:59:59 UTC
constexpr double kMaxMilliseconds = 1e9;
constexpr size_t kMaxScramble = 2000;  // characters
constexpr size_t kMaxComment = 300;    // as the comments dialog allows

// A text as the profile can hold it: control characters (line breaks
// included) become spaces, invalid UTF-8 becomes U+FFFD, leading and trailing
// spaces go (the profile drops them when read), and the text is cut to
// `maxChars` characters.
std::string CleanText(const std::string& text, size_t maxChars);

// "1 solve", "12 solves": a count and its noun, for the summaries.
std::string CountOf(size_t count, const char* noun);

// A notch from the raw values, or false when they are no possible solve.
bool MakeNotch(double milliseconds, double dateSeconds, int flag, const std::string& scramble,
               const std::string& comment, Notch* notch);

}  // namespace importing
