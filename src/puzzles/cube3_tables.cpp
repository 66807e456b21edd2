/*
 * Builds the two-phase move tables by setting each coordinate value into a solved cube and turning
 * it. It then fills four nibble-packed distance tables by breadth-first search over pairs of
 * coordinates, reading those move tables. The move tables must exist before the distance fills,
 * since the fills read them through TwistMove and its siblings. Phase1Distance and Phase2Distance
 * then take the larger value of each pair.
 */
#include "puzzles/cube3_tables.h"

#include <algorithm>

#include "puzzles/cube3_coordinates.h"
#include "puzzles/cube3_state.h"

namespace cube3 {
namespace {

// Every value of one coordinate, set into a solved cube, turned by each of
// the 18 moves. Quarter turns follow each other, so U2 and U' cost one turn each.
template <typename Get, typename Set>
std::vector<uint16_t> BuildPhase1MoveTable(int count, Get get, Set set) {
    std::vector<uint16_t> table(static_cast<size_t>(count) * kCube3Moves);
    for (int value = 0; value < count; ++value) {
        Cube3State state = SolvedCube3State();
        set(state, value);
        for (int face = 0; face < kCube3Faces; ++face) {
            Cube3State turned = state;
            for (int quarters = 1; quarters <= 3; ++quarters) {
                // Each pass adds one more clockwise quarter to the same copy. So for face 0,
                // quarters 1, 2 and 3 store U, U2 and U' in columns 0, 1 and 2.
                ApplyCube3Move(turned, face * 3);
                table[static_cast<size_t>(value) * kCube3Moves + face * 3 + quarters - 1] =
                    static_cast<uint16_t>(get(turned));
            }
        }
    }
    return table;
}

template <typename Get, typename Set>
std::vector<uint16_t> BuildPhase2MoveTable(int count, Get get, Set set) {
    std::vector<uint16_t> table(static_cast<size_t>(count) * kPhase2MoveCount);
    for (int value = 0; value < count; ++value) {
        Cube3State state = SolvedCube3State();
        set(state, value);
        for (int move = 0; move < kPhase2MoveCount; ++move) {
            Cube3State turned = state;
            // Each move is applied by its full index from kPhase2Moves but stored at its position
            // in that list. For example, column 6 holds move 4, which is R2.
            ApplyCube3Move(turned, kPhase2Moves[move]);
            table[static_cast<size_t>(value) * kPhase2MoveCount + move] =
                static_cast<uint16_t>(get(turned));
        }
    }
    return table;
}

// Breadth first from index 0 (the solved cube), one depth per pass over the
// table: `next(index, move)` is the index a move leads to.
template <typename Next>
void FillDistances(CDistanceTable& table, int moveCount, Next next) {
    table.Set(0, 0);
    // Depth stops at 13 so that depth + 1 never writes 15, the unknown marker. A pass that adds
    // nothing ends the search early.
    for (int depth = 0; depth + 1 < CDistanceTable::kUnknown; ++depth) {
        bool added = false;
        for (int index = 0; index < table.Size(); ++index) {
            // Only entries at the current depth expand. An entry set to depth + 1 during this pass
            // is skipped until the next pass, so each depth is found in full before the next
            // begins.
            if (table.Get(index) != depth) continue;
            for (int move = 0; move < moveCount; ++move) {
                const int reached = next(index, move);
                if (table.Get(reached) == CDistanceTable::kUnknown) {
                    table.Set(reached, depth + 1);
                    added = true;
                }
            }
        }
        if (!added) return;
    }
}

}  // namespace

CDistanceTable::CDistanceTable(int size)
    : m_size(size), m_nibbles(static_cast<size_t>(size + 1) / 2, 0xFF) {}

void CDistanceTable::Set(int index, int distance) {
    uint8_t& byte = m_nibbles[index >> 1];
    // Even indices use the low nibble and odd indices the high one; index 5 goes to byte 2 with
    // shift 4. The mask keeps the other nibble of the byte intact.
    const int shift = (index & 1) * 4;
    byte = static_cast<uint8_t>((byte & ~(0xF << shift)) | ((distance & 0xF) << shift));
}

CCube3Tables::CCube3Tables()
    : m_twistSlice(kTwistCount * kSliceCount),
      m_flipSlice(kFlipCount * kSliceCount),
      m_cornerSlice(kCornerPermCount * kSliceOrderCount),
      m_edgeSlice(kUdEdgePermCount * kSliceOrderCount) {
    m_twistMove = BuildPhase1MoveTable(kTwistCount, Twist, SetTwist);
    m_flipMove = BuildPhase1MoveTable(kFlipCount, Flip, SetFlip);
    m_sliceMove = BuildPhase1MoveTable(
        kSliceCount, [](const Cube3State& s) { return SliceSorted(s) / kSliceOrderCount; },
        [](Cube3State& s, int slice) { SetSliceSorted(s, slice * kSliceOrderCount); });
    m_cornerPermMove = BuildPhase2MoveTable(kCornerPermCount, CornerPerm, SetCornerPerm);
    m_udEdgePermMove = BuildPhase2MoveTable(kUdEdgePermCount, UdEdgePerm, SetUdEdgePerm);
    m_sliceOrderMove = BuildPhase2MoveTable(kSliceOrderCount, SliceSorted, SetSliceSorted);

    FillDistances(m_twistSlice, kCube3Moves, [this](int index, int move) {
        // A pair index is first * kSliceCount + slice. Each coordinate moves through its own
        // table, and the two results recombine the same way.
        return TwistMove(index / kSliceCount, move) * kSliceCount +
               SliceMove(index % kSliceCount, move);
    });
    FillDistances(m_flipSlice, kCube3Moves, [this](int index, int move) {
        return FlipMove(index / kSliceCount, move) * kSliceCount +
               SliceMove(index % kSliceCount, move);
    });
    FillDistances(m_cornerSlice, kPhase2MoveCount, [this](int index, int move) {
        return CornerPermMove(index / kSliceOrderCount, move) * kSliceOrderCount +
               SliceOrderMove(index % kSliceOrderCount, move);
    });
    FillDistances(m_edgeSlice, kPhase2MoveCount, [this](int index, int move) {
        return UdEdgePermMove(index / kSliceOrderCount, move) * kSliceOrderCount +
               SliceOrderMove(index % kSliceOrderCount, move);
    });
}

int CCube3Tables::Phase1Distance(int twist, int flip, int slice) const {
    // Each table is a lower bound on its own, so the larger of the two is also a lower bound.
    return std::max(m_twistSlice.Get(twist * kSliceCount + slice),
                    m_flipSlice.Get(flip * kSliceCount + slice));
}

int CCube3Tables::Phase2Distance(int cornerPerm, int udEdgePerm, int sliceOrder) const {
    return std::max(m_cornerSlice.Get(cornerPerm * kSliceOrderCount + sliceOrder),
                    m_edgeSlice.Get(udEdgePerm * kSliceOrderCount + sliceOrder));
}

size_t CCube3Tables::Bytes() const {
    size_t bytes = 0;
    // The move tables cost two bytes per entry; the distance tables add their packed byte counts.
    for (const auto* table : {&m_twistMove, &m_flipMove, &m_sliceMove, &m_cornerPermMove,
                              &m_udEdgePermMove, &m_sliceOrderMove}) {
        bytes += table->size() * sizeof(uint16_t);
    }
    return bytes + m_twistSlice.Bytes() + m_flipSlice.Bytes() + m_cornerSlice.Bytes() +
           m_edgeSlice.Bytes();
}

}  // namespace cube3
