// PuzzlePicture: a scrambled puzzle as flat coloured polygons, in the
// picture's own units, ready to be fitted into a box and drawn.
//
// MakePuzzlePicture reads a scramble text onto the puzzle's model and lays
// out its stickers: a cube as the usual net (4N x 3N cells), the Pyraminx as
// its flat triangle, the Megaminx as two flowers and the Square-1 as its two
// layers, each in the colours cubers know it by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PicturePolygon {
    int count = 0;  // 3 to 5 corners, in order round the polygon
    float x[5] = {};
    float y[5] = {};
    uint32_t argb = 0;
};

struct PuzzlePicture {
    // The picture spans (0, 0) to (width, height), y down.
    float width = 0.0f;
    float height = 0.0f;
    // Cube nets: every polygon is a whole cell of a 1 x 1 grid, to be drawn a
    // whole number of window pixels wide, less a gap of at least one pixel, so
    // that stickers stay crisp and evenly spaced at any size. Other pictures
    // carry their gaps in their polygons.
    bool cells = false;
    std::vector<PicturePolygon> polygons;
};

enum PictureOutcome {
    PICTURE_NONE,        // the puzzle has no picture, or its scramble is "n/a"
    PICTURE_DRAWN,       // `picture` holds it
    PICTURE_UNREADABLE,  // the text has a move the puzzle's model does not know
};

// Lays out the puzzle of catalogue index `puzzle` after `scramble`.
PictureOutcome MakePuzzlePicture(int puzzle, const std::string& scramble, PuzzlePicture* picture);

// Building blocks for the nets.
void AddPolygon(PuzzlePicture* picture, int count, const float* xs, const float* ys, uint32_t argb);
// The polygon drawn `keep` times its size about its centroid (a gap around it).
void ShrinkPolygon(PicturePolygon* polygon, float keep);
// Moves the picture so that its polygons begin at (0, 0), and sets its size.
void FitPictureToOrigin(PuzzlePicture* picture);
