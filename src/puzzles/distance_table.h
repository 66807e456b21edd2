// CDistanceTable: the number of moves from every state of a puzzle to the
// solved one, for a puzzle whose state is two coordinates that each move
// turns on its own (a permutation and an orientation, say): state = first *
// second count + second, the solved state 0. An optimal solution is then a
// walk down the distances. Filled breadth first by sweeps over the table, so
// building takes no more memory than the table's one byte a state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CDistanceTable {
public:
    // firstMove[first * moves + move] is where `move` takes the first
    // coordinate, secondMove the same for the second.
    void Build(const std::vector<uint16_t>& firstMove, int firstCount, const std::vector<uint16_t>& secondMove,
               int secondCount, int moves);
    bool IsBuilt() const { return !m_distance.empty(); }

    // The moves of an optimal solution of the state (first, second), in
    // order; empty for the solved state and for one the moves never reach.
    std::vector<int> Solve(uint32_t first, uint32_t second) const;

    size_t Bytes() const {
        return m_distance.size() + (m_firstMove.size() + m_secondMove.size()) * sizeof(uint16_t);
    }

private:
    static constexpr uint8_t kUnknown = 0xFF;

    std::vector<uint16_t> m_firstMove, m_secondMove;
    std::vector<uint8_t> m_distance;  // [first * secondCount + second]
    uint32_t m_secondCount = 0;
    int m_moves = 0;
};
