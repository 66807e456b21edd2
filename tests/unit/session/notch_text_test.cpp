// The texts of a notch: every text comes back exactly as stored, and the
// program's own scrambles are held in one byte a move.
#include <string>

#include <gtest/gtest.h>

#include "puzzles/catalogue.h"
#include "puzzles/scramble.h"
#include "session/notch_text.h"
#include "support/test_random.h"

namespace {

size_t Words(const std::string& text) {
    size_t words = 1;
    for (char c : text) words += c == ' ';
    return words;
}

TEST(NotchText, EveryTextComesBackAsItWas) {
    const std::string cases[] = {
        "",
        "R",
        "R U' F2 Rw 3D' (0,-4) (6,6) n/a r' l2",  // only words of the table
        "lucky skip",                             // none of them
        "R  U",                                   // two spaces: an empty word between
        " R U ",                                  // outer spaces
        " ",
        "   ",
        "R\tU\nF\r",                              // other blanks belong to the words
        "R++ D-- y2 (7,0) (-6,1) Rw2'",           // near misses of table words
        "(12,-12) abcdefgh (0,0)x",
        "\xC3\xA9\xE2\x82\xAC \xF0\x9F\x99\x82",  // UTF-8
        std::string(1, '\0') + " R",
        std::string(127, 'a'),
        std::string(128, 'b') + " R " + std::string(200, 'c'),
        std::string(20000, 'd'),                  // a length of three bytes
        std::string(300, ' '),
    };
    for (const std::string& text : cases) {
        NotchText stored(text);
        EXPECT_EQ(stored.str(), text);
        EXPECT_EQ(stored.empty(), text.empty());
        std::string out = "x";
        stored.AppendTo(out);
        EXPECT_EQ(out, "x" + text);

        NotchText copy = stored;
        EXPECT_EQ(copy, stored);
        EXPECT_EQ(copy.str(), text);
        NotchText assigned;
        assigned = text;
        EXPECT_EQ(assigned, stored);
        EXPECT_EQ(assigned, text);
        EXPECT_NE(assigned, text + "!");
    }
}

TEST(NotchText, AssignAndClearReplaceTheText) {
    NotchText text("R U");
    text = "a longer text with other words";
    EXPECT_EQ(text, "a longer text with other words");
    NotchText other("F2");
    text = other;
    EXPECT_EQ(text, "F2");
    EXPECT_EQ(other, "F2");
    text = NotchText();
    EXPECT_TRUE(text.empty());
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.StoredSize(), 0u);
    EXPECT_EQ(other, "");
}

// The reason the class exists: a session of a hundred thousand scrambles
// must stay small. Every move the generator writes is one byte, plus the
// count of the bytes in front.
TEST(NotchText, TheProgramsScramblesTakeOneByteAMove) {
    TestRandom random;
    CScramble scramble(random.Function());
    for (unsigned type = 0; type < kPuzzleCount; ++type) {
        for (int round = 0; round < 300; ++round) {
            const std::string text = scramble.Generate(type);
            NotchText stored(text);
            ASSERT_EQ(stored.str(), text);
            const size_t words = Words(text);
            EXPECT_EQ(stored.StoredSize(), words + (words < 128 ? 1 : 2)) << text;
        }
    }
}

}  // namespace
