// qvxFontX on a real GL context: the glyph atlas goes through the engine's
// texture locks, and a drawn glyph shows FreeType's coverage on screen.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "support/engine_fixture.h"
#include "support/temp_files.h"

namespace enginetest {
namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontXGlyphTest, DrawnGlyphShowsItsCoverageOnScreen) {
    QVX_main& engine = Engine();
    ScratchFolder folder{"fontx"};
    folder.Write("sans.ttf", ReadFile(kSans));

    // The reference bitmap, straight from FreeType.
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, kSans, 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 40), 0);
    ASSERT_EQ(FT_Load_Char(face, 'g', FT_LOAD_RENDER), 0);
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int left = face->glyph->bitmap_left, top = face->glyph->bitmap_top;
    ASSERT_GT(bm.width, 0u);

    {
        qvxFontX font(folder.Rel("sans.ttf").c_str(), 40);
        engine.Render_SetClip(0, 0, 0, 0);
        engine.Render_Begin(0);
        engine.Render_Clear(0xFF000000u);
        font.RenderText(100, 100, ALIGN_LEFT, u"g");
        ASSERT_NE(font.GetTexture(), nullptr);
        engine.FlushBatch();
        const std::vector<Rgba> screen = ReadScreen();
        engine.Render_End();

        // White glyph over black with alpha blending: every channel is the
        // coverage. The glyph's top-left pixel lands at (x + left, baseline
        // - top + 1), the atlas keeping one empty row above each glyph.
        const int x0 = 100 + left, y0 = 100 + 40 - top + 1;
        int inked = 0;
        for (unsigned r = 0; r < bm.rows; ++r) {
            for (unsigned c = 0; c < bm.width; ++c) {
                int coverage = bm.buffer[r * bm.pitch + c];
                Rgba p = ScreenPixel(screen, x0 + static_cast<int>(c), y0 + static_cast<int>(r));
                ASSERT_NEAR(p.r, coverage, 3) << "column " << c << ", row " << r;
                ASSERT_NEAR(p.g, coverage, 3) << "column " << c << ", row " << r;
                ASSERT_NEAR(p.b, coverage, 3) << "column " << c << ", row " << r;
                if (coverage > 0) ++inked;
            }
        }
        EXPECT_GT(inked, 20);
        // Around the glyph the screen stays black.
        EXPECT_EQ(ScreenPixel(screen, x0 - 2, y0).r, 0);
        EXPECT_EQ(ScreenPixel(screen, x0 + static_cast<int>(bm.width) + 1, y0).r, 0);
        EXPECT_EQ(ScreenPixel(screen, x0, y0 - 2).r, 0);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace
}  // namespace enginetest
