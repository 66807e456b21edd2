// Text alignment bits, shared by the bitmap and the FreeType fonts.
#pragma once

constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_RIGHT = 1;
constexpr int ALIGN_CENTER = 2;
constexpr int ALIGN_TOP = 0;
constexpr int ALIGN_BOTTOM = 4;
constexpr int ALIGN_MIDDLE = 8;
