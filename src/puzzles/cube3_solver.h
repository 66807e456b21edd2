// CCube3Solver: the 3x3x3 scramble that competitions use. A random state is
// drawn first (RandomCube3State, cube3_random.h: cheap, no tables), then the
// solver writes the moves that make it: the inverse of a two-phase solution.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "puzzles/cube3_random.h"
#include "puzzles/cube3_state.h"

namespace cube3 {
class CCube3Tables;
}

// Owns its tables, built on the first Scramble (a few hundred milliseconds);
// one thread at a time may use an object, any thread.
class CCube3Solver {
public:
    CCube3Solver();
    ~CCube3Solver();
    CCube3Solver(const CCube3Solver&) = delete;
    CCube3Solver& operator=(const CCube3Solver&) = delete;

    // The moves that bring a solved cube to `state`, as "R U2 F' ...": outer
    // faces U R F D L B with "'" or "2", single spaces, never one face twice
    // in a row nor three moves on one axis. At most 21 moves once the search
    // finds such a solution, which it almost always does within its effort;
    // else the shortest it found. "" for the solved state, "n/a" for a state
    // no cube can be in (IsCube3StateValid).
    std::string Scramble(const Cube3State& state);

    // Bytes held by the tables once built (0 before).
    size_t TableBytes() const;

private:
    std::unique_ptr<cube3::CCube3Tables> m_tables;
};
