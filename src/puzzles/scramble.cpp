#include "puzzles/scramble.h"

#include <utility>

#include "puzzles/catalogue.h"
#include "puzzles/square1_table.h"

namespace {

const char kCubeFaces[] = "LRFBUD";
const int kCubeLengths[] = {15, 25, 40, 60, 80, 100};  // by catalogue index 0..5
const char* const kCubeSuffixes[] = {"2", "'"};
const char kPyraminxUpper[] = "LRUB";
const char kPyraminxLower[] = "lrub";
const int kPyraminxLength = 25;

}  // namespace

CScramble::CScramble(RandomInt random) : m_random(std::move(random)) {}

std::string CScramble::Generate(unsigned type) {
    m_text.clear();
    if (type <= PUZZLE_7X7X7) {
        GenerateCube(type);
    } else if (type == PUZZLE_SQUARE_1) {
        m_text = kSquare1Scrambles[m_random(0, kSquare1ScrambleCount - 1)];
    } else if (type == PUZZLE_PYRAMINX) {
        GeneratePyraminx();
    } else {
        m_text = "n/a";
    }
    return m_text;
}

// The rejection rule looks at face letters only: the 2x2x2 refuses a face
// whose index is within one of the last face's (with last = -1 that rules out
// L as the first move); the bigger cubes refuse the last two faces.
void CScramble::GenerateCube(unsigned type) {
    const int length = kCubeLengths[type];
    int last = -1;
    int previous = -1;
    int written = 0;
    while (written < length) {
        int face = m_random(0, 5);
        if (type == PUZZLE_2X2X2) {
            int step = face - last;
            if (step >= -1 && step <= 1) continue;
        } else if (face == last || face == previous) {
            continue;
        }
        previous = last;
        last = face;
        if (written > 0) m_text += ' ';
        if (type == PUZZLE_6X6X6 || type == PUZZLE_7X7X7) {
            int layer = m_random(0, 3);
            if (layer >= 2) m_text += static_cast<char>('0' + layer);
        }
        m_text += kCubeFaces[face];
        if (type == PUZZLE_4X4X4 || type == PUZZLE_5X5X5) {
            if (m_random(0, 2) == 0) m_text += 'w';
        }
        int suffix = m_random(0, 2);
        if (suffix < 2) m_text += kCubeSuffixes[suffix];
        ++written;
    }
}

void CScramble::GeneratePyraminx() {
    int last = -1;
    int written = 0;
    while (written < kPyraminxLength) {
        int tip = m_random(0, 3);
        if (tip == last) continue;
        last = tip;
        if (written > 0) m_text += ' ';
        // Seven in ten moves turn the whole corner (upper case), the rest
        // only the tip (lower case).
        m_text += m_random(0, 9) <= 6 ? kPyraminxUpper[tip] : kPyraminxLower[tip];
        if (m_random(0, 9) <= 4) m_text += '\'';
        ++written;
    }
}
