/*
 * Maps a command's puzzle name to a catalogue index; an empty name takes the caller's default
 * unless that default is kPuzzleRequired.
 */
#include "app/puzzle_option.h"

#include "session/solve_import.h"

bool ReadPuzzleOption(const std::string& name, int whenEmpty, std::FILE* err, int* puzzle) {
    if (name.empty() && whenEmpty != kPuzzleRequired) {
        *puzzle = whenEmpty;
        return true;
    }
    *puzzle = PuzzleByName(name);
    if (*puzzle >= 0) return true;
    std::fprintf(err, "Lapvane: no puzzle is called \"%s\"; the names are: %s\n", name.c_str(), PuzzleNames().c_str());
    return false;
}
