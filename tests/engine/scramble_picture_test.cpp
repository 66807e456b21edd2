// The scramble's picture read back through the screenshot path: the sticker
// in the middle of every cell of a drawn 3x3x3 and 2x2x2 net has the colour
// the cube model gives that sticker, in a window at scale 1 and at scale 2.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "app/panels/puzzle_nets.h"
#include "app/panels/scramble_picture.h"
#include "puzzles/catalogue.h"
#include "puzzles/cube_model.h"
#include "support/engine_fixture.h"

namespace enginetest {
namespace {

// posScramblePicture of the pack.
constexpr float kBoxX = 171.0f, kBoxY = 194.0f, kBoxWidth = 458.0f, kBoxHeight = 144.0f;
// The gap check below treats this clear colour as "nothing drawn", so it works only while no
// sticker colour in kCubeColours equals it.
constexpr uint32_t kBackground = 0xFF101214u;

// Owns the surface loaded from a screenshot and frees it when it goes out of scope, so an ASSERT
// that leaves the loop early does not leak it.
struct Shot {
    SDL_Surface* surface = nullptr;
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Reads one pixel whatever the BMP's depth: it copies BytesPerPixel bytes from the pixel's
    // place in its row and lets SDL_GetRGB decode them with the surface's own format. Alpha is
    // forced to opaque so the result compares directly with kBackground and the kCubeColours
    // entries.
    uint32_t Argb(int x, int y) const {
        uint8_t r = 0, g = 0, b = 0;
        SDL_LockSurface(surface);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        SDL_UnlockSurface(surface);
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
};

class ScramblePictureReadBack : public ::testing::TestWithParam<int> {
protected:
    // Puts the window back to scale 1 so the tests that follow get the 800 x 600 window.
    void TearDown() override { engine.System_SetNumber(STATE_SCREEN_SCALE, 100); }
    QVX_main& engine = Engine();
};

TEST_P(ScramblePictureReadBack, EveryCellOfTheNetHasTheModelsColour) {
    const int percent = GetParam();
    engine.System_SetNumber(STATE_SCREEN_SCALE, percent);
    // The screenshot has the window's size, so picture coordinates are multiplied by this to reach
    // window pixels: at 200 percent, picture x 300 is window column 600.
    const float scale = static_cast<float>(percent) / 100.0f;
    struct Case {
        int puzzle, size;
        const char* scramble;
    } cases[] = {
        {PUZZLE_3X3X3, 3, "R U R' F2 D L' B U2 R2 F' D2 L B2"},
        {PUZZLE_2X2X2, 2, "R U' F2 R' U F R2"},
    };
    ScratchFolder folder("scramble_picture");
    for (const Case& c : cases) {
        CCubeModel cube(c.size);
        ASSERT_TRUE(cube.Apply(c.scramble));
        CScramblePicture picture(nullptr);
        picture.Follow(c.puzzle, c.scramble);
        ASSERT_TRUE(picture.HasPicture());

        // Cleared first so that every window pixel the net leaves uncovered reads as kBackground.
        engine.Render_Clear(kBackground);
        picture.Render(kBoxX, kBoxY, kBoxWidth, kBoxHeight);
        engine.FlushBatch();
        const std::string file = folder.Abs("net.bmp");
        engine.System_SaveScreenshot(file.c_str());
        Shot shot;
        shot.surface = SDL_LoadBMP(file.c_str());
        ASSERT_NE(nullptr, shot.surface);

        // Place is asked for the same box that Render was given, so the origin and cell unit it
        // returns locate the drawn cells.
        const CScramblePicture::Placement place = picture.Place(kBoxX, kBoxY, kBoxWidth, kBoxHeight);
        int checked = 0;
        for (int face = 0; face < CUBE_FACES; ++face)
            for (int row = 0; row < c.size; ++row)
                for (int column = 0; column < c.size; ++column) {
                    int cellX = 0, cellY = 0;
                    CubeNetCell(c.size, face, row, column, &cellX, &cellY);
                    // Centre of the cell, (cellX + 0.5) units from the origin, then scaled and
                    // truncated. For example, place.x 200, unit 10 and cellX 3 give 235, which is
                    // window column 470 at scale 2.
                    const int x = static_cast<int>((place.x + (static_cast<float>(cellX) + 0.5f) * place.unit) * scale);
                    const int y = static_cast<int>((place.y + (static_cast<float>(cellY) + 0.5f) * place.unit) * scale);
                    EXPECT_EQ(kCubeColours[cube.Sticker(face, row, column)], shot.Argb(x, y))
                        << c.size << "x" << c.size << " face " << face << " row " << row << " column " << column
                        << " at window pixel " << x << ", " << y;
                    ++checked;
                }
        // Six faces of size x size stickers: 54 for the 3x3x3 and 24 for the 2x2x2, which proves
        // that every loop ran.
        EXPECT_EQ(6 * c.size * c.size, checked);
        // Between two cells of a row lies a gap of one window pixel or more.
        int firstX = 0, firstY = 0;
        CubeNetCell(c.size, CUBE_F, 0, 0, &firstX, &firstY);
        // The window column where the unit slot after F's top-left cell begins. The pixel just
        // before it must be gap, and the pixel at it must already be sticker.
        const int gapX = static_cast<int>((place.x + static_cast<float>(firstX + 1) * place.unit) * scale);
        const int gapY = static_cast<int>((place.y + (static_cast<float>(firstY) + 0.5f) * place.unit) * scale);
        EXPECT_EQ(kBackground, shot.Argb(gapX - 1, gapY)) << c.size << "x" << c.size;
        EXPECT_NE(kBackground, shot.Argb(gapX, gapY)) << c.size << "x" << c.size;
    }
}

// Runs every case twice, with the window at scale 1 and at scale 2.
INSTANTIATE_TEST_SUITE_P(WindowScales, ScramblePictureReadBack, ::testing::Values(100, 200));

}  // namespace
}  // namespace enginetest
