#include <cmath>

#include "app/panels/puzzle_nets.h"
#include "puzzles/megaminx_model.h"

namespace {

// The usual twelve: U white, F green, R red, BR blue, BL yellow, L purple;
// and opposite each, a lighter or paler relative: D grey, B light green,
// DBR orange (opposite L), DR cream (opposite BL), DL light blue (opposite BR),
// DBL pink (opposite R).
const uint32_t kMegaminxColours[MEGAMINX_FACES] = {
    0xFFFFFFFFu, 0xFF008A3Eu, 0xFFD0202Au, 0xFF1E50C8u, 0xFFFFD500u, 0xFF7A2FB8u,
    0xFF9AA0A6u, 0xFF7CD44Cu, 0xFFFF7A1Au, 0xFFF2E2B0u, 0xFF6EC6F0u, 0xFFF48FB1u,
};

constexpr float kPi = 3.14159265358979f;
constexpr float kKeep = 0.86f;   // of each sticker; the rest is the gap
constexpr float kCut = 0.3f;     // where the cuts meet an edge, as a share of it
constexpr float kRadius = 1.0f;  // a face's circumradius

struct Point {
    float x, y;
};
Point Lerp(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// One pentagon, corner 0 at angle `start` (radians, y down, so growing
// angles go clockwise on screen), and its eleven stickers.
void AddFace(PuzzlePicture* picture, const CMegaminxModel& megaminx, int face, Point centre, float start) {
    Point corner[5], inner[5], near[5], far[5];
    for (int i = 0; i < 5; ++i) {
        const float angle = start + 2.0f * kPi * static_cast<float>(i) / 5.0f;
        corner[i] = {centre.x + kRadius * std::cos(angle), centre.y + kRadius * std::sin(angle)};
    }
    // With the centre's corners this far in, each corner sticker is a
    // parallelogram: two sides along the face's edges, two along the cuts.
    const float in = 1.0f - kCut * 1.381966f;
    for (int i = 0; i < 5; ++i) {
        inner[i] = Lerp(centre, corner[i], in);
        near[i] = Lerp(corner[i], corner[(i + 1) % 5], kCut);         // on edge i, by corner i
        far[i] = Lerp(corner[i], corner[(i + 1) % 5], 1.0f - kCut);  // on edge i, by corner i + 1
    }
    auto add = [&](int count, const Point* points, int sticker) {
        float xs[5], ys[5];
        for (int k = 0; k < count; ++k) xs[k] = points[k].x, ys[k] = points[k].y;
        int colour = megaminx.Sticker(face, sticker);
        AddPolygon(picture, count, xs, ys, kMegaminxColours[colour >= 0 ? colour : 0]);
        ShrinkPolygon(&picture->polygons.back(), kKeep);
    };
    add(5, inner, 0);
    for (int i = 0; i < 5; ++i) {
        const Point cornerSticker[4] = {corner[i], near[i], inner[i], far[(i + 4) % 5]};
        add(4, cornerSticker, 1 + 2 * i);
        const Point edgeSticker[4] = {near[i], far[i], inner[(i + 1) % 5], inner[i]};
        add(4, edgeSticker, 2 + 2 * i);
    }
}

// A flower: the middle face pointing up at `centre`, and on its edges 0 to
// 4 (edge i runs from corner i to corner i + 1, clockwise from the top) the
// faces `petals`, each pointing away from the middle.
void AddFlower(PuzzlePicture* picture, const CMegaminxModel& megaminx, int middle, const int* petals, Point centre) {
    const float up = -kPi / 2.0f;
    AddFace(picture, megaminx, middle, centre, up);
    const float apothem = kRadius * std::cos(kPi / 5.0f);
    for (int edge = 0; edge < 5; ++edge) {
        // The edge's outward direction lies half way between its corners.
        const float out = up + 2.0f * kPi * (static_cast<float>(edge) + 0.5f) / 5.0f;
        const Point petal = {centre.x + 2.0f * apothem * std::cos(out), centre.y + 2.0f * apothem * std::sin(out)};
        AddFace(picture, megaminx, petals[edge], petal, out);
    }
}

}  // namespace

PuzzlePicture MegaminxNet(const CMegaminxModel& megaminx) {
    // Clockwise from the top: BR on edge 0 (upper right), R, F (bottom), L, BL.
    static const int kUpperPetals[5] = {MEGAMINX_BR, MEGAMINX_R, MEGAMINX_F, MEGAMINX_L, MEGAMINX_BL};
    static const int kLowerPetals[5] = {MEGAMINX_DR, MEGAMINX_DBR, MEGAMINX_B, MEGAMINX_DBL, MEGAMINX_DL};
    PuzzlePicture picture;
    // A flower is about 5 radii wide; the second one sits a little over that
    // to the right.
    AddFlower(&picture, megaminx, MEGAMINX_U, kUpperPetals, {0.0f, 0.0f});
    AddFlower(&picture, megaminx, MEGAMINX_D, kLowerPetals, {5.6f * kRadius, 0.0f});
    FitPictureToOrigin(&picture);
    return picture;
}
