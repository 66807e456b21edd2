// Paletted images become textures the way their files mean them: a palette
// with a transparent entry (a colour key, as GIF and PNG store it) keeps
// those pixels transparent in RGBA; a palette without one gives plain RGB.
#include "engine/core/texture_decode.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadSeed(const std::string& name) {
    std::ifstream in(std::string(LAPVANE_SOURCE_DIR) + "/tests/fuzz/corpus/image/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<uint8_t> Pixel(const DecodedImage& image, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * image.fit.width + x) * image.bytesPerPixel;
    return std::vector<uint8_t>(image.bytes.begin() + at, image.bytes.begin() + at + image.bytesPerPixel);
}

TEST(TextureDecode, AColourKeyedPaletteKeepsItsTransparentPixels) {
    // 5 x 3, palette entry 0 transparent; pixel (0, 0) is entry 0, (1, 0) entry 3.
    const std::string gif = ReadSeed("palette.gif");
    ASSERT_FALSE(gif.empty());
    DecodedImage image;
    ASSERT_TRUE(DecodeTextureImage(gif.data(), static_cast<uint32_t>(gif.size()), true, 0, image));
    ASSERT_EQ(image.bytesPerPixel, 4);
    EXPECT_EQ(Pixel(image, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<uint8_t>{50, 0, 200, 255}));
}

TEST(TextureDecode, APaletteWithoutKeyBecomesRgb) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 8, 0, 0, 0, 0);
    ASSERT_NE(surface, nullptr);
    SDL_Color colours[2] = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    SDL_SetColors(surface, colours, 0, 2);
    static_cast<uint8_t*>(surface->pixels)[0] = 0;
    static_cast<uint8_t*>(surface->pixels)[1] = 1;
    std::vector<char> file(4096);
    SDL_RWops* out = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0);
    const int size = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_FreeSurface(surface);

    DecodedImage image;
    ASSERT_TRUE(DecodeTextureImage(file.data(), static_cast<uint32_t>(size), true, 0, image));
    ASSERT_EQ(image.bytesPerPixel, 3);
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<uint8_t>{200, 100, 50}));
}

}  // namespace
