/*
 * Reads solves from other timers' export files or from a copy of a profile, and merges them into
 * the puzzle sessions. ReadImport tries the format detectors in a fixed order, and the first match
 * fills an ImportResult. The readers build each notch through the shared importing helpers:
 * MakeNotch checks the values and CleanText fits the texts. MergeImport then takes those solves
 * and adds them to the sessions. It finds duplicates by a key that compares each solve in the form
 * the profile would store it.
 */
#include "session/solve_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "base/utf8.h"
#include "puzzles/catalogue.h"
#include "session/import_cstimer.h"
#include "session/import_profile.h"
#include "session/import_twisty.h"

namespace {

// What makes two solves the same: the date, the time as the profile stores
// it (six significant digits: the millisecond below 1000 s) and the scramble.
// Comparing the stored form keeps a second import of a file from adding
// what the first one saved.
std::string SameSolveKey(const Notch& notch) {
    // The same format and precision as the profile's stored time, so 12.34567f and 12.3457f both
    // give "12.3457" and count as the same time.
    char time[64];
    auto end = std::to_chars(time, time + sizeof time, static_cast<double>(notch.time),
                             std::chars_format::general, 6).ptr;
    std::string key = std::to_string(notch.date);
    key += ' ';
    key.append(time, end);
    key += ' ';
    notch.scramble.AppendTo(key);
    return key;
}

// ASCII only: bytes outside A to Z, including every byte of a multi-byte UTF-8 character, stay as
// they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

// Only the first detector that matches reads the text, so the order decides any text that more
// than one detector would accept.
bool ReadImport(const std::string& text, int forcedPuzzle, ImportResult* result, std::string* error) {
    if (LooksLikeCsTimer(text)) return ReadCsTimer(text, forcedPuzzle, result, error);
    if (LooksLikeTwistyTimer(text)) return ReadTwistyTimer(text, forcedPuzzle, result, error);
    if (LooksLikeProfile(text)) return ReadProfile(text, forcedPuzzle, result, error);
    *error = text.find_first_not_of(" \t\r\n") == std::string::npos
                 ? "the file is empty"
                 : "not a csTimer export (JSON), a Twisty Timer backup (CSV with its header line) or a "
                   "Lapvane profile";
    return false;
}

PuzzleMergeCounts MergeImport(const std::vector<ImportedSolve>& solves, PuzzleSessions& sessions) {
    PuzzleMergeCounts counts{};
    // Seeded with the solves already in the sessions, so one insert check catches both a solve
    // that was saved before and a solve that appears twice in the file.
    std::array<std::unordered_set<std::string>, kPuzzleCount> present;
    std::array<bool, kPuzzleCount> changed{};
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle)
        for (const Notch& notch : sessions[puzzle].notches) present[puzzle].insert(SameSolveKey(notch));
    for (const ImportedSolve& solve : solves) {
        // An index outside the catalogue is dropped and counted neither as added nor as a
        // duplicate.
        if (solve.puzzle < 0 || solve.puzzle >= kPuzzleCount) continue;
        if (!present[solve.puzzle].insert(SameSolveKey(solve.notch)).second) {
            ++counts[solve.puzzle].duplicates;
            continue;
        }
        sessions[solve.puzzle].notches.push_back(solve.notch);
        ++counts[solve.puzzle].added;
        changed[solve.puzzle] = true;
    }
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        if (!changed[puzzle]) continue;
        // Only sessions that got new solves are sorted. The existing solves come first and the new
        // ones follow in file order, so the stable sort keeps existing solves ahead of new ones
        // that have equal dates.
        std::stable_sort(sessions[puzzle].notches.begin(), sessions[puzzle].notches.end(),
                         [](const Notch& a, const Notch& b) { return a.date < b.date; });
    }
    return counts;
}

int PuzzleByName(const std::string& name) {
    // The alias is checked before the catalogue's short names, and it returns a fixed index.
    if (SameIgnoringCase(name, "sq1")) return 6;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle)
        if (SameIgnoringCase(name, kPuzzleShortNames[puzzle])) return puzzle;
    return -1;
}

std::string PuzzleNames() {
    std::string names;
    // Each short name is followed by ", ", so the list always ends with the alias.
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) names += std::string(kPuzzleShortNames[puzzle]) + ", ";
    return names + "sq1";
}

namespace importing {

std::string CountOf(size_t count, const char* noun) {
    // Only a count of exactly 1 stays singular: 0 gives "0 solves".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string CleanText(const std::string& text, size_t maxChars) {
    std::string spaced = text;
    for (char& c : spaced) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // This runs before decoding, so no line break can survive in the result.
        if (byte < 32 || byte == 127) c = ' ';
    }
    std::string out;
    out.reserve(std::min(spaced.size(), maxChars * 4));
    const unsigned char* at = reinterpret_cast<const unsigned char*>(spaced.c_str());
    size_t chars = 0;
    // The text is cut before it is trimmed, so leading spaces use up the limit: "  ab" cut to 3
    // characters gives "  a", which trims to "a".
    while (*at && chars < maxChars) {
        utf8::AppendUtf8(out, utf8::NextCodePoint(at));
        ++chars;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool MakeNotch(double milliseconds, double dateSeconds, int flag, const std::string& scramble,
               const std::string& comment, Notch* notch) {
    // Every check runs before anything is written, so on false `notch` is left untouched.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0 || milliseconds > kMaxMilliseconds) return false;
    if (!std::isfinite(dateSeconds) || dateSeconds < 0.0 || dateSeconds > static_cast<double>(kMaxDate))
        return false;
    if (flag < FLAG_NONE || flag > FLAG_DNF) return false;
    // Fractions are dropped, so a date of 12.9 seconds becomes 12.
    notch->date = static_cast<int64_t>(std::floor(dateSeconds));
    notch->time = static_cast<float>(milliseconds / 1000.0);
    notch->flag = flag;
    notch->scramble = CleanText(scramble, kMaxScramble);
    notch->comments = CleanText(comment, kMaxComment);
    return true;
}

}  // namespace importing
