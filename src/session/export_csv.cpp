/*
 * Writes the solves as CSV text. There is one header line, then one CR LF-terminated record per
 * solve, looping over puzzles in catalogue order and over each puzzle's notches in session order.
 * Only the free-text scramble and comment go through AppendField's quoting.
 */
#include "session/export_csv.h"

#include <cstdio>
#include <ctime>

#include "puzzles/catalogue.h"
#include "session/solve_export.h"

namespace {

const char* const kHeader = "puzzle,date,time_ms,penalty,scramble,comment\r\n";

void AppendField(std::string& out, const std::string& field) {
    // A field with none of comma, quote, CR or LF is copied as is; otherwise it is wrapped in
    // quotes with each quote doubled, so a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

const char* PenaltyText(const Notch& notch) {
    if (notch.flag == FLAG_PLUS2) return "+2";
    if (notch.flag == FLAG_DNF) return "DNF";
    return "";
}

}  // namespace

std::string IsoLocalDate(int64_t date) {
    const std::time_t when = static_cast<std::time_t>(date);
    std::tm local{};
    // If the local breakdown fails, the raw seconds are written as a decimal number instead of a
    // date.
    if (!localtime_r(&when, &local)) return std::to_string(date);
    long offset = local.tm_gmtoff;
    // tm_gmtoff is in seconds east of UTC; an offset that is not whole minutes is dropped, and the
    // time is broken down again in UTC with offset 0.
    if (offset % 60 != 0) {
        if (!gmtime_r(&when, &local)) return std::to_string(date);
        offset = 0;
    }
    const char sign = offset < 0 ? '-' : '+';
    // For example, an offset of -12600 seconds gives sign '-', 210 minutes, and the text -03:30.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, sign, minutes / 60, minutes % 60);
    return text;
}

std::string ComposeCsv(const PuzzleSessions& sessions, int only) {
    // The header is always written, so an export with no solves is the header line alone.
    std::string out = kHeader;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        if (!Exported(puzzle, only)) continue;
        for (const Notch& notch : sessions[puzzle].notches) {
            out += kPuzzleShortNames[puzzle];
            out += ',';
            out += IsoLocalDate(notch.date);
            out += ',';
            out += ExportedMillisecondsText(notch.time);
            out += ',';
            out += PenaltyText(notch);
            out += ',';
            AppendField(out, notch.scramble.str());
            out += ',';
            AppendField(out, notch.comments.str());
            out += "\r\n";
        }
    }
    return out;
}
