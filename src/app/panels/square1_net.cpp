#include <cmath>

#include "app/panels/puzzle_nets.h"
#include "puzzles/square1_state.h"

namespace {

// Held yellow side up, green in front: U yellow, D white; F green, R
// orange, B blue, L red round the sides.
constexpr uint32_t kTop = 0xFFFFD500u, kBottom = 0xFFFFFFFFu;
constexpr uint32_t kFront = 0xFF009E60u, kRight = 0xFFFF5800u, kBack = 0xFF0051BAu, kLeft = 0xFFC41E3Au;

// The side colours of each piece as it sits solved: an edge's one; a
// corner's two, the first on the slot where it begins, going clockwise as
// seen from above.
const uint32_t kEdgeSide[8] = {kRight, kFront, kLeft, kBack, kRight, kFront, kLeft, kBack};
const uint32_t kCornerSides[8][2] = {{kBack, kRight}, {kRight, kFront}, {kFront, kLeft}, {kLeft, kBack},
                                     {kBack, kRight}, {kRight, kFront}, {kFront, kLeft}, {kLeft, kBack}};

constexpr float kPi = 3.14159265358979f;
constexpr float kBand = 0.22f;  // the sides' stickers, outside a layer of apothem 1
constexpr float kKeep = 0.9f;   // of each sticker; the rest is the gap
const float kOuter = std::sqrt(2.0f) * (1.0f + kBand);  // farthest any sticker reaches from a layer's centre
constexpr float kLayerGap = 0.3f;
constexpr float kBarGap = 0.12f, kBarHeight = 0.24f;

// A layer drawn about (cx, cy); seen from above, or from below with the
// front still nearest (so left and right swap).
struct LayerView {
    float cx, cy;
    bool fromBelow;
    // The point at `radius` from the centre in direction `degrees`,
    // measured clockwise from the back as seen from above.
    void At(float degrees, float radius, float* x, float* y) const {
        const float a = degrees * kPi / 180.0f;
        *x = cx + (fromBelow ? -1.0f : 1.0f) * radius * std::sin(a);
        *y = cy - radius * std::cos(a);
    }
};

// Slot k of a layer begins this far round from the back; the cube's faces
// then lie square to the picture, and the slice's cut leans a little.
float SlotAngle(int slot) { return 15.0f + 30.0f * static_cast<float>(slot); }

void AddSticker(PuzzlePicture* picture, const LayerView& view, int count, const float* degrees, const float* radii,
                uint32_t argb) {
    float xs[4], ys[4];
    for (int i = 0; i < count; ++i) view.At(degrees[i], radii[i], &xs[i], &ys[i]);
    AddPolygon(picture, count, xs, ys, argb);
    ShrinkPolygon(&picture->polygons.back(), kKeep);
}

// A side sticker along the rim from (a0, r0) to (a1, r1), pushed outwards.
void AddSide(PuzzlePicture* picture, const LayerView& view, float a0, float r0, float a1, float r1, uint32_t argb) {
    const float out = 1.0f + kBand;
    const float degrees[4] = {a0, a1, a1, a0};
    const float radii[4] = {r0, r1, r1 * out, r0 * out};
    AddSticker(picture, view, 4, degrees, radii, argb);
}

void AddLayer(PuzzlePicture* picture, const Square1State& state, int layer, const LayerView& view) {
    const float rim = 1.0f / std::cos(kPi / 12.0f);  // where a 30-degree wedge meets the rim
    const float tip = std::sqrt(2.0f);                // a corner's outer point
    const unsigned shape = Square1LayerShape(state, layer);
    for (int slot = 0; slot < Square1State::kLayerSlots; ++slot) {
        if (!(shape & (1u << slot))) continue;  // the second half of a corner
        const int piece = state.slots[static_cast<size_t>(layer * Square1State::kLayerSlots + slot)];
        const bool upper = piece < 4 || (piece >= 8 && piece < 12);
        const uint32_t face = upper ? kTop : kBottom;
        const float a = SlotAngle(slot);
        if (piece >= Square1State::kCorners) {
            const float degrees[3] = {a, a + 30.0f, a};
            const float radii[3] = {0.0f, rim, rim};
            AddSticker(picture, view, 3, degrees, radii, face);
            AddSide(picture, view, a, rim, a + 30.0f, rim, kEdgeSide[piece - Square1State::kCorners]);
            continue;
        }
        const float degrees[4] = {a, a, a + 30.0f, a + 60.0f};
        const float radii[4] = {0.0f, rim, tip, rim};
        AddSticker(picture, view, 4, degrees, radii, face);
        // A corner that went to the other layer was turned over on the way,
        // which reverses the order of its sides going round.
        const bool home = (piece < 4) == (layer == 0);
        const uint32_t first = kCornerSides[piece][home ? 0 : 1], second = kCornerSides[piece][home ? 1 : 0];
        AddSide(picture, view, a, rim, a + 30.0f, tip, first);
        AddSide(picture, view, a + 30.0f, tip, a + 60.0f, rim, second);
    }
}

}  // namespace

PuzzlePicture Square1Net(const Square1State& state) {
    PuzzlePicture picture;
    const LayerView top = {kOuter, kOuter, false};
    const LayerView bottom = {3.0f * kOuter + kLayerGap, kOuter, true};
    AddLayer(&picture, state, 0, top);
    AddLayer(&picture, state, 1, bottom);

    // The middle layer's front, under the top layer: the slice's cut crosses
    // the front at the slot 6 boundary; right of it the half that a "/" turns
    // over shows the back's colour while it is turned.
    float cutX = 0.0f, unused = 0.0f;
    top.At(SlotAngle(6), 1.0f, &cutX, &unused);
    const float left = top.cx - (1.0f + kBand), right = top.cx + (1.0f + kBand);
    const float barTop = 2.0f * kOuter + kBarGap, barBottom = barTop + kBarHeight;
    const float fixedXs[4] = {left, cutX, cutX, left}, turningXs[4] = {cutX, right, right, cutX};
    const float ys[4] = {barTop, barTop, barBottom, barBottom};
    AddPolygon(&picture, 4, fixedXs, ys, kFront);
    ShrinkPolygon(&picture.polygons.back(), kKeep);
    AddPolygon(&picture, 4, turningXs, ys, state.middleFlipped ? kBack : kFront);
    ShrinkPolygon(&picture.polygons.back(), kKeep);

    // The size does not follow the layers' shapes, so the picture keeps its
    // size from one scramble to the next.
    picture.width = 4.0f * kOuter + kLayerGap;
    picture.height = barBottom;
    return picture;
}
