/*
 * Builds the Square-1 second phase's move and distance tables once, at construction, and answers
 * queries on nodes by table lookups. The constructor's order matters. BuildMoves fills the
 * twist-then-slice tables for permutation numbers and for four-place sets. BuildFrameMoves and
 * BuildGoals read moves and goals off real states. Only then can the two breadth-first searches
 * work backwards from the goals. After that, NodeOf, Apply, LowerBound and FinalTwist read only
 * these tables.
 */
#include "puzzles/square1_cube_tables.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kLayerSlots = Square1State::kLayerSlots;
constexpr unsigned kEdgeFirst = 0b011011011011;  // E C C E C C ...: pieces begin at 0, 1, 3, 4, ...
constexpr unsigned kCornerFirst = 0b101101101101;  // C C E C C E ...: 0, 2, 3, 5, ...

using Permutation = std::array<int, 8>;

// Lehmer rank: each place's count of smaller labels to its right, read as a mixed-radix number
// with radices 8, 7, ..., 1, so the identity is 0 and every number up to 8! - 1 is used. Example:
// {1,0,2,3,4,5,6,7} has 1 at place 0 and 0 elsewhere, giving 1*7*6*5*4*3*2*1 = 5040.
int Rank(const Permutation& permutation) {
    int rank = 0;
    for (int i = 0; i < 8; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < 8; ++j) smaller += permutation[j] < permutation[i] ? 1 : 0;
        rank = rank * (8 - i) + smaller;
    }
    return rank;
}

// Inverse of Rank: peels the digits off from the last place (radix 1) back to the first, then
// gives each place the digit-th label not yet used. Example: 5040 gives digits 1,0,...,0, so place
// 0 takes label 1 and place 1 takes 0.
Permutation Unrank(int rank) {
    Permutation lehmer{};
    for (int i = 7; i >= 0; --i) {
        lehmer[i] = rank % (8 - i);
        rank /= 8 - i;
    }
    Permutation permutation{};
    std::array<bool, 8> used{};
    for (int i = 0; i < 8; ++i) {
        int skip = lehmer[i];
        for (int value = 0; value < 8; ++value) {
            if (used[value] || skip-- > 0) continue;
            permutation[i] = value;
            used[value] = true;
            break;
        }
    }
    return permutation;
}

// The place of the piece `piece` in a cube state: 0..3 top, 4..7 bottom.
int PlaceOf(const Square1State& state, uint8_t piece) {
    // Only a slot where a piece begins is matched, so a corner's second slot, holding the same
    // number, is never taken for its place.
    for (int layer = 0; layer < 2; ++layer) {
        const unsigned shape = Square1LayerShape(state, layer);
        for (int slot = 0; slot < kLayerSlots; ++slot)
            if ((shape & (1u << slot)) && state.slots[layer * kLayerSlots + slot] == piece)
                return layer * 4 + slot / 3;
    }
    return -1;
}

// Four places of 0..7 in 12 bits, so keys stay below the 4096 entries of m_positionIndex. Example:
// (0,1,2,3) gives 0 | 8 | 128 | 1536 = 1672.
int PositionKey(int a, int b, int c, int d) { return a | b << 3 | c << 6 | d << 9; }

// Breadth first over `count` nodes whose goals are at 0 and the others at
// `unknown`, layer by layer, with no list of nodes kept. While the last
// layer is small, backwards: the nodes one slice before a node of the last
// layer (previous(node, visit) visits them). Once it is large next to what is
// left, forwards: an unknown node joins the next layer when one of its moves
// reaches the last (next(node, test) tells whether test holds for one).
template <typename Get, typename Set, typename Previous, typename Next>
void BreadthFirst(int count, int unknown, const Get& get, const Set& set, const Previous& previous,
                  const Next& next) {
    // Goals are found as the nodes reading 0, so unknown must differ from 0. left counts every
    // other node, reachable or not, so the loop also ends when a layer reaches nothing.
    int last = 0;
    for (int node = 0; node < count; ++node) last += get(node) == 0 ? 1 : 0;
    int left = count - last;
    for (int depth = 1; last > 0 && left > 0; ++depth) {
        int reached = 0;
        // Backwards touches only the last layer and its predecessors, forwards scans every node,
        // so backwards is chosen while the last layer is under a quarter of what is left: 10 last
        // and 50 left goes backwards, 20 and 50 forwards.
        const bool backwards = last * 4 < left;
        for (int node = 0; node < count; ++node) {
            // Both ways look only for depth - 1, so a node set during this pass neither expands
            // nor lets a neighbour into the same layer.
            if (backwards) {
                if (get(node) != depth - 1) continue;
                previous(node, [&](int before) {
                    if (get(before) != unknown) return;
                    set(before, depth);
                    ++reached;
                });
            } else if (get(node) == unknown &&
                       next(node, [&](int after) { return get(after) == depth - 1; })) {
                set(node, depth);
                ++reached;
            }
        }
        left -= reached;
        last = reached;
    }
}

}  // namespace

Square1State CSquare1CubeTables::Entry() {
    Square1State entry = Square1State::Solved();
    TwistSquare1(entry, 1, 0);
    return entry;
}

CSquare1CubeTables::CSquare1CubeTables() {
    BuildMoves();
    BuildFrameMoves();
    BuildGoals();
    m_cornerDistances = PermutationDistances(true);
    m_edgeDistances = PermutationDistances(false);
    BuildPairDistances();
}

// Compares the layers' begin-slot sets with the two patterns; any other shape, a cube turned off
// them included, gives -1.
int CSquare1CubeTables::Frame(const Square1State& state) {
    const unsigned top = Square1LayerShape(state, 0);
    const unsigned bottom = Square1LayerShape(state, 1);
    if (top == kEdgeFirst && bottom == kCornerFirst) return 0;
    if (top == kCornerFirst && bottom == kEdgeFirst) return 1;
    return -1;
}

// Writes each piece's label at its place, layer * 4 + slot / 3, and ranks the result. A cube shape
// is needed so that each of the 8 places gets exactly one label of the chosen kind.
int CSquare1CubeTables::Permutation(const Square1State& state, bool corners) {
    ::Permutation permutation{};
    for (int layer = 0; layer < 2; ++layer) {
        const unsigned shape = Square1LayerShape(state, layer);
        for (int slot = 0; slot < kLayerSlots; ++slot) {
            if (!(shape & (1u << slot))) continue;
            const uint8_t piece = state.slots[layer * kLayerSlots + slot];
            if ((piece < Square1State::kCorners) == corners)
                permutation[layer * 4 + slot / 3] = piece % 8;
        }
    }
    return Rank(permutation);
}

// Frame's -1 is raised to 0 here, so a state in neither frame still gets a node, with frame 0.
CSquare1CubeTables::Node CSquare1CubeTables::NodeOf(const Square1State& state) const {
    Node node;
    node.corners = Permutation(state, true);
    node.edges = Permutation(state, false);
    node.topCorners = TopPositions(node.corners);
    node.topEdges = TopPositions(node.edges);
    node.frame = std::max(Frame(state), 0);
    node.middleFlipped = state.middleFlipped;
    return node;
}

// Rows 0..2 hold top quarters 1..3 and rows 3..5 bottom quarters 1..3, so bottom q reads row 2 +
// q. A zero count skips its layer, and the slice row is always applied last. Example: (0, 2) reads
// row 4, then row 6.
int CSquare1CubeTables::TwistSlice(int coordinate, int topQuarters, int bottomQuarters) const {
    if (topQuarters > 0) coordinate = m_moves[(topQuarters - 1) * kPermutations + coordinate];
    if (bottomQuarters > 0) coordinate = m_moves[(2 + bottomQuarters) * kPermutations + coordinate];
    return m_moves[kSliceMove * kPermutations + coordinate];
}

// The places of labels 0..3, the top pieces of the solved puzzle.
int CSquare1CubeTables::TopPositions(int coordinate) const {
    // The permutation stores labels by place, so it is inverted before the places of labels 0..3
    // are keyed.
    const ::Permutation permutation = Unrank(coordinate);
    std::array<int, 8> placeOf{};
    for (int place = 0; place < 8; ++place) placeOf[permutation[place]] = place;
    return m_positionIndex[PositionKey(placeOf[0], placeOf[1], placeOf[2], placeOf[3])];
}

// Each permutation goes through TwistSlice with its own kind's quarters. The positions go through
// m_positionMoves, whose rows already end with the slice. Every Move ends with "/", so the middle
// always turns over.
CSquare1CubeTables::Node CSquare1CubeTables::Apply(const Node& node, const Move& move) const {
    Node next;
    next.corners = TwistSlice(node.corners, move.cornerTop, move.cornerBottom);
    next.edges = TwistSlice(node.edges, move.edgeTop, move.edgeBottom);
    next.topCorners =
        m_positionMoves[node.topCorners * 16 + move.cornerTop * 4 + move.cornerBottom];
    next.topEdges = m_positionMoves[node.topEdges * 16 + move.edgeTop * 4 + move.edgeBottom];
    next.frame = move.frame;
    next.middleFlipped = !node.middleFlipped;
    return next;
}

int CSquare1CubeTables::LowerBound(const Node& node) const {
    // Every goal has the middle unflipped, and the pair table leaves the middle out, so its count
    // can be one short of the right parity. Example: a pair distance of 4 with the middle flipped
    // becomes 5.
    int pair = PairDistance(PairNode(node.topCorners, node.topEdges, node.frame));
    // Each "/" turns the middle layer over: the count has its parity.
    if (pair % 2 != (node.middleFlipped ? 1 : 0)) ++pair;
    return std::max(
        {pair,
         static_cast<int>(
             m_cornerDistances[PermutationNode(node.corners, node.frame, node.middleFlipped)]),
         static_cast<int>(
             m_edgeDistances[PermutationNode(node.edges, node.frame, node.middleFlipped)])});
}

// A twist never turns the middle over, so a flipped middle has no final twist. The positions
// numbers follow from the permutations, so only these are compared.
bool CSquare1CubeTables::FinalTwist(const Node& node, int* top, int* bottom) const {
    if (node.middleFlipped) return false;
    for (const Goal& goal : m_goals[node.frame]) {
        if (goal.corners != node.corners || goal.edges != node.edges) continue;
        *top = goal.top;
        *bottom = goal.bottom;
        return true;
    }
    return false;
}

// Each quarter twist and "/" is read off a state of frame 0: where its
// corners go is where any permutation's go. The edges move alike, place for
// place. Then the same for the places of four labels.
void CSquare1CubeTables::BuildMoves() {
    // frame0 is a frame 0 cube, so PlaceOf finds every corner in both frame0 and each moved state.
    const Square1State frame0 = Entry();
    m_moves.assign(static_cast<size_t>(kSliceMove + 1) * kPermutations, 0);
    for (int move = 0; move <= kSliceMove; ++move) {
        Square1State moved = frame0;
        if (move < 3) {
            // Moves 0..2 twist the top by 3, 6, 9 slots, one to three places; moves 3..5 do the
            // same to the bottom.
            TwistSquare1(moved, 3 * (move + 1), 0);
        } else if (move < kSliceMove) {
            TwistSquare1(moved, 0, 3 * (move - 2));
        } else {
            SliceSquare1(moved);
        }
        ::Permutation newPlace{};  // by the place before the move
        for (uint8_t corner = 0; corner < Square1State::kCorners; ++corner)
            newPlace[PlaceOf(frame0, corner)] = PlaceOf(moved, corner);
        for (int coordinate = 0; coordinate < kPermutations; ++coordinate) {
            const ::Permutation before = Unrank(coordinate);
            ::Permutation after{};
            // The label at each place is carried to that place's new place, and the result is
            // ranked.
            for (int place = 0; place < 8; ++place) after[newPlace[place]] = before[place];
            m_moves[move * kPermutations + coordinate] = static_cast<uint16_t>(Rank(after));
        }
    }

    // Every key with four distinct places gets the next number in key order, 8*7*6*5 = 1680 in
    // all, and keys with a repeated place stay -1. Example: the smallest kept key, (3,2,1,0) = 3 |
    // 16 | 64 = 83, gets 0.
    m_positionIndex.assign(1u << 12, -1);
    std::vector<int> keys;
    for (int key = 0; key < (1 << 12); ++key) {
        const int a = key & 7, b = key >> 3 & 7, c = key >> 6 & 7, d = key >> 9 & 7;
        if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
        m_positionIndex[key] = static_cast<int16_t>(keys.size());
        keys.push_back(key);
    }
    m_positionMoves.assign(static_cast<size_t>(kPositions) * 16, 0);
    for (int quarters = 0; quarters < 16; ++quarters) {
        // The identity moved: label p ends at the place that now holds p.
        const ::Permutation moved = Unrank(TwistSlice(0, quarters / 4, quarters % 4));
        ::Permutation newPlace{};
        // For the identity, label p started at place p, so moved[place] is the old place of the
        // piece now at place.
        for (int place = 0; place < 8; ++place) newPlace[moved[place]] = place;
        for (int positions = 0; positions < kPositions; ++positions) {
            const int key = keys[positions];
            m_positionMoves[positions * 16 + quarters] = static_cast<uint16_t>(
                m_positionIndex[PositionKey(newPlace[key & 7], newPlace[key >> 3 & 7],
                                            newPlace[key >> 6 & 7], newPlace[key >> 9 & 7])]);
        }
    }
}

// For each frame, every twist after which "/" keeps the cube, and how far
// it turns each kind of piece in each layer.
void CSquare1CubeTables::BuildFrameMoves() {
    // start[1] is the solved puzzle twisted by (0, 2), the start for frame 1. Every twist 0..11 on
    // each layer is tried from each start.
    Square1State start[kFrames] = {Entry(), Square1State::Solved()};
    TwistSquare1(start[1], 0, 2);
    for (int frame = 0; frame < kFrames; ++frame) {
        const Square1State& before = start[frame];
        for (int top = 0; top < kLayerSlots; ++top) {
            for (int bottom = 0; bottom < kLayerSlots; ++bottom) {
                Square1State after = before;
                TwistSquare1(after, top, bottom);
                const int next = Frame(after);
                if (next < 0) continue;
                // A piece of each kind in each layer, followed through the
                // twist: corner 0 and edge 8 stay on top, corner 4 and edge 12 below.
                auto quarters = [&](uint8_t piece, bool isTop) {
                    // Within a layer the difference runs from -3 to 3, and C++ % keeps the sign,
                    // so adding 4 brings it into 0..3. Example: a top piece going from place 3 to
                    // place 0 gives -3, then 1.
                    const int turned = PlaceOf(after, piece) - PlaceOf(before, piece);
                    return ((isTop ? turned : -turned) % 4 + 4) % 4;
                };
                m_frameMoves[frame].push_back({top, bottom, next, quarters(0, true),
                                               quarters(4, false), quarters(8, true),
                                               quarters(12, false)});
            }
        }
    }
}

// The nodes a twist of the solved puzzle gives in each frame.
void CSquare1CubeTables::BuildGoals() {
    // The stored twist is the inverse, (12 - top) % 12, so the goal's twist undoes it. Example:
    // (1, 0), the Entry twist, is stored as (11, 0), and (0, 0) stays (0, 0).
    for (int top = 0; top < kLayerSlots; ++top) {
        for (int bottom = 0; bottom < kLayerSlots; ++bottom) {
            Square1State twisted = Square1State::Solved();
            TwistSquare1(twisted, top, bottom);
            const int frame = Frame(twisted);
            if (frame < 0) continue;
            m_goals[frame].push_back({Permutation(twisted, true), Permutation(twisted, false),
                                      (kLayerSlots - top) % kLayerSlots,
                                      (kLayerSlots - bottom) % kLayerSlots});
        }
    }
}

std::vector<int8_t> CSquare1CubeTables::PermutationDistances(bool corners) const {
    // What each move does to the permutation, and undone.
    auto quartersOf = [corners](const Move& move) {
        return corners ? move.cornerTop * 4 + move.cornerBottom
                       : move.edgeTop * 4 + move.edgeBottom;
    };
    std::vector<uint16_t> forward(static_cast<size_t>(16) * kPermutations);
    std::vector<uint16_t> undo(forward.size());
    // TwistSlice maps permutation numbers one to one, so undo gets every entry and inverts
    // forward.
    for (int quarters = 0; quarters < 16; ++quarters) {
        for (int coordinate = 0; coordinate < kPermutations; ++coordinate) {
            const int after = TwistSlice(coordinate, quarters / 4, quarters % 4);
            forward[quarters * kPermutations + coordinate] = static_cast<uint16_t>(after);
            undo[quarters * kPermutations + after] = static_cast<uint16_t>(coordinate);
        }
    }

    constexpr int8_t kNone = -1;
    // 8! x 2 frames x 2 middle states = 161280 nodes, -1 until reached. Goals start at 0 with the
    // middle unflipped.
    std::vector<int8_t> distances(static_cast<size_t>(kPermutations) * kFrames * 2, kNone);
    for (int frame = 0; frame < kFrames; ++frame)
        for (const Goal& goal : m_goals[frame])
            distances[PermutationNode(corners ? goal.corners : goal.edges, frame, false)] = 0;
    // Inverse of PermutationNode. Example: node 23 gives middle 1, frame 11 % 2 = 1, coordinate 5,
    // and (5*2+1)*2+1 gives 23 back.
    auto split = [](int node, int* coordinate, int* frame, bool* middle) {
        *middle = node % 2 == 1;
        *frame = node / 2 % kFrames;
        *coordinate = node / 2 / kFrames;
    };
    BreadthFirst(
        static_cast<int>(distances.size()), kNone, [&](int node) { return distances[node]; },
        [&](int node, int distance) { distances[node] = static_cast<int8_t>(distance); },
        [&](int node, const auto& visit) {
            int coordinate, frame;
            bool middle;
            split(node, &coordinate, &frame, &middle);
            // The predecessors come from every move of any frame that ends in this node's frame:
            // the permutation undone, the middle the other way up.
            for (int from = 0; from < kFrames; ++from)
                for (const Move& move : m_frameMoves[from])
                    if (move.frame == frame)
                        visit(PermutationNode(undo[quartersOf(move) * kPermutations + coordinate],
                                              from, !middle));
        },
        [&](int node, const auto& test) {
            int coordinate, frame;
            bool middle;
            split(node, &coordinate, &frame, &middle);
            for (const Move& move : m_frameMoves[frame])
                if (test(PermutationNode(forward[quartersOf(move) * kPermutations + coordinate],
                                         move.frame, !middle)))
                    return true;
            return false;
        });
    return distances;
}

// Two 4-bit distances share a byte, an even pair in the low half. Example: pair 7 is the high half
// of byte 3. The half is cleared before it is written, so a distance must lie in 0..15.
void CSquare1CubeTables::SetPairDistance(int pair, int distance) {
    uint8_t& byte = m_pairDistances[pair / 2];
    const int shift = pair % 2 * 4;
    byte = static_cast<uint8_t>((byte & ~(15 << shift)) | (distance << shift));
}

void CSquare1CubeTables::BuildPairDistances() {
    std::vector<uint16_t> undo(m_positionMoves.size());
    for (int positions = 0; positions < kPositions; ++positions)
        for (int quarters = 0; quarters < 16; ++quarters)
            undo[m_positionMoves[positions * 16 + quarters] * 16 + quarters] =
                static_cast<uint16_t>(positions);

    // 1680 * 1680 * 2 = 5,644,800 pairs in 2,822,400 bytes. kUnknown * 17 = 255 sets both halves
    // of every byte to 15.
    const int pairs = kPositions * kPositions * kFrames;
    m_pairDistances.assign(static_cast<size_t>(pairs) / 2, kUnknown * 17);
    for (int frame = 0; frame < kFrames; ++frame)
        for (const Goal& goal : m_goals[frame])
            SetPairDistance(PairNode(TopPositions(goal.corners), TopPositions(goal.edges), frame),
                            0);
    // Inverse of PairNode: frame lowest, then the top edges' positions, then the top corners'.
    auto split = [](int pair, int* topCorners, int* topEdges, int* frame) {
        *frame = pair % kFrames;
        *topEdges = pair / kFrames % kPositions;
        *topCorners = pair / kFrames / kPositions;
    };
    BreadthFirst(
        pairs, kUnknown, [&](int pair) { return PairDistance(pair); },
        [&](int pair, int distance) { SetPairDistance(pair, distance); },
        [&](int pair, const auto& visit) {
            int topCorners, topEdges, frame;
            split(pair, &topCorners, &topEdges, &frame);
            // Same steps as the permutation search with the middle left out, so a step changes
            // only the two positions numbers and the frame.
            for (int from = 0; from < kFrames; ++from)
                for (const Move& move : m_frameMoves[from])
                    if (move.frame == frame)
                        visit(PairNode(
                            undo[topCorners * 16 + move.cornerTop * 4 + move.cornerBottom],
                            undo[topEdges * 16 + move.edgeTop * 4 + move.edgeBottom], from));
        },
        [&](int pair, const auto& test) {
            int topCorners, topEdges, frame;
            split(pair, &topCorners, &topEdges, &frame);
            for (const Move& move : m_frameMoves[frame])
                if (test(PairNode(
                        m_positionMoves[topCorners * 16 + move.cornerTop * 4 + move.cornerBottom],
                        m_positionMoves[topEdges * 16 + move.edgeTop * 4 + move.edgeBottom],
                        move.frame)))
                    return true;
            return false;
        });
}

size_t CSquare1CubeTables::Bytes() const {
    size_t bytes = m_moves.size() * sizeof(uint16_t) + m_positionIndex.size() * sizeof(int16_t) +
                   m_positionMoves.size() * sizeof(uint16_t) + m_cornerDistances.size() +
                   m_edgeDistances.size() + m_pairDistances.size();
    for (int frame = 0; frame < kFrames; ++frame)
        bytes += m_frameMoves[frame].size() * sizeof(Move) + m_goals[frame].size() * sizeof(Goal);
    return bytes;
}
