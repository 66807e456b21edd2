#include "session/wide_moves.h"

#include <array>
#include <sstream>

#include "puzzles/catalogue.h"

namespace {

// Move counts each cube's scrambles fall in, wide enough for the scramblers
// in use and far enough apart that none overlap.
struct MoveRange {
    int cube;
    bool layerDigit;  // its wide moves name the layer ("3Rw")
    size_t fewest, most;
};
const MoveRange kRanges[] = {
    {PUZZLE_4X4X4, false, 30, 54},
    {PUZZLE_5X5X5, false, 55, 75},
    {PUZZLE_6X6X6, true, 60, 89},
    {PUZZLE_7X7X7, true, 90, 130},
};

bool IsFace(char c) { return c == 'U' || c == 'D' || c == 'L' || c == 'R' || c == 'F' || c == 'B'; }

// One move: an optional layer digit, a face, an optional "w", then nothing,
// "'", "2" or "2'". False for anything else.
bool ReadMove(const std::string& token, bool* wide, bool* layerDigit) {
    size_t at = 0;
    *layerDigit = token.size() > 1 && token[0] >= '2' && token[0] <= '9';
    if (*layerDigit) ++at;
    if (at >= token.size() || !IsFace(token[at])) return false;
    ++at;
    *wide = at < token.size() && token[at] == 'w';
    if (*wide) ++at;
    const std::string turn = token.substr(at);
    return turn.empty() || turn == "'" || turn == "2" || turn == "2'";
}

}  // namespace

int CubeOfWideMoves(const std::string& scramble) {
    std::istringstream words(scramble);
    std::string token;
    size_t moves = 0;
    bool anyWide = false, anyLayerDigit = false;
    while (words >> token) {
        bool wide = false, layerDigit = false;
        if (!ReadMove(token, &wide, &layerDigit)) return -1;
        ++moves;
        anyWide = anyWide || wide;
        anyLayerDigit = anyLayerDigit || layerDigit;
    }
    if (!anyWide && !anyLayerDigit) return -1;
    for (const MoveRange& range : kRanges)
        if (range.layerDigit == anyLayerDigit && moves >= range.fewest && moves <= range.most)
            return range.cube;
    return -1;
}

int CubeOfScrambles(const std::vector<std::string>& scrambles) {
    std::array<size_t, kPuzzleCount> votes{};
    size_t none = 0;
    for (const std::string& scramble : scrambles) {
        const int cube = CubeOfWideMoves(scramble);
        if (cube < 0)
            ++none;
        else
            ++votes[static_cast<size_t>(cube)];
    }
    int best = -1;
    size_t bestVotes = none;
    for (int cube = 0; cube < kPuzzleCount; ++cube) {
        if (votes[static_cast<size_t>(cube)] > bestVotes) {
            best = cube;
            bestVotes = votes[static_cast<size_t>(cube)];
        }
    }
    return best;
}
