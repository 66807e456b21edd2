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

// A face with its point at (x, y), pointing up or down. Row r (0 to 2,
// counted from the point) holds triangles 0 to 2r, the even ones pointing the
// way the face points. Stickers are numbered in reading order as the net
// shows the face: top row first, so r * r + j on a face pointing up, and 0..4,
// 5..7, 8 from the wide row to the point on a face pointing down.
void AddFace(PuzzlePicture* picture, const CPyraminxModel& pyraminx, int face, float x, float y, bool up) {
    static const int kFirstIndexDown[3] = {8, 5, 0};
    const float away = up ? kRowHeight : -kRowHeight;  // from the point towards the wide side
    for (int row = 0; row < 3; ++row) {
        const float near = y + static_cast<float>(row) * away, far = near + away;
        for (int j = 0; j <= 2 * row; ++j) {
            float xs[3], ys[3];
            if (j % 2 == 0) {  // its point towards the face's point, its base away from it
                const float left = x - static_cast<float>(row + 1) / 2.0f + static_cast<float>(j / 2);
                xs[0] = left, ys[0] = far, xs[1] = left + 1.0f, ys[1] = far, xs[2] = left + 0.5f, ys[2] = near;
            } else {
                const float left = x - static_cast<float>(row) / 2.0f + static_cast<float>(j / 2);
                xs[0] = left, ys[0] = near, xs[1] = left + 1.0f, ys[1] = near, xs[2] = left + 0.5f, ys[2] = far;
            }
            const int index = up ? row * row + j : kFirstIndexDown[row] + j;
            AddTriangle(picture, xs, ys, kPyraminxColours[pyraminx.Sticker(face, index)]);
        }
    }
}

}  // namespace

PuzzlePicture PyraminxNet(const CPyraminxModel& pyraminx) {
    // A big triangle pointing down, of side 6: its top edge runs from B to B
    // through U at (3, 0); L's and R's points are at half height, D's at the bottom.
    PuzzlePicture picture;
    const float h = 3.0f * kRowHeight;  // a face's height
    AddFace(&picture, pyraminx, PYRAMINX_F, 3.0f, 0.0f, true);
    AddFace(&picture, pyraminx, PYRAMINX_L, 1.5f, h, false);
    AddFace(&picture, pyraminx, PYRAMINX_R, 4.5f, h, false);
    AddFace(&picture, pyraminx, PYRAMINX_D, 3.0f, 2.0f * h, false);
    FitPictureToOrigin(&picture);
    return picture;
}
