#include "engine/core/texture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pixel masks that put the bytes in memory as red, green, blue (, alpha),
// the order GL_RGB and GL_RGBA read.
struct ByteOrderMasks {
    Uint32 r, g, b, a;
};
ByteOrderMasks MasksFor(int bytesPerPixel) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    if (bytesPerPixel == 4) return {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};
    return {0x0000FFu, 0x00FF00u, 0xFF0000u, 0u};
#else
    if (bytesPerPixel == 4) return {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    return {0xFF0000u, 0x00FF00u, 0x0000FFu, 0u};
#endif
}

// The decoded image as tightly packed RGB or RGBA bytes, placed in the
// top-left corner of a (possibly larger) zeroed canvas: black, and transparent
// when there is alpha. Images in another byte order (BMP's BGR, palettes,
// 16-bit) are converted by an SDL blit first. Colour-keyed images (a GIF or
// PNG palette with a transparent entry) get alpha so that their keyed pixels
// stay transparent, as the file means them: blitted into 24 bits they would
// show as opaque black.
struct CanvasPixels {
    std::vector<uint8_t> bytes;
    int bytesPerPixel = 0;
};
// SDL's BMP reader can hand back a surface it could not fill: no pixels, or a
// paletted format without colours. Blitting one reads through a null pointer.
bool Blittable(const SDL_Surface* image) {
    const SDL_PixelFormat* format = image->format;
    if (!image->pixels || !format || format->BytesPerPixel < 1 || format->BytesPerPixel > 4) return false;
    if (format->BitsPerPixel <= 8)
        return format->palette && format->palette->colors && format->palette->ncolors > 0;
    return true;
}

bool PlaceOnCanvas(SDL_Surface* image, int canvasWidth, int canvasHeight, CanvasPixels& canvas) {
    if (!Blittable(image)) return false;
    const SDL_PixelFormat* format = image->format;
    const bool keyed = (image->flags & SDL_SRCCOLORKEY) != 0;
    const int bpp = (format->BytesPerPixel == 4 || keyed) ? 4 : 3;
    const ByteOrderMasks masks = MasksFor(bpp);

    SDL_Surface* source = image;
    SurfacePtr converted;
    bool inByteOrder = format->BytesPerPixel == bpp && format->Rmask == masks.r &&
                       format->Gmask == masks.g && format->Bmask == masks.b &&
                       (bpp == 3 || format->Amask == masks.a);
    if (!inByteOrder) {
        converted.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, bpp * 8, masks.r,
                                             masks.g, masks.b, masks.a));
        if (!converted) return false;
        SDL_FillRect(converted.get(), nullptr, 0);
        // Copy alpha instead of blending with it.
        SDL_SetAlpha(image, 0, SDL_ALPHA_OPAQUE);
        if (SDL_BlitSurface(image, nullptr, converted.get(), nullptr) != 0) return false;
        source = converted.get();
    }

    canvas.bytesPerPixel = bpp;
    canvas.bytes.assign(static_cast<size_t>(canvasWidth) * canvasHeight * bpp, 0);
    if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
    const size_t rowBytes = static_cast<size_t>(source->w) * bpp;
    for (int y = 0; y < source->h; ++y) {
        std::memcpy(canvas.bytes.data() + static_cast<size_t>(y) * canvasWidth * bpp,
                    static_cast<const uint8_t*>(source->pixels) + static_cast<size_t>(y) * source->pitch,
                    rowBytes);
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    return true;
}

}  // namespace

bool DecodeTextureImage(const void* data, uint32_t size, bool anySizeAllowed, int maxSize, DecodedImage& out) {
    // SDL's memory streams take an int size.
    if (!data || size > static_cast<uint32_t>(INT_MAX)) return false;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SurfacePtr image(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!image || image->w <= 0 || image->h <= 0) return false;
    const TextureFit fit = FitTextureSize(image->w, image->h, anySizeAllowed);
    if (maxSize > 0 && (fit.width > maxSize || fit.height > maxSize)) return false;
    CanvasPixels canvas;
    try {
        if (!PlaceOnCanvas(image.get(), fit.width, fit.height, canvas)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.imageWidth = image->w;
    out.imageHeight = image->h;
    out.fit = fit;
    out.bytesPerPixel = canvas.bytesPerPixel;
    out.bytes = std::move(canvas.bytes);
    return true;
}
