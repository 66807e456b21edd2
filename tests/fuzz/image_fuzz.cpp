// Image decoding as the texture loader does it, without a window: arbitrary
// bytes through SDL_image and onto the canvas that would be uploaded, once
// for a GL that takes any size and once for one that needs powers of two.
#include <cstddef>
#include <cstdint>

#include "engine/core/texture_decode.h"
#include "fuzz_support.h"

namespace {

void Check(const DecodedImage& image, bool anySize, int maxSize) {
    const TextureFit& fit = image.fit;
    if (image.imageWidth <= 0 || image.imageHeight <= 0) fuzz::Fail("a decoded image without pixels");
    if (fit.width < image.imageWidth || fit.height < image.imageHeight) fuzz::Fail("the texture is smaller than its image");
    if (fit.width > maxSize || fit.height > maxSize) fuzz::Fail("the texture is larger than the GL takes");
    if (!anySize && ((fit.width & (fit.width - 1)) || (fit.height & (fit.height - 1))))
        fuzz::Fail("a side is not a power of two");
    if (image.bytesPerPixel != 3 && image.bytesPerPixel != 4) fuzz::Fail("pixels are neither RGB nor RGBA");
    if (image.bytes.size() != static_cast<size_t>(fit.width) * fit.height * image.bytesPerPixel)
        fuzz::Fail("the canvas does not match the texture size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The sizes the renderer meets: Mesa's llvmpipe and a small older card.
    DecodedImage any;
    if (DecodeTextureImage(data, static_cast<uint32_t>(size), true, 16384, any)) Check(any, true, 16384);
    DecodedImage powers;
    if (DecodeTextureImage(data, static_cast<uint32_t>(size), false, 2048, powers)) Check(powers, false, 2048);
    return 0;
}
