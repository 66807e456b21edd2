/*
 * Turns a Pyraminx state into a scramble text. The edges become one number: the rank of their
 * permutation times 32, plus the first five flips. The axes become another: four base-3 digits.
 * Move tables over both feed a CDistanceTable. Scramble reverses the solution it gets back and
 * then adds tip turns. Scramble builds the tables itself when they are not built yet, and
 * RandomPyraminxState draws the states it takes.
 */
#include "puzzles/pyraminx_solver.h"

#include <algorithm>

namespace {

struct Vec {
    int x, y, z;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};

int Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Negated(const Vec& a) { return {-a.x, -a.y, -a.z}; }

constexpr int kAxes = 4;          // U L R B
constexpr int kEdges = 6;
constexpr int kMoves = 8;         // U U' L L' R R' B B'
constexpr int kPermutations = 720;
constexpr int kFlips = 32;        // five free bits; the sixth keeps the sum even
constexpr int kEdgeStates = kPermutations * kFlips;
constexpr int kAxisStates = 81;   // 3^4
constexpr int kMostDraws = 16;

const Vec kVertices[kAxes] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
const Vec kPlaces[kEdges] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
constexpr const char* kMoveNames[kMoves] = {"U", "U'", "L", "L'", "R", "R'", "B", "B'"};
constexpr const char* kTipNames[kAxes] = {"u", "l", "r", "b"};

// A third of a turn clockwise about `vertex`, seen from it: about U = (1, 1,
// 1) that sends x to z, z to y and y to x; the other vertices are U with two
// signs changed, and so is their turn.
Vec Turned(int axis, const Vec& p) {
    // Multiplying by s maps the vertex onto U, the U turn is a cyclic shift of coordinates, and
    // multiplying by s again maps back. For example, about L = (1, -1, -1), p = (1, 0, 0) gives q
    // = (1, 0, 0), r = (0, 0, 1) and the result (0, 0, -1).
    const Vec& s = kVertices[axis];
    const Vec q{s.x * p.x, s.y * p.y, s.z * p.z};
    const Vec r{q.y, q.z, q.x};
    return {s.x * r.x, s.y * r.y, s.z * r.z};
}

// A place's two faces, as their outward normals: those facing away from the
// two vertices the place does not touch, in the order U L R B.
Vec Face(int place, int which) {
    int seen = 0;
    for (int axis = 0; axis < kAxes; ++axis) {
        // A vertex with a positive dot product is one the place touches; the other two give its
        // faces. For example, place (1, 0, 0) touches U and L, so its faces are -R then -B.
        if (Dot(kVertices[axis], kPlaces[place]) > 0) continue;
        if (seen++ == which) return Negated(kVertices[axis]);
    }
    return {0, 0, 0};
}

int PlaceAt(const Vec& p) {
    for (int place = 0; place < kEdges; ++place)
        if (kPlaces[place] == p) return place;
    return 0;
}

struct Edges {
    std::array<uint8_t, kEdges> edge;
    std::array<uint8_t, kEdges> flip;
};

// The permutation is ranked by its Lehmer code: each digit counts the later places holding a
// smaller edge, in the mixed radix 6, 5, ..., 1. Only the first five flips are stored, with place
// 0 as the highest bit. So the solved edges give index 0.
int EdgeIndex(const Edges& edges) {
    int permutation = 0;
    for (int k = 0; k < kEdges; ++k) {
        int smaller = 0;
        for (int later = k + 1; later < kEdges; ++later)
            if (edges.edge[later] < edges.edge[k]) ++smaller;
        permutation = permutation * (kEdges - k) + smaller;
    }
    int flips = 0;
    for (int k = 0; k < kEdges - 1; ++k) flips = flips * 2 + edges.flip[k];
    return permutation * kFlips + flips;
}

Edges EdgesOf(int index) {
    Edges edges{};
    // Undoes EdgeIndex. The sixth flip is rebuilt so that the flip sum is even, and the Lehmer
    // digits pick each edge from those not used yet.
    int flips = index % kFlips, permutation = index / kFlips, sum = 0;
    for (int k = kEdges - 2; k >= 0; --k) {
        edges.flip[k] = static_cast<uint8_t>(flips & 1);
        sum += flips & 1;
        flips >>= 1;
    }
    edges.flip[kEdges - 1] = static_cast<uint8_t>(sum & 1);
    int digits[kEdges];
    for (int k = kEdges - 1; k >= 0; --k) {
        digits[k] = permutation % (kEdges - k);
        permutation /= kEdges - k;
    }
    std::vector<uint8_t> left = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < kEdges; ++k) {
        edges.edge[k] = left[static_cast<size_t>(digits[k])];
        left.erase(left.begin() + digits[k]);
    }
    return edges;
}

// One move (0 .. 7: an axis, clockwise or not) on the edges.
Edges Moved(const Edges& edges, int move) {
    // Odd moves are the primed ones, done as two clockwise thirds.
    const int axis = move / 2, turns = move % 2 ? 2 : 1;
    Edges result = edges;
    for (int place = 0; place < kEdges; ++place) {
        // Only the three places whose midpoint lies towards the vertex move.
        if (Dot(kPlaces[place], kVertices[axis]) <= 0) continue;
        // The normal of the face holding the edge's first sticker is turned along with the place.
        // The new flip is 0 when that normal lands on the target's first face.
        Vec to = kPlaces[place], sticker = Face(place, edges.flip[place]);
        for (int t = 0; t < turns; ++t) {
            to = Turned(axis, to);
            sticker = Turned(axis, sticker);
        }
        const int target = PlaceAt(to);
        result.edge[target] = edges.edge[place];
        result.flip[target] = sticker == Face(target, 0) ? 0 : 1;
    }
    return result;
}

int AxisMoved(int axes, int move) {
    int digits[kAxes];
    // Decodes four base-3 digits with U most significant, adds one or two thirds to the moved
    // axis, and re-encodes. For example, from 0, U' sets U's digit to 2, giving 54.
    for (int a = kAxes - 1; a >= 0; --a) {
        digits[a] = axes % 3;
        axes /= 3;
    }
    const int axis = move / 2;
    digits[axis] = (digits[axis] + (move % 2 ? 2 : 1)) % 3;
    int result = 0;
    for (int a = 0; a < kAxes; ++a) result = result * 3 + digits[a];
    return result;
}

int AxisIndex(const PyraminxState& state) {
    int index = 0;
    // The % 3 keeps an axis count of 3 or more within one base-3 digit.
    for (int a = 0; a < kAxes; ++a) index = index * 3 + state.axis[static_cast<size_t>(a)] % 3;
    return index;
}

bool IsSolved(const PyraminxState& state) {
    for (int k = 0; k < kEdges; ++k)
        if (state.edge[k] != k || state.flip[k] != 0) return false;
    for (int a = 0; a < kAxes; ++a)
        if (state.axis[a] != 0 || state.tip[a] != 0) return false;
    return true;
}

PyraminxState Draw(const RandomInt& random) {
    PyraminxState state{};
    // The clamp keeps an out-of-range answer from the generator within the asked range.
    for (uint8_t& axis : state.axis) axis = static_cast<uint8_t>(std::clamp(random(0, 2), 0, 2));
    std::vector<uint8_t> left = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < kEdges; ++k) {
        const int pick = std::clamp(random(0, 5 - k), 0, 5 - k);
        state.edge[k] = left[static_cast<size_t>(pick)];
        left.erase(left.begin() + pick);
    }
    int inversions = 0;
    for (int a = 0; a < kEdges; ++a)
        for (int b = a + 1; b < kEdges; ++b) inversions += state.edge[a] > state.edge[b];
    // Only even permutations are kept: an odd draw becomes even by swapping the last two places.
    if (inversions % 2) std::swap(state.edge[4], state.edge[5]);
    int flips = std::clamp(random(0, 31), 0, 31), sum = 0;
    for (int k = kEdges - 2; k >= 0; --k) {
        state.flip[k] = static_cast<uint8_t>(flips & 1);
        sum += flips & 1;
        flips >>= 1;
    }
    // The sixth flip makes the flip count even. For example, a draw of 17 sets places 0 and 4, so
    // the sixth is 0.
    state.flip[kEdges - 1] = static_cast<uint8_t>(sum & 1);
    for (uint8_t& tip : state.tip) tip = static_cast<uint8_t>(std::clamp(random(0, 2), 0, 2));
    return state;
}

}  // namespace

PyraminxState RandomPyraminxState(const RandomInt& random) {
    PyraminxState state = Draw(random);
    for (int draw = 1; draw < kMostDraws && IsSolved(state); ++draw) state = Draw(random);
    if (IsSolved(state)) state.tip[0] = 1;  // a function that only gives the solved puzzle
    return state;
}

void CPyraminxSolver::Build() {
    // There are 23040 edge coordinates, all below 65536, so each table entry fits in 16 bits.
    std::vector<uint16_t> edgeMove(static_cast<size_t>(kEdgeStates) * kMoves);
    for (int e = 0; e < kEdgeStates; ++e) {
        const Edges edges = EdgesOf(e);
        for (int move = 0; move < kMoves; ++move)
            edgeMove[static_cast<size_t>(e) * kMoves + move] = static_cast<uint16_t>(EdgeIndex(Moved(edges, move)));
    }
    std::vector<uint16_t> axisMove(static_cast<size_t>(kAxisStates) * kMoves);
    for (int a = 0; a < kAxisStates; ++a)
        for (int move = 0; move < kMoves; ++move)
            axisMove[static_cast<size_t>(a) * kMoves + move] = static_cast<uint16_t>(AxisMoved(a, move));
    // The solved state is coordinate 0 of both.
    m_distances.Build(edgeMove, kEdgeStates, axisMove, kAxisStates, kMoves);
}

size_t CPyraminxSolver::TableBytes() const { return m_distances.Bytes(); }

std::string CPyraminxSolver::Scramble(const PyraminxState& state) {
    if (!m_distances.IsBuilt()) Build();
    const Edges edges{state.edge, state.flip};
    const std::vector<int> solution =
        m_distances.Solve(static_cast<uint32_t>(EdgeIndex(edges)), static_cast<uint32_t>(AxisIndex(state)));
    std::string text;
    for (auto move = solution.rbegin(); move != solution.rend(); ++move) {
        if (!text.empty()) text += ' ';
        // Reversing the order and pairing move 2k with 2k + 1 inverts the solution. The result
        // takes the solved puzzle to the state.
        text += kMoveNames[*move ^ 1];  // the inverse: clockwise for anticlockwise
    }
    // The axis moves turned each tip with its axis; a tip move makes up the
    // difference.
    for (int axis = 0; axis < kAxes; ++axis) {
        // Adding 6 keeps the difference from going negative. For example, tip 0 on an axis turned
        // 2 gives 1, which is one clockwise tip move.
        const int turn = (state.tip[axis] - state.axis[axis] + 6) % 3;
        if (turn == 0) continue;
        if (!text.empty()) text += ' ';
        text += kTipNames[axis];
        if (turn == 2) text += '\'';
    }
    return text;
}
