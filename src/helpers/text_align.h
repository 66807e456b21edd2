// Text alignment bits, shared by the bitmap and the FreeType fonts.
#pragma once

constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_RIGHT = 1;
constexpr int ALIGN_CENTER = 2;
constexpr int ALIGN_TOP = 0;
constexpr int ALIGN_BOTTOM = 4;
constexpr int ALIGN_MIDDLE = 8;

// The horizontal alignment of `align`: ALIGN_LEFT, ALIGN_RIGHT or ALIGN_CENTER
// under the mask 3. The fourth value, 3, names none of them and aligns left.
constexpr int HorizontalAlign(int align) { return align & 3; }
