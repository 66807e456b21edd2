#include "helpers/qvxxFont/glyph_coverage.h"

#include <cstddef>

namespace fontx {

namespace {

// Pixel `c` of a row packed with `bits` bits a pixel, most significant bits
// first, scaled to 0..255 (a level of 1-, 2- or 4-bit bitmaps).
uint8_t PackedLevel(const unsigned char* row, int c, int bits) {
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (c % perByte + 1);
    const int top = (1 << bits) - 1;
    const int level = (row[c / perByte] >> shift) & top;
    return static_cast<uint8_t>(level * 255 / top);
}

}  // namespace

std::vector<uint8_t> GlyphCoverage(const FT_Bitmap& bm) {
    const int width = static_cast<int>(bm.width);
    const int rows = static_cast<int>(bm.rows);
    std::vector<uint8_t> pixels(static_cast<size_t>(rows) * width, 0);
    if (!bm.buffer) return pixels;
    for (int r = 0; r < rows; ++r) {
        // A negative pitch stores the bottom row first.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(rows - 1 - r) * -bm.pitch;
        uint8_t* dst = pixels.data() + static_cast<size_t>(r) * width;
        for (int c = 0; c < width; ++c) {
            switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_MONO: dst[c] = PackedLevel(src, c, 1); break;
                case FT_PIXEL_MODE_GRAY2: dst[c] = PackedLevel(src, c, 2); break;
                case FT_PIXEL_MODE_GRAY4: dst[c] = PackedLevel(src, c, 4); break;
                case FT_PIXEL_MODE_GRAY: dst[c] = src[c]; break;
                // Premultiplied blue, green, red, alpha: the alpha is the coverage.
                case FT_PIXEL_MODE_BGRA: dst[c] = src[4 * c + 3]; break;
                default: break;  // no coverage to read (LCD modes, unknown ones)
            }
        }
    }
    return pixels;
}

}  // namespace fontx
