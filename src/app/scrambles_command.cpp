/*
 * Checks the puzzle, the kind and the count in that order, stopping with exit code 2 at the first
 * bad one, then prints count scrambles one per line, either from the classic generator or from the
 * competition scrambler, both drawing on the caller's random source.
 */
#include "app/scrambles_command.h"

#include "app/puzzle_option.h"
#include "app/scramble_kind.h"
#include "engine/core/ini_file.h"
#include "puzzles/scramble.h"
#include "puzzles/wca_scramble.h"

namespace {

ScrambleKind KindOfSettings(const std::string& folder) {
    ScrambleKind kind = SCRAMBLES_CLASSIC;
    // With no folder no settings file is read and classic stands.
    if (folder.empty()) return kind;
    CIniFile settings;
    settings.Load(folder + "/spinlap.ini");
    // An unknown value leaves kind at classic, since ParseScrambleKind changes nothing when it
    // fails.
    ParseScrambleKind(settings.GetText("general", "scrambles", "classic"), &kind);
    return kind;
}

}  // namespace

int PrintScrambles(const std::string& folder, const std::string& puzzleName, int count, const std::string& kind,
                   const RandomInt& random, std::FILE* out, std::FILE* err) {
    int puzzle = -1;
    if (!ReadPuzzleOption(puzzleName, kPuzzleRequired, err, &puzzle)) return 2;
    ScrambleKind chosen = SCRAMBLES_CLASSIC;
    if (kind.empty()) {
        chosen = KindOfSettings(folder);
    } else if (!ParseScrambleKind(kind.c_str(), &chosen)) {
        std::fprintf(err, "Lapvane: no kind of scramble is called \"%s\"; the kinds are: classic, wca\n",
                     kind.c_str());
        return 2;
    }
    // Checked only after the puzzle and kind, so a bad puzzle is reported first.
    if (count < 1 || count > kMostScrambles) {
        std::fprintf(err, "Lapvane: --count takes 1 to %d, not %d\n", kMostScrambles, count);
        return 2;
    }

    const unsigned type = static_cast<unsigned>(puzzle);
    if (chosen == SCRAMBLES_CLASSIC) {
        CScramble scramble(random);
        for (int i = 0; i < count; ++i) std::fprintf(out, "%s\n", scramble.Generate(type).c_str());
    } else {
        CWcaScrambler scrambler;
        for (int i = 0; i < count; ++i) std::fprintf(out, "%s\n", scrambler.Generate(type, random).c_str());
    }
    return 0;
}
