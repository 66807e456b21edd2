// Colours are ARGB (0xAARRGGBB) at every interface, but a Vertex stores the
// bytes red, green, blue, alpha (0xAABBGGRR as a little-endian number).
#pragma once

#include <cstdint>

// Swaps the red and blue bytes; the swap is its own inverse.
inline uint32_t ArgbToVertexColor(uint32_t argb) {
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16) | (argb & 0xFF000000u);
}
inline uint32_t VertexColorToArgb(uint32_t col) { return ArgbToVertexColor(col); }
