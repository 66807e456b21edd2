// ScriptLexer: token rules, keyword order, PutBack, value conversions and
// the diagnostic form.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "resources/script_lexer.h"
#include "support/fake_engine.h"

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

// Builds a lexer with no engine over the whole string and records each token's type and text,
// stopping after the end token. The guard caps the loop at 10000 tokens, so a lexer that never
// reports the end fails the comparison instead of hanging the test.
Tokens Scan(const std::string& text) {
    ScriptLexer lexer(nullptr, "test", text.c_str(), text.size());
    Tokens tokens;
    for (int guard = 0; guard < 10000; ++guard) {
        int type = lexer.GetToken();
        // The text is copied into a std::string at once, so each recorded pair keeps its own text
        // after the lexer moves on.
        tokens.emplace_back(type, lexer.TokenText());
        if (type == TOKEN_EOF) break;
    }
    return tokens;
}

// Each case gives the raw text and the whole expected token list, including the closing end entry,
// so an extra, missing or merged token fails the case.
TEST(ScriptLexerTest, TokenRules) {
    struct Case { const char* what; std::string text; Tokens tokens; };
    // Keywords match as prefixes, and the longer one must be tried first: "FontXtra" scans as
    // "FontX" then "tra", never as "Font" then "Xtra". A run that starts with digits stays one
    // token only through its hex letters. "80FF00C0" therefore splits into "80FF", "00C" and a
    // lone number "0", while "80FFAACC" stays whole.
    const Case cases[] = {
        {"a block without blanks scans like the spaced one", "Sprite spr{texture=\"a b.png\"}",
         {{18, "Sprite"}, {3, "spr"}, {8, "{"}, {33, "texture"}, {5, "="}, {3, "a b.png"}, {9, "}"}, {1, ""}}},
        {"FontX comes before Font", "FontX Font FontXtra Fontabc",
         {{20, "FontX"}, {21, "Font"}, {20, "FontX"}, {3, "tra"}, {21, "Font"}, {3, "abc"}, {1, ""}}},
        {"a colour of digits and hex letters is one token", "80FFAACC", {{3, "80FFAACC"}, {1, ""}}},
        {"digits after the hex letters start a new token", "80FF00C0",
         {{3, "80FF"}, {3, "00C"}, {2, "0"}, {1, ""}}},
        {"a colour starting with a letter is a bare word", "FF00FF00", {{3, "FF00FF00"}, {1, ""}}},
        {"numbers take digits, points and minus signs", "-1.5 3.2.1 12-4",
         {{2, "-1.5"}, {2, "3.2.1"}, {2, "12-4"}, {1, ""}}},
        {"a comment runs to the end of its line, also right after a value", "12 ; a comment = {\n34;x\n5",
         {{2, "12"}, {2, "34"}, {2, "5"}, {1, ""}}},
        {"a semicolon inside a bare word is part of it", "abc;def ghi", {{3, "abc;def"}, {3, "ghi"}, {1, ""}}},
        {"punctuation needs no blanks", "a:b,c=d", {{3, "a"}, {6, ":"}, {3, "b"}, {7, ","}, {3, "c"}, {5, "="},
                                                    {3, "d"}, {1, ""}}},
        {"keywords match as prefixes", "truely falsehood spritesheet",
         {{4, "true"}, {3, "ly"}, {4, "false"}, {3, "hood"}, {49, "sprite"}, {3, "sheet"}, {1, ""}}},
        {"an unterminated string ends at the line end", "\"abc\nnext", {{3, "abc"}, {3, "next"}, {1, ""}}},
        {"a string ending the text", "\"abc", {{3, "abc"}, {1, ""}}},
        {"an empty string", "\"\" x", {{3, ""}, {3, "x"}, {1, ""}}},
        {"tabs and carriage returns are blanks", "\tA\r\nB", {{3, "A"}, {3, "B"}, {1, ""}}},
        {"value keywords", "COLORMUL,ALPHABLEND NOLOOP", {{54, "COLORMUL"}, {7, ","}, {56, "ALPHABLEND"},
                                                         {65, "NOLOOP"}, {1, ""}}},
        {"bytes above 127 form bare words", "\xC3\xA9t\xC3\xA9 \xFF", {{3, "\xC3\xA9t\xC3\xA9"}, {3, "\xFF"}, {1, ""}}},
        {"only blanks and comments", "  ;x\n ; y", {{1, ""}}},
    };
    // Streaming c.what labels a failure with the rule that broke.
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.what;
}

// Every keyword scanned alone must give exactly its own type and unchanged text, followed by the
// end token. The type numbers are not contiguous, with gaps after 24 and after 51.
TEST(ScriptLexerTest, TheKeywordTableAndItsTypes) {
    struct Case { const char* text; int type; };
    const Case cases[] = {
        {"Include", 11}, {"Resource", 12}, {"Texture", 13}, {"Sound", 14}, {"Music", 15}, {"Stream", 16},
        {"Target", 17}, {"Sprite", 18}, {"Animation", 19}, {"FontX", 20}, {"Font", 21}, {"Particle", 22},
        {"Distortion", 23}, {"StringTable", 24}, {"filename", 27}, {"resgroup", 28}, {"mipmap", 29},
        {"amplify", 30}, {"size", 31}, {"zbuffer", 32}, {"texture", 33}, {"rect", 34}, {"hotspot", 35},
        {"position", 36}, {"blendmode", 37}, {"color", 38}, {"zorder", 39}, {"flip", 40}, {"scale", 41},
        {"proportion", 42}, {"rotation", 43}, {"frames", 44}, {"fps", 45}, {"mode", 46}, {"tracking", 47},
        {"spacing", 48}, {"sprite", 49}, {"mesh", 50}, {"wrapping", 51}, {"COLORMUL", 54}, {"COLORADD", 55},
        {"ALPHABLEND", 56}, {"ALPHAADD", 57}, {"ZWRITE", 58}, {"NOZWRITE", 59}, {"FORWARD", 60},
        {"REVERSE", 61}, {"PINGPONG", 62}, {"NOPINGPONG", 63}, {"LOOP", 64}, {"NOLOOP", 65}, {"CIRCLE", 66},
        {"RECT", 67}, {"ALPHA", 68},
    };
    for (const Case& c : cases) {
        Tokens t = Scan(c.text);
        // ASSERT returns from the whole test at the first keyword that splits or merges, which
        // also keeps the t[0] access below in range.
        ASSERT_EQ(t.size(), 2u) << c.text;
        EXPECT_EQ(t[0], std::make_pair(c.type, std::string(c.text))) << c.text;
    }
    // "ALPHABLEND" and "ALPHAADD" are found before their prefix "ALPHA".
    EXPECT_EQ(Scan("ALPHAX")[0].first, TOKEN_VAL_ALPHA);
}

// Runs longer than the token buffer are cut at 1023 characters, and the rest comes back as the
// next token of the same kind. 2000 'x' gives 1023 + 977 plus the end token, so three entries;
// 1500 digits give 1023 + 477.
TEST(ScriptLexerTest, LongRunsAreCutAndContinue) {
    const std::string word(2000, 'x');
    Tokens t = Scan(word);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].second, std::string(1023, 'x'));
    EXPECT_EQ(t[1].second, std::string(977, 'x'));

    const std::string digits(1500, '7');
    t = Scan(digits);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], std::make_pair(2, std::string(1023, '7')));
    EXPECT_EQ(t[1], std::make_pair(2, std::string(477, '7')));

    // A quoted string of 1100 characters is cut the same way. Only the first piece and the final
    // end token are checked, so ASSERT_GE leaves open how the remaining 77 characters and the
    // closing quote are scanned.
    t = Scan("\"" + std::string(1100, 'q') + "\" z");
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0].second, std::string(1023, 'q'));
    EXPECT_EQ(t.back().first, TOKEN_EOF);
}

// The length given to the constructor bounds the text, and a zero byte inside that length ends it
// early. "ab\0cd" yields "ab" and then the end token, and every later call keeps returning the end
// token.
TEST(ScriptLexerTest, TextEndsAtItsLengthOrAnEmbeddedZero) {
    const char text[] = {'a', 'b', 0, 'c', 'd'};
    ScriptLexer lexer(nullptr, "t", text, sizeof(text));
    EXPECT_EQ(lexer.GetToken(), TOKEN_STRING);
    EXPECT_STREQ(lexer.TokenText(), "ab");
    EXPECT_EQ(lexer.GetToken(), TOKEN_EOF);
    EXPECT_EQ(lexer.GetToken(), TOKEN_EOF);  // and stays there

    std::string longer = "word and more";
    // With length 4 the lexer must not read past "word", even though the buffer goes on.
    ScriptLexer cut(nullptr, "t", longer.c_str(), 4);  // only "word" belongs to the text
    cut.GetToken();
    EXPECT_STREQ(cut.TokenText(), "word");
    EXPECT_EQ(cut.GetToken(), TOKEN_EOF);
}

TEST(ScriptLexerTest, LinesCountLineFeeds) {
    std::string text = "a\n\nb ; c\nd \"e\nf";
    ScriptLexer lexer(nullptr, "t", text.c_str(), text.size());
    std::vector<int> lines;
    while (lexer.GetToken() != TOKEN_EOF) lines.push_back(lexer.Line());
    // a, b, d, "e (its closing line feed is counted), f
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 5, 5}));
}

// Five rounds cover the four tokens plus the end token, so putting back the end token is checked
// too. Each round re-reads the same type and text, and the current type is still the end token
// afterwards.
TEST(ScriptLexerTest, PutBackScansTheSameTokenAgain) {
    std::string text = "Sprite \"quoted name\" 12 }";
    ScriptLexer lexer(nullptr, "t", text.c_str(), text.size());
    for (int i = 0; i < 5; ++i) {
        int type = lexer.GetToken();
        std::string first = lexer.TokenText();
        lexer.PutBack();
        EXPECT_EQ(lexer.GetToken(), type);
        EXPECT_EQ(first, lexer.TokenText());
    }
    EXPECT_EQ(lexer.TokenType(), TOKEN_EOF);
}

// ToInt stops at the first non-digit ("12abc" gives 12, "1.9" gives 1). Text with no number and
// empty text give 0. Values out of range clamp to INT_MAX or INT_MIN instead of wrapping.
TEST(ScriptLexerTest, ValueConversions) {
    struct IntCase { const char* text; int value; };
    const IntCase ints[] = {{"12", 12}, {"-3", -3}, {"12abc", 12}, {"abc", 0}, {"", 0},
                            {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN}, {"1.9", 1}};
    for (const IntCase& c : ints) EXPECT_EQ(ScriptLexer::ToInt(c.text), c.value) << c.text;

    // ToFloat reads the longest valid prefix ("3.2.1" gives 3.2, "7-1" gives 7). An underflow such
    // as "1e-60" gives 0.
    struct FloatCase { const char* text; float value; };
    const FloatCase floats[] = {{"1.5", 1.5f}, {"-.25", -0.25f}, {"3.2.1", 3.2f}, {"abc", 0.0f}, {"", 0.0f},
                                {"7-1", 7.0f}, {"1e-60", 0.0f}};
    for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(ScriptLexer::ToFloat(c.text), c.value) << c.text;
    // An overflow clamps to plus or minus FLT_MAX, compared exactly rather than with a float
    // tolerance.
    EXPECT_EQ(ScriptLexer::ToFloat(std::string(400, '9').c_str()), FLT_MAX);
    EXPECT_EQ(ScriptLexer::ToFloat(("-" + std::string(400, '9')).c_str()), -FLT_MAX);

    // Every tested spelling beginning with t or T is true, including the single "t". "1", "yes"
    // and the empty string are false.
    struct BoolCase { const char* text; bool value; };
    const BoolCase bools[] = {{"true", true}, {"True", true}, {"t", true}, {"TRUE", true},
                              {"false", false}, {"1", false}, {"", false}, {"yes", false}};
    for (const BoolCase& c : bools) EXPECT_EQ(ScriptLexer::ToBool(c.text), c.value) << c.text;

    // ToColor shifts in four bits per character. Digits and a–f/A–F read as usual and any other
    // letter reads as 15, so "0x10" becomes 0, 15, 1, 0, which is 0x0F10. Only the last eight
    // digits survive, because higher ones shift out. A character below '0' gives a negative digit
    // whose sign fills the upper bits, so ' ' is 32 − 48 = −16, which is 0xFFFFFFF0.
    struct ColorCase { const char* text; uint32_t value; };
    const ColorCase colors[] = {
        {"FFFFFFFF", 0xFFFFFFFFu}, {"80ff00C0", 0x80FF00C0u}, {"0", 0u},     {"1A", 0x1Au},
        {"0x10", 0x0F10u},                // no prefix: 'x' reads as 15
        {"GZ", 0xFFu},                    // other letters give 15
        {"123456789", 0x23456789u},       // only the last eight digits remain
        {" ", 0xFFFFFFF0u},               // below '0': every higher bit set
        {"\xC3", 0xFFFFFF93u},            // a byte above 127 is negative too: -61 - 48
    };
    for (const ColorCase& c : colors) EXPECT_EQ(ScriptLexer::ToColor(c.text), c.value) << c.text;
}

// Diagnostics read "name, line N: " followed by the prefix, the quoted current token text and the
// suffix. The three-argument form quotes its middle argument instead of the token. At the end of
// the text the token shows as '<EOF>', and the line stays 2 because no line feed follows "two".
TEST(ScriptLexerTest, DiagnosticForm) {
    FakeEngine engine;
    engine.Install();
    std::string text = "one\ntwo";
    ScriptLexer lexer(&engine, "res/x", text.c_str(), text.size());
    lexer.GetToken();
    lexer.GetToken();
    lexer.PostError("First ", " last.");
    lexer.GetToken();
    lexer.PostError("At end ", ".");
    lexer.PostError("Script ", "res/y", " not found.");
    EXPECT_EQ(engine.log, (std::vector<std::string>{"res/x, line 2: First 'two' last.",
                                                    "res/x, line 2: At end '<EOF>'.",
                                                    "res/x, line 2: Script 'res/y' not found."}));
}

}  // namespace
