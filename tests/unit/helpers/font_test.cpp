/*
 * Tests the bitmap font qvxFont against a fake engine that serves description files and texture
 * sizes and records drawn quads, log lines and live textures. A description is a bracketed header
 * followed by Bitmap lines and Char lines. A Bitmap line names an image beside the description. A
 * Char line gives a code and six numbers: x, y, w, h, pre and post. Tests load such text, then
 * check the parsed glyphs, the measured widths and the quads that RenderText and RenderBoxF
 * submit. Between renders a test clears the recorded quads, so QuadLefts and LineTops see one
 * render only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "engine/core/texture_list.h"
#include "helpers/qvxFont.h"
#include "helpers/qvxSprite.h"
#include "support/fake_engine.h"

namespace {

// Glyph metrics (x, y, w, h, pre, post): 'A' advances 1 + 10 + 2 = 13,
// 'B' 0 + 8 + 1 = 9, ' ' 5, '?' 1 + 9 + 1 = 11. Height 16.
const char kDescription[] =
    "[QVXFONT]\n"
    "Bitmap = glyphs.png\n"
    "Char = \"A\", 0, 0, 10, 16, 1, 2\n"
    "Char = \"B\",10,0,8,12,0,1\n"
    "Char = \" \", 20, 0, 5, 16, 0, 0\n"
    "Char = 3F, 30, 0, 9, 16, 1, 1\n"
    "Char = 100, 0, 0, 50, 50, 0, 0\n";

// Puts a carriage return before each line feed, so "A\nB\n" becomes "A\r\nB\r\n"; text without
// line feeds comes back unchanged.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before any font in a test is built, so every file and texture request the font
        // makes goes to this fake.
        engine.Install();
        // Texture coordinates divide by this 256 x 128 size: the 'A' glyph's right edge lands at
        // tx 10 / 256.
        engine.textureSizes["fonts/glyphs.png"] = {256, 128};
        // Tests that construct qvxFont by name read kDescription from here.
        engine.files["fonts/main.fnt"] = kDescription;
    }

    // The text is stored before the font is constructed, so the constructor reads it. Reusing a
    // name overwrites the earlier text, which the looping tests rely on. The default name sits in
    // fonts/, so "glyphs.png" resolves to the image SetUp registers.
    std::unique_ptr<qvxFont> LoadFont(const std::string& text, const char* name = "fonts/test.fnt") {
        engine.files[name] = text;
        return std::make_unique<qvxFont>(name);
    }

    // Left x of every drawn glyph quad, in drawing order.
    std::vector<float> QuadLefts() const {
        std::vector<float> lefts;
        // v[0] is the top-left corner: for 'A' drawn at (100, 50), v[0] is (101, 50) and v[2] is
        // (111, 66).
        for (const Quad& q : engine.quads) lefts.push_back(q.v[0].x);
        return lefts;
    }

    // Distinct top y of the drawn quads, as the text's line positions.
    std::vector<float> LineTops() const {
        // The set drops duplicates and sorts ascending, giving one entry per line that has glyphs.
        // A line that draws nothing leaves no entry, so "A\n\nA" yields two tops, not three.
        std::set<float> tops;
        for (const Quad& q : engine.quads) tops.insert(q.v[0].y);
        return std::vector<float>(tops.begin(), tops.end());
    }

    // As a fixture member, each test gets a fresh engine with empty files, quads and log.
    FakeEngine engine;
};

TEST_F(FontTest, DescriptionWithCrLfReadsLikeLf) {
    // Two different names keep both fonts loaded at once, so all 256 codes can be compared side by
    // side.
    auto lf = LoadFont(kDescription, "fonts/lf.fnt");
    auto crlf = LoadFont(WithCrLf(kDescription), "fonts/crlf.fnt");
    for (int code = 0; code < 256; ++code) {
        qvxSprite* a = lf->GetSprite(static_cast<unsigned char>(code));
        qvxSprite* b = crlf->GetSprite(static_cast<unsigned char>(code));
        // ASSERT stops the loop before a null sprite could be dereferenced below.
        ASSERT_EQ(a == nullptr, b == nullptr) << "code " << code;
        if (!a) continue;
        float ax, ay, aw, ah, bx, by, bw, bh;
        a->GetTextureRect(&ax, &ay, &aw, &ah);
        b->GetTextureRect(&bx, &by, &bw, &bh);
        EXPECT_EQ(ax, bx);
        EXPECT_EQ(aw, bw);
        EXPECT_EQ(ah, bh);
        EXPECT_EQ(lf->GetPreWidth(code), crlf->GetPreWidth(code));
        EXPECT_EQ(lf->GetPostWidth(code), crlf->GetPostWidth(code));
    }
    EXPECT_EQ(crlf->GetHeight(), 16.0f);
    EXPECT_NE(crlf->GetSprite('A'), nullptr);
    // An empty log shows the carriage returns raised no format error.
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(FontTest, CharLinesDefineTheirCodes) {
    qvxFont font("fonts/main.fnt");
    ASSERT_NE(font.GetSprite(' '), nullptr) << "a quoted space defines code 32";
    EXPECT_EQ(font.GetSprite(' ')->GetWidth(), 5.0f);
    ASSERT_NE(font.GetSprite('?'), nullptr) << "hexadecimal 3F is '?'";
    EXPECT_EQ(font.GetSprite('?')->GetWidth(), 9.0f);
    // Hexadecimal 100 (256) is no byte: the line leaves no trace, not even its height.
    EXPECT_EQ(font.GetHeight(), 16.0f);
    EXPECT_EQ(font.GetSprite(0), nullptr);
    int defined = 0;
    for (int code = 0; code < 256; ++code) defined += font.GetSprite(static_cast<unsigned char>(code)) != nullptr;
    // The four codes are 'A', 'B', ' ' and '?'.
    EXPECT_EQ(defined, 4);
    EXPECT_EQ(font.GetPreWidth('A'), 1.0f);
    EXPECT_EQ(font.GetPostWidth('A'), 2.0f);
}

TEST_F(FontTest, CharCodeForms) {
    struct { const char* line; int code; } cases[] = {
        {"Char = 41, 1, 2, 3, 4, 5, 6", 'A'},
        {"Char = 6a, 1, 2, 3, 4, 5, 6", 'j'},
        {"Char = 6A, 1, 2, 3, 4, 5, 6", 'j'},
        {"Char=FF,1,2,3,4,5,6", 0xFF},
        {"Char = \"\"\", 1, 2, 3, 4, 5, 6", '"'},
        {"Char = \",\", 1, 2, 3, 4, 5, 6", ','},
        {"Char   =   \"=\"  ,  1 , 2 , 3 , 4 , 5 , 6", '='},
        {"Char = \"\xe9\", 1, 2, 3, 4, 5, 6", 0xE9},
    };
    // Unquoted codes are hexadecimal in either letter case. A quoted code is the single byte after
    // the quote, even if that byte is a quote, a comma or an equals sign. Spaces around '=' and
    // ',' are allowed.
    for (const auto& c : cases) {
        auto font = LoadFont(std::string("[QVXFONT]\n") + c.line + "\n");
        qvxSprite* glyph = font->GetSprite(static_cast<unsigned char>(c.code));
        ASSERT_NE(glyph, nullptr) << c.line;
        float x, y, w, h;
        glyph->GetTextureRect(&x, &y, &w, &h);
        // The six numbers 1 to 6 map in order to x, y, w, h, pre and post.
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 4);
        EXPECT_EQ(font->GetPreWidth(static_cast<unsigned char>(c.code)), 5) << c.line;
        EXPECT_EQ(font->GetPostWidth(static_cast<unsigned char>(c.code)), 6) << c.line;
    }
}

TEST_F(FontTest, ImageNameIsRelativeToTheDescription) {
    struct { const char* font; const char* image; } cases[] = {
        {"fonts/a.fnt", "fonts/glyphs.png"},
        {"res\\fonts\\b.fnt", "res\\fonts\\glyphs.png"},
        {"res/x\\c.fnt", "res/x\\glyphs.png"},
        {"top.fnt", "glyphs.png"},
    };
    for (const auto& c : cases) {
        // Only the expected path has a texture size, so a wrongly built path loads nothing and the
        // ASSERT below fails.
        engine.textureSizes[c.image] = {64, 64};
        // The image name keeps the description's directory up to its last '/' or '\\'. For
        // example, "res/x\\c.fnt" gives "res/x\\glyphs.png", and a name without a separator gives
        // the bare name.
        auto font = LoadFont("[QVXFONT]\nBitmap=glyphs.png\nChar = \"A\", 0, 0, 8, 8, 0, 0\n", c.font);
        ASSERT_NE(font->GetSprite('A'), nullptr);
        qvxTexture* tex = font->GetSprite('A')->GetTexture();
        ASSERT_NE(tex, nullptr) << c.font;
        EXPECT_EQ(tex->name, c.image);
    }
}

TEST_F(FontTest, GlyphQuadThroughTheEngine) {
    qvxFont font("fonts/main.fnt");
    font.RenderText(100, 50, ALIGN_LEFT, "A");
    ASSERT_EQ(engine.quads.size(), 1u);
    const Quad& q = engine.quads[0];
    ASSERT_NE(q.tex, nullptr);
    EXPECT_EQ(q.tex->name, "fonts/glyphs.png");
    EXPECT_EQ(q.blend, BLEND_DEFAULT);
    // The pen starts at 100; the glyph sits after its 1-pixel pre space.
    EXPECT_FLOAT_EQ(q.v[0].x, 101);
    EXPECT_FLOAT_EQ(q.v[0].y, 50);
    // The right edge is 101 plus width 10, giving 111; the bottom is 50 plus height 16, giving 66.
    EXPECT_FLOAT_EQ(q.v[2].x, 111);
    EXPECT_FLOAT_EQ(q.v[2].y, 66);
    EXPECT_FLOAT_EQ(q.v[2].tx, 10 / 256.0f);
    EXPECT_FLOAT_EQ(q.v[2].ty, 16 / 128.0f);
    // With no setter called, glyphs are opaque white at depth 0.5.
    EXPECT_EQ(q.v[0].col, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(q.v[0].z, 0.5f);
}

TEST_F(FontTest, BytesWithoutGlyphUseQuestionMarkOrAreSkipped) {
    qvxFont font("fonts/main.fnt");
    font.RenderText(0, 0, ALIGN_LEFT, "AxB");
    ASSERT_EQ(engine.quads.size(), 3u);
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].tx, 30 / 256.0f) << "'x' drawn with the '?' glyph";
    // 'A' is drawn at 0 + 1 and the pen moves to 13. 'x' is drawn as '?' at 13 + 1 = 14 and the
    // pen moves to 24. 'B' has no pre space, so it is drawn at 24.
    EXPECT_EQ(QuadLefts(), (std::vector<float>{1, 14, 24}));
    EXPECT_FLOAT_EQ(font.GetTextWidth("AxB", false), 13 + 11 + 9);

    // Without a '?' glyph such bytes take no room at all.
    auto plain = LoadFont("[QVXFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 10, 16, 1, 2\n", "fonts/plain.fnt");
    engine.ClearDrawn();
    plain->RenderText(0, 0, ALIGN_LEFT, "AxA");
    // The second 'A' sits at 13 + 1 = 14, so the glyphless 'x' moved the pen by nothing.
    EXPECT_EQ(QuadLefts(), (std::vector<float>{1, 14}));
    EXPECT_FLOAT_EQ(plain->GetTextWidth("AxA", false), 26);
}

TEST_F(FontTest, TextWidth) {
    qvxFont font("fonts/main.fnt");
    struct { const char* text; bool multiline; float width; } cases[] = {
        {"", true, 0},
        {"A", false, 13},
        {"AB A", false, 13 + 9 + 5 + 13},
        {"A\nABB", false, 13},
        {"A\nABB", true, 13 + 9 + 9},
        {"ABB\nA", true, 31},
        {"A\n\r\n\nAB", true, 22},
    };
    // Without multiline only the text before the first line feed counts. With it, the widest line
    // counts, and the carriage return in "A\n\r\n\nAB" adds no width.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(font.GetTextWidth(c.text, c.multiline), c.width) << c.text;

    font.SetTracking(2);
    // Tracking adds 2 per character: 22 + 2 x 2.
    EXPECT_FLOAT_EQ(font.GetTextWidth("AB", false), 22 + 4);
    font.SetScale(2);
    font.SetProportion(1.5f);
    // Scale 2 times proportion 1.5 gives 3, which multiplies the tracked width as well.
    EXPECT_FLOAT_EQ(font.GetTextWidth("AB", false), (22 + 4) * 3);
}

TEST_F(FontTest, AlignmentAndLines) {
    qvxFont font("fonts/main.fnt");
    // "AB" is 22 wide, "A" 13: each line is aligned by its own width.
    font.RenderText(100, 10, ALIGN_RIGHT, "AB\nA");
    // "AB" starts at 100 - 22 = 78, so 'A' is at 79 and 'B' at 78 + 13 = 91. The next line's "A"
    // starts at 87, so its glyph is at 88.
    EXPECT_EQ(QuadLefts(), (std::vector<float>{100 - 22 + 1, 100 - 22 + 13, 100 - 13 + 1}));
    // The second line sits one font height (16) lower.
    EXPECT_EQ(LineTops(), (std::vector<float>{10, 26}));

    engine.ClearDrawn();
    font.RenderText(100, 10, ALIGN_CENTER, "A\nAB");
    // Half of 13 truncates to 6.
    EXPECT_EQ(QuadLefts(), (std::vector<float>{100 - 6 + 1, 100 - 11 + 1, 100 - 11 + 13}));

    // Both horizontal bits (3) name no alignment: the text starts at x, in
    // a line and in a box alike, as with the FreeType font.
    engine.ClearDrawn();
    font.RenderText(100, 10, ALIGN_RIGHT | ALIGN_CENTER, "AB\nA");
    EXPECT_EQ(QuadLefts(), (std::vector<float>{100 + 1, 100 + 13, 100 + 1}));
    engine.ClearDrawn();
    font.RenderBoxF(100, 10, 200, 100, ALIGN_RIGHT | ALIGN_CENTER, "%s", "AB");
    EXPECT_EQ(QuadLefts(), (std::vector<float>{100 + 1, 100 + 13}));

    // Line height is scale x height x spacing, truncated: 1.5 x 16 x 1.1 = 26.4.
    engine.ClearDrawn();
    font.SetScale(1.5f);
    font.SetSpacing(1.1f);
    font.RenderText(0, 0, ALIGN_LEFT, "A\n\nA");
    // Each line is 26 pixels, so the third line is at 52. The empty middle line draws nothing,
    // which leaves no top at 26.
    EXPECT_EQ(LineTops(), (std::vector<float>{0, 52}));
}

TEST_F(FontTest, ScaleProportionAndRotationReachTheGlyphs) {
    qvxFont font("fonts/main.fnt");
    font.SetScale(2);
    font.SetProportion(0.5f);
    font.RenderText(0, 0, ALIGN_LEFT, "AA");
    ASSERT_EQ(engine.quads.size(), 2u);
    // Horizontal scale 2 x 0.5 = 1, vertical 2.
    EXPECT_FLOAT_EQ(engine.quads[0].v[2].x - engine.quads[0].v[0].x, 10);
    EXPECT_FLOAT_EQ(engine.quads[0].v[2].y - engine.quads[0].v[0].y, 32);
    // The second 'A' sits at advance 13 x 1 plus pre 1, so proportion scales the pen's advance
    // too.
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].x, 14);

    engine.ClearDrawn();
    font.SetScale(1);
    font.SetProportion(1);
    font.SetRotation(3.14159265f / 2);
    font.RenderText(0, 0, ALIGN_LEFT, "A");
    ASSERT_EQ(engine.quads.size(), 1u);
    // A quarter turn about the glyph's top-left corner puts its top-right corner below it.
    EXPECT_NEAR(engine.quads[0].v[1].x, 1, 1e-4);
    // Corner v[1] starts at (11, 0) and turns about (1, 0) to (1, 10).
    EXPECT_NEAR(engine.quads[0].v[1].y, 10, 1e-4);
}

TEST_F(FontTest, FormattedTextIsCutAt1023Bytes) {
    qvxFont font("fonts/main.fnt");
    std::string longText(2000, 'B');
    font.RenderTextF(0, 0, ALIGN_LEFT, "%s%d", longText.c_str(), 7);
    // Every kept byte is a 'B' with a glyph, so the quad count equals the cut length, and the
    // trailing "7" beyond the cut never draws.
    EXPECT_EQ(engine.quads.size(), qvxFont::kMaxFormatted);
    engine.ClearDrawn();
    font.RenderTextF(0, 0, ALIGN_LEFT, "%d%s", 42, "AB");
    // "42AB" has four bytes; the digits have no glyph and use '?'.
    EXPECT_EQ(engine.quads.size(), 4u) << "'4' and '2' as '?'";
}

// One box layout: the text, the box width, and the expected distinct line tops and glyph lefts.
struct BoxCase {
    const char* text;
    float boxWidth;
    std::vector<float> lineTops;
    std::vector<float> lefts;
};

TEST_F(FontTest, BoxWrapsAtBlanks) {
    qvxFont font("fonts/main.fnt");
    // Advances: A 13 (glyph at +1), B 9, blank 5; blanks have a glyph and
    // are drawn, blanks turned into line feeds are not.
    const BoxCase cases[] = {
        {"AB AB", 100, {0}, {1, 13, 22, 28, 40}},
        // "AB AB" is 49 wide: the second word moves down.
        {"AB AB", 40, {0, 16}, {1, 13, 1, 13}},
        // A word wider than the box keeps a line of its own, in the middle...
        {"B AAAA B", 30, {0, 16, 32}, {0, 1, 14, 27, 40, 0}},
        // ...at the start...
        {"AAAA B B", 30, {0, 16}, {1, 14, 27, 40, 0, 9, 14}},
        // ...and at the end.
        {"B AAAA", 30, {0, 16}, {0, 1, 14, 27, 40}},
        // Written line feeds stay and restart the measure.
        {"AB\nAB AB", 40, {0, 16, 32}, {1, 13, 1, 13, 1, 13}},
    };
    for (const BoxCase& c : cases) {
        engine.ClearDrawn();
        // A 200-tall left-aligned box at the origin; each case clears the quads first so the lines
        // and lefts belong to that case alone.
        font.RenderBoxF(0, 0, c.boxWidth, 200, ALIGN_LEFT, "%s", c.text);
        EXPECT_EQ(LineTops(), c.lineTops) << c.text << " in " << c.boxWidth;
        EXPECT_EQ(QuadLefts(), c.lefts) << c.text << " in " << c.boxWidth;
    }
}

TEST_F(FontTest, BoxAlignsTheWrappedText) {
    qvxFont font("fonts/main.fnt");
    struct { const char* text; int align; float firstLeft, firstTop; } cases[] = {
        // Two lines of 16 in a 100 x 100 box at (10, 20).
        {"AB AB", ALIGN_LEFT | ALIGN_TOP, 11, 20},
        {"AB AB", ALIGN_RIGHT | ALIGN_BOTTOM, 10 + 40 - 22 + 1, 20 + 100 - 32},
        {"AB AB", ALIGN_CENTER | ALIGN_MIDDLE, 10 + 20 - 11 + 1, 20 + 34},
        // One word wider than the box is still one line.
        {"AAAA", ALIGN_LEFT | ALIGN_BOTTOM, 11, 20 + 100 - 16},
        {"AAAA", ALIGN_LEFT | ALIGN_MIDDLE, 11, 20 + 42},
        // Written line feeds count as lines.
        {"A\nA\nA", ALIGN_LEFT | ALIGN_BOTTOM, 11, 20 + 100 - 48},
    };
    for (const auto& c : cases) {
        engine.ClearDrawn();
        font.RenderBoxF(10, 20, 40, 100, c.align, "%s", c.text);
        ASSERT_FALSE(engine.quads.empty());
        EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, c.firstLeft) << c.text << " align " << c.align;
        EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, c.firstTop) << c.text << " align " << c.align;
    }
}

TEST_F(FontTest, SettersReachEveryGlyph) {
    qvxFont font("fonts/main.fnt");
    font.SetColor(0x80FF0000u);
    font.SetZ(0.25f);
    font.SetBlendMode(BLEND_COLORADD);
    for (unsigned char code : {'A', 'B', ' ', '?'}) {
        qvxSprite* glyph = font.GetSprite(code);
        for (int corner = 0; corner < 4; ++corner) {
            // Each stored glyph carries the values on all four corners, not only glyphs drawn
            // later.
            EXPECT_EQ(glyph->GetColor(corner), 0x80FF0000u) << code;
            EXPECT_FLOAT_EQ(glyph->GetZ(corner), 0.25f) << code;
        }
        EXPECT_EQ(glyph->GetBlendMode(), BLEND_COLORADD);
    }
    font.RenderText(0, 0, ALIGN_LEFT, "B");
    ASSERT_EQ(engine.quads.size(), 1u);
    // The set value 0x80FF0000 arrives as 0x800000FF: the low byte and the third byte trade
    // places, and the top byte stays 0x80.
    EXPECT_EQ(engine.quads[0].v[3].col, 0x800000FFu) << "vertex colour bytes are red, green, blue, alpha";
}

TEST_F(FontTest, WrongHeaderOrMissingFileGiveAnEmptyFont) {
    // The cases are a header with a space, a blank first line, empty text, and a header without
    // brackets. Each defines nothing and logs exactly one format line.
    for (const char* text : {"[QVXFONT ]\nChar = \"A\", 0, 0, 10, 16, 1, 2\n", "\n[QVXFONT]\nChar = \"A\", 0, 0, 1, 1, 0, 0",
                             "", "QVXFONT"}) {
        engine.log.clear();
        auto font = LoadFont(text, "fonts/bad.fnt");
        EXPECT_EQ(font->GetSprite('A'), nullptr);
        ASSERT_EQ(engine.log.size(), 1u) << text;
        EXPECT_EQ(engine.log[0], "Font fonts/bad.fnt has incorrect format.");
    }
    engine.log.clear();
    // A missing file logs nothing, draws nothing and measures 0.
    qvxFont missing("fonts/none.fnt");
    missing.RenderText(0, 0, ALIGN_LEFT, "AB?");
    EXPECT_TRUE(engine.quads.empty());
    EXPECT_EQ(missing.GetTextWidth("AB", false), 0.0f);
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(FontTest, MissingImageStopsTheDescription) {
    auto font = LoadFont(
        "[QVXFONT]\nChar = \"B\", 1, 1, 4, 4, 0, 0\nBitmap = nowhere.png\nChar = \"A\", 0, 0, 10, 16, 1, 2\n");
    EXPECT_EQ(font->GetSprite('A'), nullptr);
    ASSERT_NE(font->GetSprite('B'), nullptr) << "lines before the image stay";
    EXPECT_EQ(font->GetSprite('B')->GetTexture(), nullptr) << "a glyph before any image has no texture";
    // No texture stays alive from the failed image.
    EXPECT_EQ(engine.liveTextures().size(), 0u);
}

TEST_F(FontTest, ImagesBelongToTheFont) {
    engine.textureSizes["fonts/second.png"] = {32, 32};
    {
        auto font = LoadFont(
            "[QVXFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 10, 16, 1, 2\n"
            "Bitmap = second.png\nChar = \"B\", 0, 0, 8, 8, 0, 0\n");
        EXPECT_EQ(font->GetSprite('A')->GetTexture()->name, "fonts/glyphs.png");
        EXPECT_EQ(font->GetSprite('B')->GetTexture()->name, "fonts/second.png");
        // Each Bitmap line loads its own texture; both stay alive while the font lives.
        EXPECT_EQ(engine.liveTextures().size(), 2u);
    }
    // Destroying the font at the end of the block released both textures.
    EXPECT_EQ(engine.liveTextures().size(), 0u);
}

TEST_F(FontTest, IncompleteAndOverlongLines) {
    const std::string padding(300, ' ');
    auto font = LoadFont(
        "[QVXFONT]\n"
        "Bitmap = glyphs.png\n"
        "Char = \"A\", 4, 5\n"                         // missing numbers are 0
        "Char = \"B\", 1, x, 3, 4, 5, 6\n"             // numbers stop at the first non-number
        "Char = \"C\"" + padding + ", 1, 2, 3, 4, 5, 6\n"  // numbers beyond 255 characters are cut off
        "Char = \n"                                   // no code
        "Char = \"\n"                                 // quote without character
        "Char = G1, 1, 1, 1, 1, 1, 1\n"               // no hexadecimal digit
        "Char = 1FF, 1, 1, 1, 1, 1, 1\n"              // above 255
        "Char \"D\", 1, 1, 1, 1, 1, 1\n"              // no '='
        "Bitmap glyphs.png\n"                         // no '=': ignored, not a failed load
        "Chars = 45, 1, 2, 3, 4, 5, 6\n");            // starts with "Char": read as a glyph line
    float x, y, w, h;
    ASSERT_NE(font->GetSprite('A'), nullptr);
    font->GetSprite('A')->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    font->GetSprite('B')->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 1);
    // The "x" ends the numbers, so y and every later number stay 0.
    EXPECT_EQ(y, 0);
    EXPECT_EQ(font->GetPostWidth('B'), 0);
    font->GetSprite('C')->GetTextureRect(&x, &y, &w, &h);
    // The padding pushes every number past 255 characters, leaving them all 0.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(font->GetSprite('D'), nullptr);
    ASSERT_NE(font->GetSprite('E'), nullptr);
    EXPECT_EQ(font->GetPostWidth('E'), 6);
    int defined = 0;
    for (int code = 0; code < 256; ++code) defined += font->GetSprite(static_cast<unsigned char>(code)) != nullptr;
    // The defined codes are 'A', 'B', 'C' and 'E', the last from the "Chars" line read as code
    // 0x45.
    EXPECT_EQ(defined, 4);
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(FontTest, ArbitraryBytesNeverBreakLoading) {
    // The fixed seed 11 makes the 200 rounds repeat exactly on every run.
    std::mt19937 random(11);
    const std::string pieces[] = {"Char", "Bitmap", "=", "\"", ",", "-", "9", "FF", "\r", "\n", " ", "glyphs.png",
                                  std::string(1, '\0'), "\xff", std::string(300, 'x')};
    for (int round = 0; round < 200; ++round) {
        std::string text = "[QVXFONT]\n";
        // Up to 59 random pieces follow the header in each round.
        int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        auto font = LoadFont(text);
        engine.ClearDrawn();
        font->RenderBoxF(0, 0, 50, 50, ALIGN_CENTER | ALIGN_MIDDLE, "%s", "some text\nhere");
        // Every drawn quad is one of the glyphs the font holds.
        EXPECT_LE(engine.quads.size(), 13u);
        // Live textures can never outnumber the pieces added in the round.
        EXPECT_LE(engine.liveTextures().size(), static_cast<size_t>(count));
    }
}

}  // namespace
