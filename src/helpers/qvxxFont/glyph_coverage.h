// A rendered FreeType glyph bitmap as one coverage byte a pixel, whatever
// FreeType handed out: anti-aliased outlines, or a face's embedded bitmaps of
// 1, 2, 4 or 8 bits a pixel, or colour (BGRA) bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontx {

// width x rows bytes, top row first whatever the pitch's sign; 0 is empty,
// 255 fully covered. A pixel mode without coverage (LCD, unknown) gives
// empty pixels.
std::vector<uint8_t> GlyphCoverage(const FT_Bitmap& bitmap);

}  // namespace fontx
