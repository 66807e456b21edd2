/*
 * Draws random 2x2x2 corner states, rejecting any within three moves of solved, and writes a
 * scramble as the inverse of an optimal solution. Each state reduces to a permutation rank
 * (0..5039) and a twist rank (0..728). Build turns every rank by each of the nine moves through
 * the 3x3x3's move code and hands both tables to the distance table. Scramble builds that table on
 * its first call.
 */
#include "puzzles/cube2_solver.h"

#include <algorithm>

#include "puzzles/cube3_state.h"

namespace {

constexpr int kMoves = 9;             // U, U2, U', R, R2, R', F, F2, F' (the 3x3x3's first nine)
constexpr int kPermutations = 5040;   // 7!
constexpr int kTwists = 729;          // 3^6
constexpr int kFixed = 6;             // DBL
constexpr int kMostDraws = 16;
// The seven positions (and corners) that move, in their order.
constexpr int kMoving[7] = {0, 1, 2, 3, 4, 5, 7};
constexpr const char* kMoveNames[kMoves] = {"U", "U2", "U'", "R", "R2", "R'", "F", "F2", "F'"};

// Index 0..6 of a moving corner among kMoving.
int MovingIndex(int corner) { return corner == 7 ? 6 : corner; }

// Only the seven moving corners are ranked: cp[0]=1, cp[1]=0 and the rest home give digits
// 1,0,0,0,0,0,0, so 1 * 6! = 720.
int PermutationOf(const Cube2State& state) {
    // Lehmer code of the seven moving corners, the first position's digit
    // the highest.
    int index = 0;
    for (int k = 0; k < 7; ++k) {
        const int here = MovingIndex(state.cp[kMoving[k]]);
        int smaller = 0;
        for (int later = k + 1; later < 7; ++later)
            if (MovingIndex(state.cp[kMoving[later]]) < here) ++smaller;
        index = index * (7 - k) + smaller;
    }
    return index;
}

// Peels factorial-base digits from the last place up, then places the digits[k]-th unused corner;
// 720 gives corner 1 at URF and 0 at UFL. The twists are left as they were.
void SetPermutation(Cube2State& state, int index) {
    int digits[7];
    for (int k = 6; k >= 0; --k) {
        digits[k] = index % (7 - k);
        index /= 7 - k;
    }
    std::vector<int> left = {0, 1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 7; ++k) {
        state.cp[kMoving[k]] = static_cast<uint8_t>(kMoving[left[digits[k]]]);
        left.erase(left.begin() + digits[k]);
    }
    state.cp[kFixed] = kFixed;
}

// DRB's twist is left out, as the sum rule fixes it: URF twisted once and the rest of the six at 0
// gives 3^5 = 243.
int TwistOf(const Cube2State& state) {
    int index = 0;
    for (int k = 0; k < 6; ++k) index = index * 3 + state.co[kMoving[k]];
    return index;
}

void SetTwist(Cube2State& state, int index) {
    int sum = 0;
    for (int k = 5; k >= 0; --k) {
        state.co[kMoving[k]] = static_cast<uint8_t>(index % 3);
        sum += index % 3;
        index /= 3;
    }
    // Digits summing to 4 give (3 - 1) % 3 = 2; the outer % 3 turns a sum already divisible by 3
    // into 0, not 3.
    state.co[7] = static_cast<uint8_t>((3 - sum % 3) % 3);
    state.co[kFixed] = 0;
}

Cube2State Solved() {
    Cube2State state;
    for (uint8_t i = 0; i < 8; ++i) {
        state.cp[i] = i;
        state.co[i] = 0;
    }
    return state;
}

// The corners turn as a 3x3x3's do; its edges play no part.
void Apply(Cube2State& state, int move) {
    // Edges start solved so the 3x3x3 move has defined values for them.
    Cube3State cube = SolvedCube3State();
    cube.cp = state.cp;
    cube.co = state.co;
    ApplyCube3Move(cube, move);
    state.cp = cube.cp;
    state.co = cube.co;
}

bool Same(const Cube2State& a, const Cube2State& b) { return a.cp == b.cp && a.co == b.co; }

// move / 3 is the face (0 U, 1 R, 2 F), and the same face never turns twice in a row; -1 allows
// any first move, so depth 3 tries at most 9 + 54 + 324 = 387 moves.
bool WithinFrom(Cube2State state, const Cube2State& target, int depth, int lastFace) {
    if (Same(state, target)) return true;
    if (depth == 0) return false;
    for (int move = 0; move < kMoves; ++move) {
        if (move / 3 == lastFace) continue;
        Cube2State next = state;
        Apply(next, move);
        if (WithinFrom(next, target, depth - 1, move / 3)) return true;
    }
    return false;
}

Cube2State Draw(const RandomInt& random) {
    Cube2State state = Solved();
    std::vector<int> left = {0, 1, 2, 3, 4, 5, 7};
    for (int k = 0; k < 7; ++k) {
        const int pick = std::clamp(random(0, 6 - k), 0, 6 - k);
        state.cp[kMoving[k]] = static_cast<uint8_t>(left[static_cast<size_t>(pick)]);
        left.erase(left.begin() + pick);
    }
    SetTwist(state, std::clamp(random(0, kTwists - 1), 0, kTwists - 1));
    return state;
}

}  // namespace

bool IsCube2WithinThreeMoves(const Cube2State& state) { return WithinFrom(Solved(), state, 3, -1); }

Cube2State RandomCube2State(const RandomInt& random) {
    for (int draw = 0; draw < kMostDraws; ++draw) {
        const Cube2State state = Draw(random);
        if (!IsCube2WithinThreeMoves(state)) return state;
    }
    Cube2State state = Solved();
    for (int move : {3, 0, 6, 3}) Apply(state, move);  // R U F R
    return state;
}

// Each entry sets one coordinate into a solved state, turns it and reads it back; permutation and
// twist move independently, so neither table depends on the other.
void CCube2Solver::Build() {
    std::vector<uint16_t> permutationMove(static_cast<size_t>(kPermutations) * kMoves);
    for (int p = 0; p < kPermutations; ++p) {
        for (int move = 0; move < kMoves; ++move) {
            Cube2State next = Solved();
            SetPermutation(next, p);
            Apply(next, move);
            permutationMove[static_cast<size_t>(p) * kMoves + move] = static_cast<uint16_t>(PermutationOf(next));
        }
    }
    std::vector<uint16_t> twistMove(static_cast<size_t>(kTwists) * kMoves);
    for (int t = 0; t < kTwists; ++t) {
        for (int move = 0; move < kMoves; ++move) {
            Cube2State next = Solved();
            SetTwist(next, t);
            Apply(next, move);
            twistMove[static_cast<size_t>(t) * kMoves + move] = static_cast<uint16_t>(TwistOf(next));
        }
    }
    // The solved state is coordinate 0 of both.
    m_distances.Build(permutationMove, kPermutations, twistMove, kTwists, kMoves);
}

size_t CCube2Solver::TableBytes() const { return m_distances.Bytes(); }

std::string CCube2Solver::Scramble(const Cube2State& state) {
    if (!m_distances.IsBuilt()) Build();
    const std::vector<int> solution = m_distances.Solve(static_cast<uint32_t>(PermutationOf(state)),
                                                        static_cast<uint32_t>(TwistOf(state)));
    // The scramble undoes the solution: its moves backwards, each inverted.
    std::string text;
    for (auto move = solution.rbegin(); move != solution.rend(); ++move) {
        // A move is face * 3 + turn, with turn 0 a quarter turn, 1 a half turn and 2 the inverse;
        // 2 - turn swaps quarter and inverse, so R' (5) becomes R (3).
        const int inverse = (*move / 3) * 3 + (2 - *move % 3);
        if (!text.empty()) text += ' ';
        text += kMoveNames[inverse];
    }
    return text;
}
