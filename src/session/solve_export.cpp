#include "session/solve_export.h"

#include <charconv>

size_t ExportedSolves(const PuzzleSessions& sessions, int only) {
    size_t count = 0;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle)
        if (Exported(puzzle, only)) count += sessions[puzzle].notches.size();
    return count;
}

double ExportedMilliseconds(float seconds) {
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    // The import divides by 1000 in double and rounds to float; the first
    // count of decimals whose value comes back as `seconds` is the one.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, milliseconds,
                                           std::chars_format::fixed, decimals);
        double value = 0.0;
        std::from_chars(text, written.ptr, value);
        if (static_cast<float>(value / 1000.0) == seconds) return value;
    }
    return milliseconds;
}

std::string ExportedMillisecondsText(float seconds) {
    char text[64];
    // Fixed notation: a billion milliseconds is no "1e+09" in a spreadsheet.
    const auto written = std::to_chars(text, text + sizeof text, ExportedMilliseconds(seconds),
                                       std::chars_format::fixed);
    return std::string(text, written.ptr);
}
