#include "puzzles/cube3_random.h"

#include <utility>

namespace {

// Places the cubies 0..n-1 as the draws pick them, one position after another.
void DrawPermutation(const RandomInt& random, uint8_t* permutation, int n) {
    uint8_t left[12];
    for (int i = 0; i < n; ++i) left[i] = static_cast<uint8_t>(i);
    int leftCount = n;
    for (int position = 0; position < n - 1; ++position) {
        int pick = random(0, leftCount - 1);
        if (pick < 0 || pick >= leftCount) pick = 0;  // a faulty function still gives a state
        permutation[position] = left[pick];
        for (int i = pick; i + 1 < leftCount; ++i) left[i] = left[i + 1];
        --leftCount;
    }
    permutation[n - 1] = left[0];
}

// Writes `value`'s digits in `base` into orientations 0..n-2, the first the
// highest, and gives the last the one that makes the sum 0 mod `base`.
void SetOrientations(int value, int base, uint8_t* orientations, int n) {
    int sum = 0;
    for (int i = n - 2; i >= 0; --i) {
        orientations[i] = static_cast<uint8_t>(value % base);
        sum += orientations[i];
        value /= base;
    }
    orientations[n - 1] = static_cast<uint8_t>((base - sum % base) % base);
}

int DrawClamped(const RandomInt& random, int max) {
    const int value = random(0, max);
    return value < 0 || value > max ? 0 : value;
}

Cube3State DrawState(const RandomInt& random) {
    Cube3State state{};
    DrawPermutation(random, state.cp.data(), 8);
    SetOrientations(DrawClamped(random, 2186), 3, state.co.data(), 8);
    DrawPermutation(random, state.ep.data(), 12);
    SetOrientations(DrawClamped(random, 2047), 2, state.eo.data(), 12);
    if (PermutationParity(state.cp.data(), 8) != PermutationParity(state.ep.data(), 12)) {
        std::swap(state.ep[10], state.ep[11]);
    }
    return state;
}

}  // namespace

bool IsCube3WithinTwoMoves(const Cube3State& state) {
    const Cube3State solved = SolvedCube3State();
    if (state == solved) return true;
    for (int first = 0; first < kCube3Moves; ++first) {
        Cube3State once = state;
        ApplyCube3Move(once, first);
        if (once == solved) return true;
        for (int second = 0; second < kCube3Moves; ++second) {
            if (second / 3 == first / 3) continue;
            Cube3State twice = once;
            ApplyCube3Move(twice, second);
            if (twice == solved) return true;
        }
    }
    return false;
}

Cube3State RandomCube3State(const RandomInt& random) {
    // A working function gives such a state about once in 10^17 draws; one
    // that answers only a few values must not hold the caller for ever.
    const int kMaxDraws = 16;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const Cube3State state = DrawState(random);
        if (!IsCube3WithinTwoMoves(state)) return state;
    }
    Cube3State fallback = SolvedCube3State();
    for (int move : {3, 0, 6}) ApplyCube3Move(fallback, move);  // R U F
    return fallback;
}
