// CSquare1CubeTables: what the Square-1 solver's second phase needs to solve
// the pieces without leaving the cube shape.
//
// In a cube shape each layer holds its pieces in 4 places of 3 slots, place
// p covering slots 3p to 3p + 2 (a corner's place is where it begins); a
// layer has one of two kinds, an edge first in slot 0 or a corner first.
// "/" keeps the cube only when the kinds differ, so after each "/" the puzzle
// stands in one of two frames: 0, the top's edge first and the bottom's
// corner first, or 1 the other way round. A twist that keeps the cube and
// the frame turns both kinds of piece of a layer by quarters; one that
// changes the frame (both layers must change) turns a layer's corners one
// place further than its edges or the other way round, which is how corners
// and edges come apart.
//
// Places are numbered 0..3 on top, 4..7 below. A piece's label is its number
// modulo 8, the place it has in the solved puzzle. The second phase follows
// a node: the permutation of the corners' labels over the places (a number
// from 0 to 8! - 1), the same for the edges, where the four top corners and
// the four top edges are (numbers from 0 to 8*7*6*5 - 1), the frame and the
// middle layer. Three tables bound its distance to the goal: corners alone,
// edges alone, and the eight top pieces together, which is what ties corners
// and edges to each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzles/square1_state.h"

class CSquare1CubeTables {
public:
    static constexpr int kPermutations = 40320;  // 8!
    static constexpr int kPositions = 1680;      // 8*7*6*5
    static constexpr int kFrames = 2;

    // A twist from one frame that lets "/" keep the cube, and what it does to
    // the places.
    struct Move {
        int top;  // the twist, 0 to 11 in the notation's directions
        int bottom;
        int frame;                                         // after the twist
        int cornerTop, cornerBottom, edgeTop, edgeBottom;  // quarters, as Apply turns them
    };

    struct Node {
        int corners = 0;  // permutation number
        int edges = 0;
        int topCorners = 0;  // positions number
        int topEdges = 0;
        int frame = 0;
        bool middleFlipped = false;
    };

    CSquare1CubeTables();

    // The solved puzzle twisted by (1,0), into frame 0: the second phase
    // starts from its shape, and with its parity (Square1ReadingParity).
    static Square1State Entry();

    // The frame of a cube state where "/" keeps the cube, or -1.
    static int Frame(const Square1State& state);

    // The node of a state whose frame is 0 or 1.
    Node NodeOf(const Square1State& state) const;

    // The twists that keep the cube and let "/" through from a frame: 32.
    const std::vector<Move>& Moves(int frame) const { return m_frameMoves[frame]; }

    // The move's twist, then "/". A layer's quarters turn its places as the
    // twist (3 * quarters, 0) turns the top's and (0, 3 * quarters) the bottom's.
    Node Apply(const Node& node, const Move& move) const;

    // How many slices at least solve the node (any twists between them and a
    // final twist after the last).
    int LowerBound(const Node& node) const;

    // When a twist solves the node, sets it (0 to 11 each) and returns true.
    bool FinalTwist(const Node& node, int* top, int* bottom) const;

    size_t Bytes() const;

private:
    static constexpr int kSliceMove = 6;  // moves 0-2: top quarters 1-3, 3-5: bottom, 6: "/"
    static constexpr uint8_t kUnknown = 15;

    struct Goal {
        int corners;
        int edges;
        int top;  // the twist that solves it
        int bottom;
    };

    static int PermutationNode(int coordinate, int frame, bool middleFlipped) {
        return (coordinate * kFrames + frame) * 2 + (middleFlipped ? 1 : 0);
    }
    static int PairNode(int topCorners, int topEdges, int frame) {
        return (topCorners * kPositions + topEdges) * kFrames + frame;
    }
    int PairDistance(int pair) const { return (m_pairDistances[pair / 2] >> (pair % 2 * 4)) & 15; }
    void SetPairDistance(int pair, int distance);

    static int Permutation(const Square1State& state, bool corners);
    int TwistSlice(int coordinate, int topQuarters, int bottomQuarters) const;
    int TopPositions(int coordinate) const;
    void BuildMoves();
    void BuildFrameMoves();
    void BuildGoals();
    std::vector<int8_t> PermutationDistances(bool corners) const;
    void BuildPairDistances();

    std::vector<uint16_t> m_moves;         // by move * 8! + permutation
    std::vector<int16_t> m_positionIndex;  // by the 4 places, 3 bits each
    // By positions * 16 + top quarters * 4 + bottom quarters, then "/".
    std::vector<uint16_t> m_positionMoves;
    std::vector<Move> m_frameMoves[kFrames];
    std::vector<Goal> m_goals[kFrames];
    std::vector<int8_t> m_cornerDistances;  // by PermutationNode
    std::vector<int8_t> m_edgeDistances;
    std::vector<uint8_t> m_pairDistances;  // two PairNodes a byte; the middle layer is left out
};
