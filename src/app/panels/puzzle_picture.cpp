/*
 * Turns a catalogue puzzle and a scramble text into a PuzzlePicture by applying the text to that
 * puzzle's model and passing the model to its net builder; it also holds the polygon helpers the
 * net builders use. Cube sizes share one path through CubeSize, while the Pyraminx, Megaminx and
 * Square-1 each have their own branch. Any other puzzle, or the text "n/a", gives no picture. A
 * net builder appends polygons with AddPolygon and may shrink each one with ShrinkPolygon to leave
 * a gap. FitPictureToOrigin can then move the result to start at (0, 0) and record its size.
 */
#include "app/panels/puzzle_picture.h"

#include <algorithm>
#include <limits>

#include "app/panels/puzzle_nets.h"
#include "puzzles/catalogue.h"
#include "puzzles/cube_model.h"
#include "puzzles/megaminx_model.h"
#include "puzzles/pyraminx_model.h"
#include "puzzles/square1_notation.h"
#include "puzzles/square1_state.h"

namespace {

// A puzzle without a scramble shows this text (and no picture).
bool NotApplicable(const std::string& scramble) { return scramble == "n/a"; }

// Gives the edge count for puzzles drawn on the cube model, or 0 for any other puzzle; the 0 makes
// the if-with-initializer in MakePuzzlePicture fall through to its switch.
int CubeSize(int puzzle) {
    switch (puzzle) {
    case PUZZLE_2X2X2: return 2;
    case PUZZLE_3X3X3: return 3;
    case PUZZLE_4X4X4: return 4;
    case PUZZLE_5X5X5: return 5;
    case PUZZLE_6X6X6: return 6;
    case PUZZLE_7X7X7: return 7;
    // A 3x3x3 mechanism in another shape: its scrambles are the 3x3x3's.
    case PUZZLE_MASTER_PYRAMORPHINX: return 3;
    default: return 0;
    }
}

}  // namespace

// The picture is reset first, so on every outcome but PICTURE_DRAWN the caller holds an empty
// picture of zero size, never the one from an earlier call.
PictureOutcome MakePuzzlePicture(int puzzle, const std::string& scramble, PuzzlePicture* picture) {
    *picture = PuzzlePicture();
    if (NotApplicable(scramble)) return PICTURE_NONE;
    // Cube sizes are tried before the switch, so the master pyramorphinx is drawn as a 3x3x3 net.
    if (int size = CubeSize(puzzle)) {
        CCubeModel cube(size);
        if (!cube.Apply(scramble)) return PICTURE_UNREADABLE;
        *picture = CubeNet(cube);
        return PICTURE_DRAWN;
    }
    switch (puzzle) {
    case PUZZLE_PYRAMINX: {
        CPyraminxModel pyraminx;
        if (!pyraminx.Apply(scramble)) return PICTURE_UNREADABLE;
        *picture = PyraminxNet(pyraminx);
        return PICTURE_DRAWN;
    }
    case PUZZLE_MEGAMINX: {
        CMegaminxModel megaminx;
        if (!megaminx.Apply(scramble)) return PICTURE_UNREADABLE;
        *picture = MegaminxNet(megaminx);
        return PICTURE_DRAWN;
    }
    case PUZZLE_SQUARE_1: {
        Square1State state = Square1State::Solved();
        if (!ApplySquare1Scramble(scramble, &state)) return PICTURE_UNREADABLE;
        *picture = Square1Net(state);
        return PICTURE_DRAWN;
    }
    default: return PICTURE_NONE;
    }
}

void AddPolygon(PuzzlePicture* picture, int count, const float* xs, const float* ys, uint32_t argb) {
    PicturePolygon polygon;
    // A polygon holds at most five corners, so a count of 7 keeps only the first 5; xs and ys must
    // each hold at least min(count, 5) values.
    polygon.count = std::min(count, 5);
    for (int i = 0; i < polygon.count; ++i) {
        polygon.x[i] = xs[i];
        polygon.y[i] = ys[i];
    }
    polygon.argb = argb;
    picture->polygons.push_back(polygon);
}

void ShrinkPolygon(PicturePolygon* polygon, float keep) {
    if (polygon->count == 0) return;
    float cx = 0.0f, cy = 0.0f;
    for (int i = 0; i < polygon->count; ++i) {
        cx += polygon->x[i];
        cy += polygon->y[i];
    }
    cx /= static_cast<float>(polygon->count);
    cy /= static_cast<float>(polygon->count);
    for (int i = 0; i < polygon->count; ++i) {
        polygon->x[i] = cx + (polygon->x[i] - cx) * keep;
        polygon->y[i] = cy + (polygon->y[i] - cy) * keep;
    }
}

void FitPictureToOrigin(PuzzlePicture* picture) {
    if (picture->polygons.empty()) {
        picture->width = picture->height = 0.0f;
        return;
    }
    // The bounds start at the extreme float values so that the first corner sets all four;
    // lowest() is used because min() is the smallest positive float.
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (const PicturePolygon& polygon : picture->polygons)
        for (int i = 0; i < polygon.count; ++i) {
            left = std::min(left, polygon.x[i]);
            right = std::max(right, polygon.x[i]);
            top = std::min(top, polygon.y[i]);
            bottom = std::max(bottom, polygon.y[i]);
        }
    for (PicturePolygon& polygon : picture->polygons)
        for (int i = 0; i < polygon.count; ++i) {
            polygon.x[i] -= left;
            polygon.y[i] -= top;
        }
    // Example: corners spanning x from -1.5 to 4.5 are shifted to 0..6, which gives a width of 6.
    picture->width = right - left;
    picture->height = bottom - top;
}
