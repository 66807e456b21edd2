// Glyph bitmaps of every pixel mode FreeType hands out become one coverage
// byte a pixel, row by row, reading each row only as far as its pitch says.
#include "helpers/qvxxFont/glyph_coverage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Case {
    const char* name;
    unsigned char mode;
    unsigned width, rows;
    int pitch;
    std::vector<uint8_t> buffer;    // exactly rows x |pitch| bytes
    std::vector<uint8_t> coverage;  // expected, top row first
};

TEST(GlyphCoverage, EveryPixelModeByItsPitch) {
    const Case cases[] = {
        {"8-bit, rows padded", FT_PIXEL_MODE_GRAY, 3, 2, 4,
         {0, 128, 255, 99, 10, 20, 30, 99},
         {0, 128, 255, 10, 20, 30}},
        {"8-bit, bottom row first", FT_PIXEL_MODE_GRAY, 2, 2, -2,
         {3, 4, 1, 2},
         {1, 2, 3, 4}},
        {"1-bit over two bytes", FT_PIXEL_MODE_MONO, 10, 1, 2,
         {0xA0, 0x40},
         {255, 0, 255, 0, 0, 0, 0, 0, 0, 255}},
        {"2-bit, four levels", FT_PIXEL_MODE_GRAY2, 5, 2, 2,
         {0x1B, 0xC0, 0xE4, 0x40},
         {0, 85, 170, 255, 255, 255, 170, 85, 0, 85}},
        {"4-bit, sixteen levels", FT_PIXEL_MODE_GRAY4, 3, 2, 2,
         {0x0F, 0x80, 0x21, 0x30},
         {0, 255, 136, 34, 17, 51}},
        {"4-bit, bottom row first", FT_PIXEL_MODE_GRAY4, 2, 2, -1,
         {0x12, 0xF0},
         {255, 0, 17, 34}},
        {"colour: coverage is alpha", FT_PIXEL_MODE_BGRA, 3, 1, 12,
         {10, 20, 30, 200, 0, 0, 0, 0, 255, 255, 255, 255},
         {200, 0, 255}},
        {"no coverage in LCD bitmaps", FT_PIXEL_MODE_LCD, 3, 1, 3,
         {50, 60, 70},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer = c.buffer;
        FT_Bitmap bitmap{};
        bitmap.width = c.width;
        bitmap.rows = c.rows;
        bitmap.pitch = c.pitch;
        bitmap.pixel_mode = c.mode;
        bitmap.buffer = buffer.data();
        EXPECT_EQ(fontx::GlyphCoverage(bitmap), c.coverage) << c.name;
    }
}

TEST(GlyphCoverage, AnEmptyBitmapHasNoPixels) {
    FT_Bitmap bitmap{};
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    EXPECT_TRUE(fontx::GlyphCoverage(bitmap).empty());
    bitmap.width = 4;
    bitmap.rows = 2;  // and no buffer: empty pixels
    EXPECT_EQ(fontx::GlyphCoverage(bitmap), std::vector<uint8_t>(8, 0));
}

}  // namespace
