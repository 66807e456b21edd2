// CWcaScrambler: scrambles in the forms competitions use. A random state,
// written as the inverse of a solver's solution, for the 2x2x2, the 3x3x3
// (and the Master Pyramorphinx, a 3x3x3 mechanism), the Pyraminx and the
// Square-1; the WCA's random-move forms for the Megaminx and the 4x4x4 to
// 7x7x7; "n/a" for the Mega.
//
// A scramble is made in two steps so that the solving can leave the screen's
// thread: Prepare draws everything random at once, from the given function,
// and returns the work that writes the text with a scrambler's solvers. A
// scrambler builds each solver's tables on first use and keeps them; it may
// be used by one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "puzzles/random_int.h"

class CCube2Solver;
class CCube3Solver;
class CPyraminxSolver;
class CSquare1Solver;

class CWcaScrambler {
public:
    using Work = std::function<std::string(CWcaScrambler&)>;

    CWcaScrambler();
    ~CWcaScrambler();
    CWcaScrambler(const CWcaScrambler&) = delete;
    CWcaScrambler& operator=(const CWcaScrambler&) = delete;

    // For the catalogue index `type` (above 10: as the Mega).
    static Work Prepare(unsigned type, const RandomInt& random);
    // Both steps at once.
    std::string Generate(unsigned type, const RandomInt& random) { return Prepare(type, random)(*this); }

    // The solvers, made on first use.
    CCube2Solver& Cube2();
    CCube3Solver& Cube3();
    CPyraminxSolver& Pyraminx();
    CSquare1Solver& Square1();

private:
    std::unique_ptr<CCube2Solver> m_cube2;
    std::unique_ptr<CCube3Solver> m_cube3;
    std::unique_ptr<CPyraminxSolver> m_pyraminx;
    std::unique_ptr<CSquare1Solver> m_square1;
};
