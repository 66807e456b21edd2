/*
 * Recognises a profile and reads its solves for import. Detection skips the three marker bytes and
 * blank lines, then tests the first line with text. Reading hands the text to CStorage's parser
 * and passes each notch it yields through importing::MakeNotch, so a copied profile meets the same
 * limits as any other import.
 */
#include "session/import_profile.h"

#include <string_view>
#include <utility>

#include "puzzles/catalogue.h"
#include "session/solve_import.h"
#include "session/storage.h"

namespace {

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

std::string_view FirstLineWithText(std::string_view text) {
    text = WithoutByteOrderMark(text);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos) return line.substr(first);
    }
    return std::string_view();
}

bool StartsWithKey(std::string_view line) {
    for (const char* key : kPuzzleProfileKeys) {
        const std::string_view name(key);
        if (line.substr(0, name.size()) != name) continue;
        const size_t equals = line.find_first_not_of(' ', name.size());
        // Spaces may sit between key and '='. With key KEY, "KEYS=1" fails because the first
        // non-space after KEY is S, not '='.
        if (equals != std::string_view::npos && line[equals] == '=') return true;
    }
    return false;
}

}  // namespace

bool LooksLikeProfile(const std::string& text) {
    const std::string_view line = FirstLineWithText(text);
    return !line.empty() && (line[0] == ';' || StartsWithKey(line));
}

bool ReadProfile(const std::string& text, int forcedPuzzle, ImportResult* result,
                 std::string* error) {
    result->format = "Lapvane profile";
    PuzzleSessions sessions;
    CStorage storage;
    storage.Parse(WithoutByteOrderMark(text), sessions);
    result->invalid += storage.GetUnusedLines();
    // The profile's reader keeps what the program itself could have
    // written; a copy from elsewhere is held to the rules of every import.
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        for (const Notch& notch : sessions[puzzle].notches) {
            // A forced puzzle of 0 or more files every solve under it, whatever list held it.
            ImportedSolve solve{forcedPuzzle >= 0 ? forcedPuzzle : puzzle, Notch()};
            // MakeNotch takes milliseconds, as the Twisty reader also passes them, so the notch's
            // stored time is scaled by 1000.
            if (importing::MakeNotch(static_cast<double>(notch.time) * 1000.0,
                                     static_cast<double>(notch.date), notch.flag,
                                     notch.scramble.str(), notch.comments.str(), &solve.notch))
                result->solves.push_back(std::move(solve));
            else
                ++result->invalid;
        }
    }
    // No solves plus unused lines means the text is no profile. A text the parser used fully still
    // succeeds, even with nothing imported.
    if (result->solves.empty() && storage.GetUnusedLines() > 0) {
        *error = "not a Lapvane profile: none of its lines is a solve";
        return false;
    }
    return true;
}
