// CScramble: the scramble text shown before each solve. Random move sequences
// for the six cubes and the Pyraminx, a prepared sequence for the Square-1,
// "n/a" for the other types. All randomness comes from the random function
// it is given (the program gives the engine's Rand_Int), drawn in a fixed
// order, so a seeded generator gives a reproducible scramble.
#pragma once

#include <string>
#include <utility>

#include "puzzles/random_int.h"

class CScramble {
public:
    using RandomInt = ::RandomInt;

    explicit CScramble(RandomInt random);
    virtual ~CScramble() = default;
    CScramble(const CScramble&) = delete;
    CScramble& operator=(const CScramble&) = delete;

    // Replaces the text with a new scramble for the catalogue index `type`
    // and returns it. Types above 10 get "n/a" like 8 to 10.
    std::string Generate(unsigned type);
    const std::string& GetText() const { return m_text; }
    // A scramble written elsewhere (a WCA scramble) takes the place of the text.
    void SetText(std::string text) { m_text = std::move(text); }

private:
    void GenerateCube(unsigned type);
    void GeneratePyraminx();

    RandomInt m_random;
    std::string m_text;  // the current scramble
};
