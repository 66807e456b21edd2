// Decoding of texture images: whatever SDL_image reads, turned into the
// tightly packed RGB or RGBA canvas that the texture loader uploads. It needs
// no window or GL context, so damaged images can be tried without one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/texture_list.h"

struct DecodedImage {
    int imageWidth = 0, imageHeight = 0;  // the picture's own size
    TextureFit fit;                       // the texture's size (see FitTextureSize)
    int bytesPerPixel = 0;                // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> bytes;           // fit.width * fit.height pixels, the image in the top-left corner
};

// Decodes `size` bytes of image data. `anySizeAllowed` is the GL's support
// for sides that are not powers of two; `maxSize` (when above 0) is the
// largest side the GL takes. False when the data is not an image SDL_image
// can decode, the texture would be too large, or memory runs out.
bool DecodeTextureImage(const void* data, uint32_t size, bool anySizeAllowed, int maxSize, DecodedImage& out);
