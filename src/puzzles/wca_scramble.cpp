/*
 * Splits each scramble into two parts. Prepare runs now and draws every random number, and the
 * callable it returns finishes the text later, given a scrambler. For solved puzzles, the callable
 * hands the drawn state to a solver that the scrambler creates on first use and keeps, so the
 * solver's tables are built once. For big cubes and the Megaminx, the text is already complete and
 * the callable only returns it.
 */
#include "puzzles/wca_scramble.h"

#include "puzzles/catalogue.h"
#include "puzzles/cube2_solver.h"
#include "puzzles/cube3_random.h"
#include "puzzles/cube3_solver.h"
#include "puzzles/pyraminx_solver.h"
#include "puzzles/square1_random_state.h"
#include "puzzles/square1_solver.h"
#include "puzzles/wca_forms.h"

CWcaScrambler::CWcaScrambler() = default;
CWcaScrambler::~CWcaScrambler() = default;

CWcaScrambler::Work CWcaScrambler::Prepare(unsigned type, const RandomInt& random) {
    switch (type) {
    case PUZZLE_2X2X2: {
        const Cube2State state = RandomCube2State(random);
        // The state is captured by copy, so the callable never draws from random.
        return [state](CWcaScrambler& scrambler) { return scrambler.Cube2().Scramble(state); };
    }
    case PUZZLE_3X3X3:
    // Shares the 3x3x3 state and solver.
    case PUZZLE_MASTER_PYRAMORPHINX: {
        const Cube3State state = RandomCube3State(random);
        return [state](CWcaScrambler& scrambler) { return scrambler.Cube3().Scramble(state); };
    }
    case PUZZLE_4X4X4:
    case PUZZLE_5X5X5:
    case PUZZLE_6X6X6:
    case PUZZLE_7X7X7: {
        std::string text = BigCubeScramble(static_cast<int>(type) - PUZZLE_4X4X4 + 4, random);
        return [text](CWcaScrambler&) { return text; };
    }
    case PUZZLE_SQUARE_1: {
        const Square1State state = RandomSquare1State(random);
        return [state](CWcaScrambler& scrambler) { return scrambler.Square1().Scramble(state); };
    }
    case PUZZLE_PYRAMINX: {
        const PyraminxState state = RandomPyraminxState(random);
        return [state](CWcaScrambler& scrambler) { return scrambler.Pyraminx().Scramble(state); };
    }
    case PUZZLE_MEGAMINX: {
        std::string text = MegaminxScramble(random);
        return [text](CWcaScrambler&) { return text; };
    }
    default:
        // Any other type gives the text n/a.
        return [](CWcaScrambler&) { return std::string("n/a"); };
    }
}

CCube2Solver& CWcaScrambler::Cube2() {
    // Created on the first call and owned by the scrambler; later calls return the same solver.
    if (!m_cube2) m_cube2 = std::make_unique<CCube2Solver>();
    return *m_cube2;
}

CCube3Solver& CWcaScrambler::Cube3() {
    if (!m_cube3) m_cube3 = std::make_unique<CCube3Solver>();
    return *m_cube3;
}

CPyraminxSolver& CWcaScrambler::Pyraminx() {
    if (!m_pyraminx) m_pyraminx = std::make_unique<CPyraminxSolver>();
    return *m_pyraminx;
}

CSquare1Solver& CWcaScrambler::Square1() {
    if (!m_square1) m_square1 = std::make_unique<CSquare1Solver>();
    return *m_square1;
}
