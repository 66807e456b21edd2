/*
 * Builds a one-byte-per-state distance table by breadth-first sweeps from state 0 through two move
 * tables. Solve then reads an optimal solution by walking down the stored distances.
 */
#include "puzzles/distance_table.h"

void CDistanceTable::Build(const std::vector<uint16_t>& firstMove, int firstCount,
                           const std::vector<uint16_t>& secondMove, int secondCount, int moves) {
    m_firstMove = firstMove;
    m_secondMove = secondMove;
    m_secondCount = static_cast<uint32_t>(secondCount);
    m_moves = moves;
    const uint32_t states = static_cast<uint32_t>(firstCount) * m_secondCount;
    m_distance.assign(states, kUnknown);
    m_distance[0] = 0;
    // Depth stops at 253 so that depth + 1 never writes 255, the kUnknown marker. The loop also
    // ends after a sweep that adds nothing.
    for (uint8_t depth = 0, added = 1; added && depth < kUnknown - 1; ++depth) {
        added = 0;
        for (uint32_t at = 0; at < states; ++at) {
            if (m_distance[at] != depth) continue;
            const uint32_t first = at / m_secondCount, second = at % m_secondCount;
            for (int move = 0; move < moves; ++move) {
                const uint32_t to = static_cast<uint32_t>(m_firstMove[first * moves + move]) * m_secondCount +
                                    m_secondMove[second * moves + move];
                if (m_distance[to] != kUnknown) continue;
                m_distance[to] = static_cast<uint8_t>(depth + 1);
                added = 1;
            }
        }
    }
}

std::vector<int> CDistanceTable::Solve(uint32_t first, uint32_t second) const {
    std::vector<int> solution;
    // An unbuilt table, or a state index past the end of the table, yields no moves.
    if (m_distance.empty() || first * m_secondCount + second >= m_distance.size()) return solution;
    // Each step takes the first move that comes one move nearer.
    for (uint8_t left = m_distance[first * m_secondCount + second]; left > 0 && left != kUnknown; --left) {
        for (int move = 0; move < m_moves; ++move) {
            const uint32_t nextFirst = m_firstMove[first * m_moves + move];
            const uint32_t nextSecond = m_secondMove[second * m_moves + move];
            // A step is taken only to a state at exactly left - 1, choosing the lowest move index
            // each time. For example, from distance 3 three such steps reach 0.
            if (m_distance[nextFirst * m_secondCount + nextSecond] != left - 1) continue;
            solution.push_back(move);
            first = nextFirst;
            second = nextSecond;
            break;
        }
    }
    return solution;
}
