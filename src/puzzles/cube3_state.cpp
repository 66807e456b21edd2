/*
 * Cubie-level cube arithmetic. A state is a permutation plus orientations for corners and edges,
 * and Cube3Multiply composes two states. A face move multiplies that face's clockwise quarter-turn
 * state from kQuarterTurns onto the state once, twice or three times. IsCube3StateValid checks the
 * ranges and parity rules that Cube3Inverse requires before it inverts anything.
 */
#include "puzzles/cube3_state.h"

namespace {

// Numbered in the order of the header's position names, so each enumerator serves as both a
// position index and a cubie index in kQuarterTurns.
enum Corner { URF, UFL, ULB, UBR, DFR, DLF, DBL, DRB };
enum Edge { UR, UF, UL, UB, DR, DF, DL, DB, FR, FL, BL, BR };

// The clockwise quarter turn of each face, as the state it makes of a solved
// cube: which cubie each position then holds, and with which twist or flip.
const Cube3State kQuarterTurns[kCube3Faces] = {
    // U
    {{UBR, URF, UFL, ULB, DFR, DLF, DBL, DRB},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {UB, UR, UF, UL, DR, DF, DL, DB, FR, FL, BL, BR},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // R
    {{DFR, UFL, ULB, URF, DRB, DLF, DBL, UBR},
     {2, 0, 0, 1, 1, 0, 0, 2},
     {FR, UF, UL, UB, BR, DF, DL, DB, DR, FL, BL, UR},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // F
    {{UFL, DLF, ULB, UBR, URF, DFR, DBL, DRB},
     {1, 2, 0, 0, 2, 1, 0, 0},
     {UR, FL, UL, UB, DR, FR, DL, DB, UF, DF, BL, BR},
     {0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0}},
    // D
    {{URF, UFL, ULB, UBR, DLF, DBL, DRB, DFR},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {UR, UF, UL, UB, DF, DL, DB, DR, FR, FL, BL, BR},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // L
    {{URF, ULB, DBL, UBR, DFR, UFL, DLF, DRB},
     {0, 1, 2, 0, 0, 2, 1, 0},
     {UR, UF, BL, UB, DR, DF, FL, DB, FR, UL, DL, BR},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // B
    {{URF, UFL, UBR, DRB, DFR, DLF, ULB, DBL},
     {0, 0, 1, 2, 0, 0, 2, 1},
     {UR, UF, UL, BR, DR, DF, DL, BL, FR, FL, UB, DB},
     {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1}},
};

// Every value below `n` exactly once.
bool IsPermutation(const uint8_t* values, int n) {
    // Sized for the twelve edges, the largest n used. A value at or above n is refused before it
    // can index seen, and a repeated value is refused the second time it appears.
    bool seen[12] = {};
    for (int i = 0; i < n; ++i) {
        if (values[i] >= n || seen[values[i]]) return false;
        seen[values[i]] = true;
    }
    return true;
}

}  // namespace

bool operator==(const Cube3State& a, const Cube3State& b) {
    return a.cp == b.cp && a.co == b.co && a.ep == b.ep && a.eo == b.eo;
}

Cube3State SolvedCube3State() {
    Cube3State state{};
    for (uint8_t i = 0; i < 8; ++i) state.cp[i] = i;
    for (uint8_t i = 0; i < 12; ++i) state.ep[i] = i;
    return state;
}

// Counts inversions, the pairs that are out of order. For example {1, 0, 2} has one inversion, so
// its parity is 1.
int PermutationParity(const uint8_t* permutation, int n) {
    int inversions = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (permutation[j] < permutation[i]) ++inversions;
        }
    }
    return inversions % 2;
}

bool IsCube3StateValid(const Cube3State& state) {
    if (!IsPermutation(state.cp.data(), 8) || !IsPermutation(state.ep.data(), 12)) return false;
    int twists = 0;
    for (uint8_t twist : state.co) {
        if (twist > 2) return false;
        twists += twist;
    }
    int flips = 0;
    for (uint8_t flip : state.eo) {
        if (flip > 1) return false;
        flips += flip;
    }
    // The equal-parity test rejects a state whose corner and edge permutations differ in parity,
    // such as two corners swapped with all edges solved.
    return twists % 3 == 0 && flips % 2 == 0 &&
           PermutationParity(state.cp.data(), 8) == PermutationParity(state.ep.data(), 12);
}

Cube3State Cube3Multiply(const Cube3State& a, const Cube3State& b) {
    Cube3State product;
    for (int i = 0; i < 8; ++i) {
        // Position i receives what b brings there from position from, which a had filled with
        // cubie a.cp[from]. The twists add mod 3.
        const int from = b.cp[i];
        product.cp[i] = a.cp[from];
        product.co[i] = static_cast<uint8_t>((a.co[from] + b.co[i]) % 3);
    }
    for (int i = 0; i < 12; ++i) {
        const int from = b.ep[i];
        product.ep[i] = a.ep[from];
        product.eo[i] = static_cast<uint8_t>((a.eo[from] + b.eo[i]) % 2);
    }
    return product;
}

Cube3State Cube3Inverse(const Cube3State& state) {
    if (!IsCube3StateValid(state)) return SolvedCube3State();
    Cube3State inverse;
    for (int i = 0; i < 8; ++i) {
        inverse.cp[state.cp[i]] = static_cast<uint8_t>(i);
        // A twist t is undone by 3 - t, and the final % 3 keeps a twist of 0 at 0. Edge flips are
        // their own inverse mod 2, so they copy over unchanged.
        inverse.co[state.cp[i]] = static_cast<uint8_t>((3 - state.co[i]) % 3);
    }
    for (int i = 0; i < 12; ++i) {
        inverse.ep[state.ep[i]] = static_cast<uint8_t>(i);
        inverse.eo[state.ep[i]] = state.eo[i];
    }
    return inverse;
}

void ApplyCube3Move(Cube3State& state, int move) {
    if (move < 0 || move >= kCube3Moves) return;
    const Cube3State& turn = kQuarterTurns[move / 3];
    // Applies move % 3 + 1 quarter turns of face move / 3. For example, move 5 is face 1 (R)
    // turned three quarters, which is R'. An index outside 0..17 leaves the state alone.
    for (int quarter = 0; quarter <= move % 3; ++quarter) state = Cube3Multiply(state, turn);
}
