#include <cmath>

#include "app/panels/puzzle_nets.h"
#include "puzzles/pyraminx_model.h"

namespace {

// The usual colours: F green, L red, R blue, D yellow.
const uint32_t kPyraminxColours[PYRAMINX_FACES] = {0xFF009E60u, 0xFFD0202Au, 0xFF0051BAu, 0xFFFFD500u};

// Each small triangle keeps this much of its size; the rest is the gap.
constexpr float kKeep = 0.82f;

const float kRowHeight = std::sqrt(3.0f) / 2.0f;  // of a small triangle of side 1

void AddTriangle(PuzzlePicture* picture, const float* xs, const float* ys, uint32_t argb) {
    AddPolygon(picture, 3, xs, ys, argb);
    ShrinkPolygon(&picture->polygons.back(), kKeep);
}

// A face pointing up, its point at (x, y): rows 0 to 2 from the point, row r
// holding triangles 0 to 2r, which are numbered r * r + j in reading order.
void AddFacePointingUp(PuzzlePicture* picture, const CPyraminxModel& pyraminx, int face, float x, float y) {
    for (int row = 0; row < 3; ++row) {
        const float top = y + static_cast<float>(row) * kRowHeight, bottom = top + kRowHeight;
        for (int j = 0; j <= 2 * row; ++j) {
            float xs[3], ys[3];
            if (j % 2 == 0) {  // points up, as the face does
                const float left = x - static_cast<float>(row + 1) / 2.0f + static_cast<float>(j / 2);
                xs[0] = left, ys[0] = bottom, xs[1] = left + 1.0f, ys[1] = bottom, xs[2] = left + 0.5f, ys[2] = top;
            } else {
                const float left = x - static_cast<float>(row) / 2.0f + static_cast<float>(j / 2);
                xs[0] = left, ys[0] = top, xs[1] = left + 1.0f, ys[1] = top, xs[2] = left + 0.5f, ys[2] = bottom;
            }
            AddTriangle(picture, xs, ys, kPyraminxColours[pyraminx.Sticker(face, row * row + j)]);
        }
    }
}

// A face pointing down, its point at (x, y): row r (from the point) holds
// triangles 0 to 2r; reading order starts at the top row, so row 2 is
// numbered 0..4, row 1 5..7 and the point 8.
void AddFacePointingDown(PuzzlePicture* picture, const CPyraminxModel& pyraminx, int face, float x, float y) {
    static const int kFirstIndex[3] = {8, 5, 0};
    for (int row = 0; row < 3; ++row) {
        const float bottom = y - static_cast<float>(row) * kRowHeight, top = bottom - kRowHeight;
        for (int j = 0; j <= 2 * row; ++j) {
            float xs[3], ys[3];
            if (j % 2 == 0) {  // points down, as the face does
                const float left = x - static_cast<float>(row + 1) / 2.0f + static_cast<float>(j / 2);
                xs[0] = left, ys[0] = top, xs[1] = left + 1.0f, ys[1] = top, xs[2] = left + 0.5f, ys[2] = bottom;
            } else {
                const float left = x - static_cast<float>(row) / 2.0f + static_cast<float>(j / 2);
                xs[0] = left, ys[0] = bottom, xs[1] = left + 1.0f, ys[1] = bottom, xs[2] = left + 0.5f, ys[2] = top;
            }
            AddTriangle(picture, xs, ys, kPyraminxColours[pyraminx.Sticker(face, kFirstIndex[row] + j)]);
        }
    }
}

}  // namespace

PuzzlePicture PyraminxNet(const CPyraminxModel& pyraminx) {
    // A big triangle pointing down, of side 6: its top edge runs from B to B
    // through U at (3, 0); L's and R's points are at half height, D's at the bottom.
    PuzzlePicture picture;
    const float h = 3.0f * kRowHeight;  // a face's height
    AddFacePointingUp(&picture, pyraminx, PYRAMINX_F, 3.0f, 0.0f);
    AddFacePointingDown(&picture, pyraminx, PYRAMINX_L, 1.5f, h);
    AddFacePointingDown(&picture, pyraminx, PYRAMINX_R, 4.5f, h);
    AddFacePointingDown(&picture, pyraminx, PYRAMINX_D, 3.0f, 2.0f * h);
    FitPictureToOrigin(&picture);
    return picture;
}
