/*
 * Builds a flat cross-shaped picture of a cube: the six n×n faces are laid out on a grid 4n cells
 * wide and 3n high, one unit square per sticker. CubeNetCell turns a face, row and column into a
 * grid cell, and CubeNet walks every sticker of the model through it and adds a square coloured
 * from the table.
 */
#include "puzzles/cube_model.h"
#include "app/panels/puzzle_nets.h"

const uint32_t kCubeColours[6] = {
    0xFFFFFFFFu,  // U white
    0xFFC41E3Au,  // R red
    0xFF009E60u,  // F green
    0xFFFFD500u,  // D yellow
    0xFFFF5800u,  // L orange
    0xFF0051BAu,  // B blue
};

// Example for size 3, face F (index 2), row 0, column 2: x = 1 * 3 + 2 = 5, y = 1 * 3 + 0 = 3.
void CubeNetCell(int size, int face, int row, int column, int* x, int* y) {
    // Where each face's top-left cell sits, in faces: U (1, 0), R (2, 1),
    // F (1, 1), D (1, 2), L (0, 1), B (3, 1).
    static const int kFaceColumn[CUBE_FACES] = {1, 2, 1, 1, 0, 3};
    static const int kFaceRow[CUBE_FACES] = {0, 1, 1, 2, 1, 1};
    *x = kFaceColumn[face] * size + column;
    *y = kFaceRow[face] * size + row;
}

PuzzlePicture CubeNet(const CCubeModel& cube) {
    PuzzlePicture picture;
    const int n = cube.Size();
    picture.cells = true;
    picture.width = static_cast<float>(4 * n);
    picture.height = static_cast<float>(3 * n);
    // One polygon per sticker, six faces of n × n, so the vector never grows during the loops.
    picture.polygons.reserve(static_cast<size_t>(6 * n * n));
    for (int face = 0; face < CUBE_FACES; ++face)
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column) {
                int x = 0, y = 0;
                CubeNetCell(n, face, row, column, &x, &y);
                const float left = static_cast<float>(x), top = static_cast<float>(y);
                const float xs[4] = {left, left + 1.0f, left + 1.0f, left};
                const float ys[4] = {top, top, top + 1.0f, top + 1.0f};
                const int colour = cube.Sticker(face, row, column);
                // A sticker value outside 0 to 5 is drawn in the colour of entry 0 rather than
                // reading past the table.
                AddPolygon(&picture, 4, xs, ys, kCubeColours[colour >= 0 && colour < 6 ? colour : 0]);
            }
    return picture;
}
