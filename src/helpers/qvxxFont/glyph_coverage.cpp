#include "helpers/qvxxFont/glyph_coverage.h"

#include <cstddef>
#include <cstring>

namespace fontx {

std::vector<uint8_t> GlyphCoverage(const FT_Bitmap& bm) {
    const int width = static_cast<int>(bm.width);
    const int rows = static_cast<int>(bm.rows);
    std::vector<uint8_t> pixels(static_cast<size_t>(rows) * width, 0);
    for (int r = 0; r < rows && bm.buffer; ++r) {
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(rows - 1 - r) * -bm.pitch;
        uint8_t* dst = pixels.data() + static_cast<size_t>(r) * width;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int c = 0; c < width; ++c) dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        } else {
            std::memcpy(dst, src, static_cast<size_t>(width));
        }
    }
    return pixels;
}

}  // namespace fontx
