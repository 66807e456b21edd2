#include "puzzles/wca_forms.h"

#include "puzzles/catalogue.h"

namespace {

constexpr int kMegaminxRows = 7;
constexpr int kMegaminxRowMoves = 10;

// A move of a big cube: which axis, which face of it, and how many layers.
struct BigMove {
    int axis;    // 0 U/D, 1 L/R, 2 F/B
    int face;    // 0 or 1 within the axis
    int layers;  // 1, 2 or 3
};

constexpr const char* kFaces[3][2] = {{"U", "D"}, {"L", "R"}, {"F", "B"}};
constexpr const char* kTurns[3] = {"", "'", "2"};

int BigCubeLength(int size) { return size == 4 ? 40 : size == 5 ? 60 : size == 6 ? 80 : 100; }

}  // namespace

std::string MegaminxScramble(const RandomInt& random) {
    std::string text;
    for (int row = 0; row < kMegaminxRows; ++row) {
        bool lastUp = false;
        for (int move = 0; move < kMegaminxRowMoves; ++move) {
            lastUp = random(0, 1) == 1;
            if (!text.empty()) text += ' ';
            text += (move % 2 == 0) ? "R" : "D";
            text += lastUp ? "++" : "--";
        }
        text += lastUp ? " U" : " U'";
    }
    return text;
}

std::string BigCubeScramble(int size, const RandomInt& random) {
    if (size < 4 || size > 7) return "";
    const int maxLayers = size >= 6 ? 3 : 2;
    std::string text;
    BigMove last{-1, -1, 0}, beforeLast{-1, -1, 0};
    for (int written = 0; written < BigCubeLength(size);) {
        const BigMove move{random(0, 2), random(0, 1), random(1, maxLayers)};
        // The same layers as the last move on its axis would cancel or merge
        // with it; three moves on one axis in a row could hide such a pair
        // between them.
        if (move.axis == last.axis && (move.face == last.face && move.layers == last.layers)) continue;
        if (move.axis == last.axis && move.axis == beforeLast.axis) continue;
        if (move.axis == last.axis && move.face != last.face && move.layers + last.layers >= size) continue;
        const int turn = random(0, 2);
        if (!text.empty()) text += ' ';
        if (move.layers == 3) text += '3';
        text += kFaces[move.axis][move.face];
        if (move.layers >= 2) text += 'w';
        text += kTurns[turn];
        beforeLast = last;
        last = move;
        ++written;
    }
    return text;
}

std::string ScrambleForDisplay(unsigned type, const std::string& text) {
    if (type != PUZZLE_MEGAMINX) return text;
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // A row ends with its U move: the space after it becomes a break.
        const bool afterU = at > 0 && text[at] == ' ' &&
                            (text[at - 1] == 'U' || (text[at - 1] == '\'' && at > 1 && text[at - 2] == 'U'));
        shown += afterU ? '\n' : text[at];
    }
    return shown;
}
