// qvxFontX with real DejaVu faces served by the fake engine: the growing
// character set, the atlas, measuring, drawing and boxes.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/texture_list.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "support/fontx_test_support.h"

namespace {

class FontXTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        ServeFonts(engine);
    }
    int LogCount(const std::string& line) const {
        return static_cast<int>(std::count(engine.log.begin(), engine.log.end(), line));
    }
    // Left edges of the drawn glyph quads, in drawing order.
    std::vector<float> DrawnLefts() const {
        std::vector<float> xs;
        for (const Quad& q : engine.quads) xs.push_back(q.v[0].x);
        return xs;
    }

    FakeEngine engine;
};

TEST_F(FontXTest, FirstDrawBuildsTheAtlasOnceAndDrawsEveryCharacter) {
    qvxFontX font("fonts/sans.ttf", 24);
    EXPECT_EQ(font.GetAtlasBuilds(), 0);
    EXPECT_EQ(font.GetTexture(), nullptr);

    font.RenderText(10, 20, ALIGN_LEFT, "12:34.56");
    EXPECT_EQ(font.GetAtlasBuilds(), 1);
    EXPECT_EQ(font.GetCharSet(), u"12:34.56");  // distinct characters in order of first use
    EXPECT_EQ(engine.quads.size(), 8u);          // including the '1' that triggered the build
    EXPECT_EQ(LogCount("Texture ID 1 (512x512) with 7 / 7 symbols from fonts/sans.ttf has been created."), 0);
    EXPECT_EQ(LogCount("Texture ID 1 (512x512) with 8 / 8 symbols from fonts/sans.ttf has been created."), 1);
    // The renderer was asked to flush before the atlas changed.
    ASSERT_EQ(engine.lines.size(), 1u);
    EXPECT_EQ(engine.lines[0].x1, -1.0f);
    EXPECT_EQ(engine.lines[0].color, 0u);

    engine.ClearDrawn();
    font.RenderText(10, 20, ALIGN_LEFT, "12:34.56");
    font.RenderText(10, 20, ALIGN_LEFT, u"65.43:21");
    EXPECT_EQ(font.GetAtlasBuilds(), 1);
    EXPECT_EQ(engine.quads.size(), 16u);
    EXPECT_TRUE(engine.lines.empty());
    for (const Quad& q : engine.quads) EXPECT_EQ(q.tex, font.GetTexture());
}

TEST_F(FontXTest, AtlasHoldsWhiteGlyphsWithCoverageAsAlphaOneRowBelowTheirPlace) {
    const char16_t set[] = u"AgjW@1";
    qvxFontX font("fonts/sans.ttf", 32, set);
    qvxTexture* atlas = font.GetTexture();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->width, 512);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(atlas->pixels);

    // The reference: the same glyphs rasterised here directly.
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, kSansPath, 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 32), 0);

    std::set<std::pair<int, int>> covered;  // atlas pixels that belong to some glyph
    struct Box { int x1, y1, x2, y2; };
    std::vector<Box> boxes;
    for (const char16_t* p = set; *p; ++p) {
        ASSERT_EQ(FT_Load_Char(face, *p, FT_LOAD_RENDER), 0);
        const FT_Bitmap& bm = face->glyph->bitmap;
        qvxSprite* sprite = font.GetSprite(*p);
        ASSERT_NE(sprite, nullptr);
        float sx, sy, sw, sh;
        sprite->GetTextureRect(&sx, &sy, &sw, &sh);
        EXPECT_EQ(sw, static_cast<float>(bm.width));
        EXPECT_EQ(sh, static_cast<float>(bm.rows + 1));
        int ax = static_cast<int>(sx), ay = static_cast<int>(sy);
        boxes.push_back({ax, ay, ax + static_cast<int>(bm.width), ay + static_cast<int>(bm.rows) + 1});
        for (unsigned r = 0; r < bm.rows; ++r) {
            for (unsigned c = 0; c < bm.width; ++c) {
                uint32_t px = pixels[(ay + 1 + r) * 512 + ax + c];
                uint8_t coverage = bm.buffer[r * bm.pitch + c];
                ASSERT_EQ(px, (static_cast<uint32_t>(coverage) << 24) | 0xFFFFFFu)
                    << "glyph " << static_cast<int>(*p) << " at " << c << "," << r;
                covered.insert({ax + static_cast<int>(c), ay + 1 + static_cast<int>(r)});
            }
        }
        for (unsigned c = 0; c < bm.width; ++c) EXPECT_EQ(pixels[ay * 512 + ax + c], 0u) << "top row is empty";
    }
    // Everything else is transparent black, and glyphs keep a pixel apart.
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (!covered.count({x, y})) {
                ASSERT_EQ(pixels[y * 512 + x], 0u) << x << "," << y;
            }
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].x1, 1);
        EXPECT_GE(boxes[i].y1, 1);
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            bool apart = boxes[i].x2 < boxes[j].x1 || boxes[j].x2 < boxes[i].x1 || boxes[i].y2 < boxes[j].y1 ||
                         boxes[j].y2 < boxes[i].y1;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

TEST_F(FontXTest, AtlasGrowsFrom512To1024) {
    std::u16string letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c) letters += c;
    for (char16_t c = u'a'; c <= u'z'; ++c) letters += c;
    for (char16_t c = u'0'; c <= u'9'; ++c) letters += c;
    struct Case { int size, width, height; };
    const Case cases[] = {{48, 512, 512}, {96, 1024, 512}, {128, 1024, 1024}};
    for (const Case& c : cases) {
        qvxFontX font("fonts/sans.ttf", c.size, letters.c_str());
        qvxTexture* atlas = font.GetTexture();
        ASSERT_NE(atlas, nullptr) << c.size;
        EXPECT_EQ(atlas->width, c.width) << c.size;
        EXPECT_EQ(atlas->height, c.height) << c.size;
        // A rebuild that needs no other size keeps the texture.
        font.AddChars(u".");
        EXPECT_EQ(font.GetTexture(), atlas) << c.size;
        EXPECT_EQ(font.GetAtlasBuilds(), 2) << c.size;
    }
}

TEST_F(FontXTest, SetTooLargeForTheAtlasLogsAndDrawsNothing) {
    qvxFontX font("fonts/sans.ttf", 40);
    font.RenderText(0, 0, ALIGN_LEFT, "ok");
    ASSERT_EQ(engine.quads.size(), 2u);

    std::u16string many;
    for (char16_t c = 0x400; c < 0x400 + 3000; ++c) many += c;
    EXPECT_TRUE(font.AddChars(many.c_str()));
    EXPECT_EQ(LogCount("(EE) texture to big"), 1);
    engine.ClearDrawn();
    font.RenderText(0, 0, ALIGN_LEFT, "ok");
    EXPECT_TRUE(engine.quads.empty());
    EXPECT_EQ(font.GetSprite(u'o'), nullptr);
    // The advances are still known, so layout keeps its sizes.
    EXPECT_GT(font.GetTextWidth("ok", false), 0.0f);
}

TEST_F(FontXTest, TextWidthOfFirstOrWidestLine) {
    qvxFontX font("fonts/mono.ttf", 20);
    const float a = font.GetTextWidth(u"a", false);
    ASSERT_GT(a, 0.0f);
    struct Case { const char16_t* text; bool multi; float chars; };
    const Case cases[] = {
        {u"ab\nabcd", false, 2},
        {u"ab\nabcd", true, 4},
        {u"abcde\nab", true, 5},
        {u"ab\n\r\n\nabc", true, 3},  // runs of line breaks between lines are skipped
        {u"", true, 0},
        {u"\nabc", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(font.GetTextWidth(c.text, c.multi), c.chars * a) << static_cast<int>(c.text[0]);
    }
    // Tracking is added per character; scale and proportion multiply.
    font.SetTracking(2);
    font.SetScale(2);
    font.SetProportion(0.5f);
    EXPECT_FLOAT_EQ(font.GetTextWidth(u"abc", false), 3 * (a + 2));
    font.SetProportion(1.5f);
    EXPECT_FLOAT_EQ(font.GetTextWidth("abc", false), 3 * (a + 2) * 3.0f);
}

// A character met while measuring adds the rest of the whole text to the set,
// not only the rest of its line: a new three-line text, measured or drawn
// centred (which measures each line first), builds the atlas once.
TEST_F(FontXTest, ANewMultiLineTextBuildsTheAtlasOnce) {
    struct Case {
        const char* what;
        void (*use)(qvxFontX& font, const char16_t* text);
    };
    const Case cases[] = {
        {"widest line", [](qvxFontX& font, const char16_t* text) { font.GetTextWidth(text, true); }},
        {"centred lines", [](qvxFontX& font, const char16_t* text) { font.RenderText(400, 0, ALIGN_CENTER, text); }},
    };
    for (const Case& c : cases) {
        qvxFontX font("fonts/sans.ttf", 20);
        c.use(font, u"ab\ncd\nef");
        EXPECT_EQ(font.GetAtlasBuilds(), 1) << c.what;
        EXPECT_EQ(font.GetCharSet(), u"ab\ncdef") << c.what;
    }
}

TEST_F(FontXTest, AlignmentMovesThePenPerLine) {
    qvxFontX font("fonts/mono.ttf", 20);
    font.SetTracking(1);  // 13-pixel advances make odd widths
    const float adv = font.GetTextWidth(u"a", false);
    ASSERT_FLOAT_EQ(adv, 13.0f);

    font.RenderText(100, 0, ALIGN_LEFT, u"aaa\na");
    std::vector<float> left = DrawnLefts();
    engine.ClearDrawn();
    font.RenderText(100, 0, ALIGN_RIGHT, u"aaa\na");
    std::vector<float> right = DrawnLefts();
    engine.ClearDrawn();
    font.RenderText(100, 0, ALIGN_CENTER, u"aaa\na");
    std::vector<float> centre = DrawnLefts();
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(right.size(), 4u);
    ASSERT_EQ(centre.size(), 4u);
    EXPECT_FLOAT_EQ(left[0] - right[0], 39);   // first line 3 x 13
    EXPECT_FLOAT_EQ(left[3] - right[3], 13);   // second line on its own width
    EXPECT_FLOAT_EQ(left[0] - centre[0], 19);  // 39 / 2 truncated
    EXPECT_FLOAT_EQ(left[3] - centre[3], 6);   // 13 / 2 truncated
    EXPECT_FLOAT_EQ(left[3], left[0]);         // a line feed returns the pen to x

    // Both horizontal bits (3) name no alignment: as left, like the bitmap font.
    engine.ClearDrawn();
    font.RenderText(100, 0, ALIGN_RIGHT | ALIGN_CENTER, u"aaa\na");
    EXPECT_EQ(DrawnLefts(), left);
}

TEST_F(FontXTest, LinesAdvanceByTheTruncatedLineHeight) {
    qvxFontX font("fonts/mono.ttf", 20);
    font.SetSpacing(1.33f);  // 26.6 pixels: 26 per line
    font.RenderText(0, 0, ALIGN_LEFT, u"a\na\r\na");
    ASSERT_EQ(engine.quads.size(), 4u);  // the carriage return is an ordinary character
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].y - engine.quads[0].v[0].y, 26);
    EXPECT_FLOAT_EQ(engine.quads[3].v[0].y - engine.quads[1].v[0].y, 26);
}

// Box layout with a 12-pixel monospaced font, 20-pixel lines.
TEST_F(FontXTest, BoxWrapsAndAligns) {
    struct Case {
        const char* what;
        const char16_t* text;
        bool wrap;
        float width;
        int align;
        int lines;
        std::vector<int> lineOfGlyph;  // line index of each drawn glyph
    };
    const Case cases[] = {
        {"words wrap at spaces", u"aaa bbb ccc", true, 66, ALIGN_LEFT, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {"two words fit one line, their space drawn", u"aa bb cc", true, 66, ALIGN_LEFT, 2, {0, 0, 0, 0, 0, 1, 1}},
        {"a word longer than the box gets its own line", u"bbbbbbbb c", true, 66, ALIGN_LEFT, 2,
         {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"after a word the long one starts a line", u"a bbbbbbbb c", true, 66, ALIGN_LEFT, 3,
         {0, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
        {"wrap off breaks anywhere", u"abcdefgh", false, 66, ALIGN_LEFT, 2, {0, 0, 0, 0, 0, 1, 1, 1}},
        {"line feeds count", u"a\n\nb", true, 66, ALIGN_LEFT, 3, {0, 2}},
        {"spaces at a line start are dropped", u"aaaa   bb", true, 66, ALIGN_LEFT, 2, {0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        qvxFontX font("fonts/mono.ttf", 20);
        font.SetWordWrap(c.wrap);
        EXPECT_FLOAT_EQ(font.GetBoxHeight(0, 0, c.width, c.align, c.text), c.lines * 20.0f) << c.what;
        engine.ClearDrawn();
        font.RenderBox(0, 0, c.width, 400, c.align, c.text);
        ASSERT_EQ(engine.quads.size(), c.lineOfGlyph.size()) << c.what;
        // Every glyph's top lies on its line: glyphs on one line share a baseline.
        font.RenderText(0, 0, ALIGN_LEFT, u"a");
        float firstBaseline = engine.quads.back().v[0].y + font.GetSprite(u'a')->GetHeight();
        for (size_t i = 0; i < c.lineOfGlyph.size(); ++i) {
            const Quad& q = engine.quads[i];
            float bottom = q.v[3].y;
            float expectedLine = (bottom - firstBaseline) / 20.0f;
            // Descender-free glyphs end at the baseline (plus the atlas's empty row).
            EXPECT_NEAR(expectedLine, c.lineOfGlyph[i], 0.3) << c.what << " glyph " << i;
        }
    }
}

TEST_F(FontXTest, BoxEndIsWhereTheNextCharacterWouldGo) {
    qvxFontX font("fonts/mono.ttf", 20);
    const float a = font.GetTextWidth(u"a", false);  // every character's advance
    ASSERT_GT(a, 0.0f);
    struct Case {
        const char16_t* text;
        float x, y;
    };
    const Case cases[] = {
        {u"", 0, 0},
        {u"aa", 2 * a, 0},
        {u"aa ", 3 * a, 0},                 // a trailing space is where the pen stands
        {u"aaa bbb", 3 * a, 20},            // the second word wrapped to the next line
        {u"bbbbbbbb", 8 * a, 0},            // too wide for the box, still on its line
        {u"bbbbbbbb c", a, 20},
        {u"a\U0001F642", a + font.GetTextWidth(u"\u65E5", false), 0},  // a pair is one character
    };
    for (const Case& c : cases) {
        float x = -1, y = -1;
        font.GetBoxEnd(66, c.text, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << std::u16string(c.text).size();
        EXPECT_FLOAT_EQ(y, c.y) << std::u16string(c.text).size();
    }
    // What RenderBox draws agrees: the next glyph of a longer text starts there.
    engine.ClearDrawn();
    font.RenderBox(0, 0, 66, 400, ALIGN_LEFT | ALIGN_TOP, u"aaa bbbb");
    float x = 0, y = 0;
    font.GetBoxEnd(66, u"aaa bbb", &x, &y);
    const Quad& lastB = engine.quads.back();
    EXPECT_GE(lastB.v[0].x, x);
    EXPECT_LT(lastB.v[0].x, x + a);
    EXPECT_GT(lastB.v[0].y, y);
    EXPECT_LT(lastB.v[0].y, y + 20);
}

TEST_F(FontXTest, CharactersTheFaceLacksAreDrawnAsItsBox) {
    qvxFontX font("fonts/sans.ttf", 20);
    // CJK, and an emoji beyond U+FFFF (a surrogate pair): DejaVu has neither.
    const float box = font.GetTextWidth(u"\u65E5", false);
    EXPECT_GT(box, 0.0f);
    EXPECT_FLOAT_EQ(font.GetTextWidth(u"\U0001F642", false), box) << "a pair is one box, not two";
    EXPECT_FLOAT_EQ(font.GetTextWidth(u"a\U0001F642\u65E5b", false),
                    font.GetTextWidth(u"ab", false) + 2 * box);
    engine.ClearDrawn();
    font.RenderText(0, 0, ALIGN_LEFT, u"a\U0001F642\u65E5b");
    ASSERT_EQ(engine.quads.size(), 4u);
    // Both boxes are the same visible glyph, the face's own for a missing character.
    const Quad& emoji = engine.quads[1];
    const Quad& cjk = engine.quads[2];
    EXPECT_GT(emoji.v[2].x - emoji.v[0].x, 2.0f);
    EXPECT_GT(emoji.v[2].y - emoji.v[0].y, 8.0f);
    EXPECT_FLOAT_EQ(emoji.v[2].x - emoji.v[0].x, cjk.v[2].x - cjk.v[0].x);
    EXPECT_FLOAT_EQ(emoji.v[2].y - emoji.v[0].y, cjk.v[2].y - cjk.v[0].y);
}

TEST_F(FontXTest, BoxPlacesTextHorizontallyAndVertically) {
    qvxFontX font("fonts/mono.ttf", 20);
    font.RenderText(0, 0, ALIGN_LEFT, u"a");
    const Quad reference = engine.quads.back();  // "a" drawn at (0, 0)
    struct Case { int align; float dx, dy; };
    // Box at (100, 50), 61 x 101, two lines of "aa": free height 61.
    const Case cases[] = {
        {ALIGN_LEFT | ALIGN_TOP, 100, 50},
        {ALIGN_RIGHT | ALIGN_TOP, 100 + 61 - 24, 50},
        {ALIGN_CENTER | ALIGN_TOP, 100 + 30 - 12, 50},
        {ALIGN_LEFT | ALIGN_BOTTOM, 100, 50 + 61},
        {ALIGN_LEFT | ALIGN_MIDDLE, 100, 50 + 30},
    };
    for (const Case& c : cases) {
        engine.ClearDrawn();
        font.RenderBox(100, 50, 61, 101, c.align, u"aa\naa");
        ASSERT_EQ(engine.quads.size(), 4u);
        EXPECT_FLOAT_EQ(engine.quads[0].v[0].x - reference.v[0].x, c.dx) << c.align;
        EXPECT_FLOAT_EQ(engine.quads[0].v[0].y - reference.v[0].y, c.dy) << c.align;
    }
}

TEST_F(FontXTest, SettersReachExistingAndLaterGlyphs) {
    qvxFontX font("fonts/sans.ttf", 16, u"ab");
    font.SetColor(0x80102030);
    font.SetZ(0.25f);
    font.SetBlendMode(BLEND_COLORADD);
    font.RenderText(0, 0, ALIGN_LEFT, u"abc");  // 'c' is new: built with the current values
    ASSERT_EQ(engine.quads.size(), 3u);
    for (const Quad& q : engine.quads) {
        EXPECT_EQ(q.blend, BLEND_COLORADD);
        for (const Vertex& v : q.v) {
            EXPECT_EQ(v.col, 0x80302010u);
            EXPECT_FLOAT_EQ(v.z, 0.25f);
        }
    }
}

TEST_F(FontXTest, GlyphsAreScaledRotatedAndPlacedAtTheirBearings) {
    qvxFontX font("fonts/mono.ttf", 20);
    font.RenderText(50, 40, ALIGN_LEFT, u"ab");
    const Quad plainB = engine.quads[1];
    engine.ClearDrawn();
    font.SetScale(2);
    font.SetProportion(1.5f);
    font.RenderText(50, 40, ALIGN_LEFT, u"ab");
    const Quad bigB = engine.quads[1];
    float plainW = plainB.v[1].x - plainB.v[0].x;
    EXPECT_FLOAT_EQ(bigB.v[1].x - bigB.v[0].x, plainW * 3);  // horizontal scale x proportion
    EXPECT_FLOAT_EQ(bigB.v[3].y - bigB.v[0].y, (plainB.v[3].y - plainB.v[0].y) * 2);

    engine.ClearDrawn();
    font.SetScale(1);
    font.SetProportion(1);
    font.SetRotation(0.5f);
    font.RenderText(50, 40, ALIGN_LEFT, u"b");
    const Quad turned = engine.quads[0];
    // Rotation is about the glyph's own top-left corner, which stays put.
    EXPECT_FLOAT_EQ(turned.v[0].x, plainB.v[0].x - 12);
    EXPECT_FLOAT_EQ(turned.v[0].y, plainB.v[0].y);
    EXPECT_GT(turned.v[1].y, turned.v[0].y);
}

TEST_F(FontXTest, Utf8AndUtf16EntryPointsAgree) {
    qvxFontX font("fonts/sans.ttf", 20);
    EXPECT_FLOAT_EQ(font.GetTextWidth("Grüße €", false), font.GetTextWidth(u"Grüße €", false));
    EXPECT_FLOAT_EQ(font.GetBoxHeight(0, 0, 30, 0, "Grüße Grüße"), font.GetBoxHeight(0, 0, 30, 0, u"Grüße Grüße"));
    // A character beyond U+FFFF is two units and two characters.
    size_t before = font.GetCharSet().size();
    font.GetTextWidth("\xF0\x9F\x98\x80", false);
    EXPECT_EQ(font.GetCharSet().size(), before + 2);
    // Invalid UTF-8 becomes U+FFFD and never stops the text.
    font.RenderText(0, 0, ALIGN_LEFT, "a\xC3(b\xFF");
    EXPECT_NE(font.GetCharSet().find(u'\xFFFD'), std::u16string::npos);
    EXPECT_NE(font.GetCharSet().find(u'b'), std::u16string::npos);
}

TEST_F(FontXTest, FormattedFormsMatchThePlainOnes) {
    qvxFontX font("fonts/mono.ttf", 20);
    font.RenderText(5, 5, ALIGN_LEFT, "07:x 1.50");
    std::vector<float> plain = DrawnLefts();
    engine.ClearDrawn();
    font.RenderTextF(5, 5, ALIGN_LEFT, "%02d:%s %.2f", 7, "x", 1.5);
    EXPECT_EQ(DrawnLefts(), plain);
    engine.ClearDrawn();
    font.RenderTextF(5, 5, ALIGN_LEFT, u"%02d:%s %.2f", 7, "x", 1.5);
    EXPECT_EQ(DrawnLefts(), plain);

    // Longer than the first buffer: the buffer grows and nothing is cut.
    std::string longText(3000, 'w');
    engine.ClearDrawn();
    font.RenderTextF(0, 0, ALIGN_LEFT, "%s!", longText.c_str());
    EXPECT_EQ(engine.quads.size(), 3001u);
    engine.ClearDrawn();
    font.RenderBoxF(0, 0, 1e6f, 100, ALIGN_LEFT, u"%s", longText.c_str());
    EXPECT_EQ(engine.quads.size(), 3000u);
}

TEST_F(FontXTest, FailuresLogAndLeaveAUsableFont) {
    struct Case { const char* what; const char* file; int size; const char* logLine; };
    engine.files["fonts/garbage.ttf"] = std::string(5000, '\x7F');
    const Case cases[] = {
        {"missing file", "fonts/none.ttf", 20, nullptr},
        {"not a font", "fonts/garbage.ttf", 20, "(EE) Error creating face"},
        {"size 0", "fonts/sans.ttf", 0, "(EE) Error set font size"},
        {"negative size", "fonts/sans.ttf", -5, "(EE) Error set font size"},
        {"size beyond any atlas", "fonts/sans.ttf", 100000, "(EE) Error set font size"},
    };
    for (const Case& c : cases) {
        engine.log.clear();
        engine.ClearDrawn();
        qvxFontX font(c.file, c.size);
        font.RenderText(0, 0, ALIGN_LEFT, "abc");
        font.RenderBox(0, 0, 10, 10, ALIGN_CENTER | ALIGN_MIDDLE, "abc abc");
        font.RenderTextF(0, 0, ALIGN_LEFT, "%d", 42);
        EXPECT_EQ(font.GetTextWidth("abc", false), 0.0f) << c.what;
        EXPECT_TRUE(engine.quads.empty()) << c.what;
        if (c.logLine) {
            EXPECT_EQ(LogCount(c.logLine), 3) << c.what;  // one per build: "abc", " ", "42"
        } else {
            EXPECT_TRUE(engine.log.empty()) << c.what;
        }
        // A failed build is not repeated for characters already in the set.
        int builds = font.GetAtlasBuilds();
        font.RenderText(0, 0, ALIGN_LEFT, "cab");
        EXPECT_EQ(font.GetAtlasBuilds(), builds) << c.what;
    }
}

TEST_F(FontXTest, FontsShareFreeTypeAndBuffersWhileAnyLives) {
    auto first = std::make_unique<qvxFontX>("fonts/sans.ttf", 20);
    auto second = std::make_unique<qvxFontX>("fonts/mono.ttf", 20);
    first->RenderTextF(0, 0, ALIGN_LEFT, "%s", "one");
    first.reset();
    second->RenderTextF(0, 0, ALIGN_LEFT, "%s", "two");
    EXPECT_EQ(engine.quads.size(), 6u);
    second.reset();
    // After the last font the library starts again for the next one.
    qvxFontX third("fonts/sans.ttf", 20);
    third.RenderText(0, 0, ALIGN_LEFT, "3");
    EXPECT_EQ(engine.quads.size(), 7u);
    EXPECT_EQ(std::count_if(engine.log.begin(), engine.log.end(),
                            [](const std::string& l) { return l.rfind("(EE)", 0) == 0; }),
              0);
}

TEST_F(FontXTest, DestructionGivesBackTheAtlasAndTheEngine) {
    int references = Engine_ReferenceCount();
    {
        qvxFontX font("fonts/sans.ttf", 20, u"abc");
        EXPECT_EQ(engine.liveTextures().size(), 1u);
    }
    EXPECT_TRUE(engine.liveTextures().empty());
    EXPECT_EQ(Engine_ReferenceCount(), references);
}

}  // namespace
