// The two-phase solver's tables: how each move changes each coordinate
// (cube3_coordinates.h), and lower bounds of the moves left to the end of
// each phase. Built whole in the constructor (about a quarter of a second,
// 3.8 MB); read only after that, so one object may serve any number of
// solves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cube3 {

// Phase 2 turns only these moves (indices as in cube3_state.h); its tables
// are indexed by the position in this list.
constexpr int kPhase2MoveCount = 10;
constexpr int kPhase2Moves[kPhase2MoveCount] = {0, 1, 2, 9, 10, 11, 4, 7, 13, 16};
// U U2 U' D D2 D' R2 F2 L2 B2

// Distances from 0 to 14, four bits each, in half the bytes; 15 marks one not
// known yet. The deepest table (corner permutation and slice order) reaches 14.
class CDistanceTable {
public:
    explicit CDistanceTable(int size);
    int Get(int index) const { return (m_nibbles[index >> 1] >> ((index & 1) * 4)) & 0xF; }
    void Set(int index, int distance);
    int Size() const { return m_size; }
    size_t Bytes() const { return m_nibbles.size(); }

    static constexpr int kUnknown = 0xF;

private:
    int m_size;
    std::vector<uint8_t> m_nibbles;
};

class CCube3Tables {
public:
    CCube3Tables();

    // Phase 1: `move` is 0..17.
    int TwistMove(int twist, int move) const { return m_twistMove[twist * 18 + move]; }
    int FlipMove(int flip, int move) const { return m_flipMove[flip * 18 + move]; }
    int SliceMove(int slice, int move) const { return m_sliceMove[slice * 18 + move]; }
    // At least this many moves bring the three to 0.
    int Phase1Distance(int twist, int flip, int slice) const;

    // Phase 2: `move` is the index in kPhase2Moves; `sliceOrder` is below 24.
    int CornerPermMove(int perm, int move) const { return m_cornerPermMove[perm * 10 + move]; }
    int UdEdgePermMove(int perm, int move) const { return m_udEdgePermMove[perm * 10 + move]; }
    int SliceOrderMove(int order, int move) const { return m_sliceOrderMove[order * 10 + move]; }
    // At least this many phase 2 moves solve the cube.
    int Phase2Distance(int cornerPerm, int udEdgePerm, int sliceOrder) const;

    size_t Bytes() const;

private:
    std::vector<uint16_t> m_twistMove, m_flipMove, m_sliceMove;
    std::vector<uint16_t> m_cornerPermMove, m_udEdgePermMove, m_sliceOrderMove;
    CDistanceTable m_twistSlice, m_flipSlice;   // phase 1
    CDistanceTable m_cornerSlice, m_edgeSlice;  // phase 2
};

}  // namespace cube3
