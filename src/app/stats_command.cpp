/*
 * Prints WCA statistics for the current session of each puzzle that has solves, read from a data
 * folder. PrintStatistics checks the puzzle option and the folder, reads every puzzle's session,
 * rebuilds one reused CWcaStatistics per puzzle and collects two parallel vectors: puzzle indices
 * and their summaries. PrintJson or PrintTable then walks those vectors by the same index.
 */
#include "app/stats_command.h"

#include <vector>

#include "app/folder_sessions.h"
#include "app/puzzle_option.h"
#include "puzzles/catalogue.h"
#include "session/storage.h"
#include "session/wca_statistics.h"

namespace {

// JSON: seconds to the millisecond, printed from the integer so that no
// binary fraction shows; "DNF", or null when there are too few solves.
std::string JsonValue(const WcaValue& value) {
    // A DNF prints as a quoted string; any kind other than a time prints as JSON null.
    if (value.kind == WcaValue::Kind::Dnf) return "\"DNF\"";
    if (value.kind != WcaValue::Kind::Time) return "null";
    const long long ms = static_cast<long long>(value.Millis());
    char text[48];
    // The integer milliseconds are split into seconds and a zero-padded remainder: 9007 ms prints
    // 9.007, and 12345 ms prints 12.345.
    std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
    return text;
}

// One member per WCA window, in window order, keyed by the window's key.
std::string JsonWindows(const std::array<WcaValue, WCA_WINDOW_COUNT>& values) {
    std::string text = "{";
    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        if (window > 0) text += ", ";
        text += std::string("\"") + WcaWindowKey(window) +
                "\": " + JsonValue(values[static_cast<size_t>(window)]);
    }
    return text + "}";
}

// The puzzle names are plain ASCII without quotes or backslashes.
void PrintJson(const std::vector<int>& puzzles, const std::vector<WcaSummary>& summaries,
               std::FILE* out) {
    if (puzzles.empty()) {
        std::fprintf(out, "{}\n");
        return;
    }
    std::fprintf(out, "{\n");
    // Every entry but the last ends in a comma, as JSON requires.
    for (size_t at = 0; at < puzzles.size(); ++at) {
        const WcaSummary& summary = summaries[at];
        std::fprintf(out,
                     "  \"%s\": {\"solves\": %d, \"dnf\": %d, \"mean\": %s, \"best\": %s, "
                     "\"current\": %s}%s\n",
                     kPuzzleShortNames[puzzles[at]], summary.solves, summary.dnfs,
                     JsonValue(summary.mean).c_str(), JsonWindows(summary.best).c_str(),
                     JsonWindows(summary.current).c_str(), at + 1 < puzzles.size() ? "," : "");
    }
    std::fprintf(out, "}\n");
}

void PrintTable(const std::vector<int>& puzzles, const std::vector<WcaSummary>& summaries,
                std::FILE* out) {
    for (size_t at = 0; at < puzzles.size(); ++at) {
        const WcaSummary& summary = summaries[at];
        if (at > 0) std::fprintf(out, "\n");
        std::fprintf(out, "%s: %d solve%s, %d DNF\n", kPuzzleShortNames[puzzles[at]],
                     summary.solves, summary.solves == 1 ? "" : "s", summary.dnfs);
        // The deviation line shows only when the deviation is not negative; 1234 ms prints as
        // 1.23.
        if (summary.deviationMs >= 0.0)
            std::fprintf(out, "  mean %s, deviation %.2f\n", FormatWcaValue(summary.mean).c_str(),
                         summary.deviationMs / 1000.0);
        else
            std::fprintf(out, "  mean %s\n", FormatWcaValue(summary.mean).c_str());
        // The header row is an empty eight-wide label column, then the two twelve-wide value
        // columns.
        std::fprintf(out, "  %-8s %12s %12s\n", "", "best", "current");
        for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
            std::fprintf(out, "  %-8s %12s %12s\n", WcaWindowKey(window),
                         FormatWcaValue(summary.best[static_cast<size_t>(window)]).c_str(),
                         FormatWcaValue(summary.current[static_cast<size_t>(window)]).c_str());
        }
    }
}

}  // namespace

int PrintStatistics(const std::string& folder, const std::string& puzzleName, bool json,
                    std::FILE* out, std::FILE* err) {
    int only = -1;
    // `only` stays -1 to mean every puzzle; a bad puzzle name exits with 2 before the folder is
    // checked.
    if (!ReadPuzzleOption(puzzleName, -1, err, &only)) return 2;
    if (folder.empty()) {
        std::fprintf(err, "Lapvane: there is no per-user folder to read the statistics from\n");
        return 1;
    }

    PuzzleSessions sessions;
    if (!ReadFolderSessions(folder, &sessions, err, "")) return 1;

    std::vector<int> puzzles;
    std::vector<WcaSummary> summaries;
    CWcaStatistics statistics;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        // Puzzles not asked for, or with no solves, are skipped, so summaries[at] always belongs
        // to puzzles[at].
        if ((only >= 0 && puzzle != only) || sessions[puzzle].notches.empty()) continue;
        statistics.Rebuild(sessions[puzzle].notches);
        puzzles.push_back(puzzle);
        summaries.push_back(statistics.Summary());
    }

    // JSON prints even an empty selection, as "{}"; the table instead says there are no solves,
    // naming the puzzle when one was asked for.
    if (json) {
        PrintJson(puzzles, summaries, out);
    } else if (puzzles.empty()) {
        std::fprintf(out, "No solves in the current session%s%s\n", only >= 0 ? " of " : "",
                     only >= 0 ? kPuzzleShortNames[only] : "");
    } else {
        PrintTable(puzzles, summaries, out);
    }
    return 0;
}
