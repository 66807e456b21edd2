/*
 * Draws a random sliceable Square-1 state. It lists the sliceable layer shapes, counts the top and
 * bottom pairs with 8 corners between them, draws a pair, shuffles corners and edges, draws the
 * middle and fills the shapes. A solved result is drawn again.
 */
#include "puzzles/square1_random_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxDraws = 64;  // only a broken random function draws solved so often
constexpr int kLayerSlots = Square1State::kLayerSlots;
constexpr int kMaxLayerCorners = 6;

// Clamping keeps every later index in range whatever the random function returns.
int Draw(const RandomInt& random, int min, int max) {
    return std::clamp(random(min, max), min, max);
}

// In increasing shape number, which fixes the order ShapeAt counts in.
std::vector<unsigned> SliceableLayerShapes() {
    std::vector<unsigned> shapes;
    for (unsigned shape = 0; shape < (1u << kLayerSlots); ++shape)
        if (IsSquare1LayerShape(shape) && IsSliceableLayer(shape)) shapes.push_back(shape);
    return shapes;
}

// The shape numbered `index` in the order RandomSquare1State states.
std::pair<unsigned, unsigned> ShapeAt(const std::vector<unsigned>& layers, int index) {
    // A top whose block of matching bottoms, byCorners[8 - corners], lies wholly before the index
    // is skipped; otherwise the bottoms with that many corners are counted through. Example: index
    // 5 against a first block of 3 moves on as 2.
    std::array<int, kMaxLayerCorners + 1> byCorners{};
    for (unsigned shape : layers) ++byCorners[Square1LayerCorners(shape)];
    for (unsigned top : layers) {
        const int bottomCorners = Square1State::kCorners - Square1LayerCorners(top);
        if (bottomCorners < 0 || bottomCorners > kMaxLayerCorners) continue;
        if (index >= byCorners[bottomCorners]) {
            index -= byCorners[bottomCorners];
            continue;
        }
        for (unsigned bottom : layers) {
            if (Square1LayerCorners(bottom) != bottomCorners) continue;
            if (index-- == 0) return {top, bottom};
        }
    }
    return {layers.front(), layers.front()};  // not reached: the index is in range
}

int ShapeCount(const std::vector<unsigned>& layers) {
    std::array<int, kMaxLayerCorners + 1> byCorners{};
    for (unsigned shape : layers) ++byCorners[Square1LayerCorners(shape)];
    int count = 0;
    for (int corners = 0; corners <= kMaxLayerCorners; ++corners) {
        const int other = Square1State::kCorners - corners;
        if (other >= 0 && other <= kMaxLayerCorners) count += byCorners[corners] * byCorners[other];
    }
    return count;
}

// Fisher-Yates over first..first+7 with seven draws, random(i, 7) for i = 0..6.
std::array<uint8_t, 8> Shuffled(const RandomInt& random, uint8_t first) {
    std::array<uint8_t, 8> pieces{};
    for (int i = 0; i < 8; ++i) pieces[i] = static_cast<uint8_t>(first + i);
    for (int i = 0; i < 7; ++i) std::swap(pieces[i], pieces[Draw(random, i, 7)]);
    return pieces;
}

Square1State DrawOnce(const RandomInt& random, const std::vector<unsigned>& layers, int shapes) {
    const auto [top, bottom] = ShapeAt(layers, Draw(random, 0, shapes - 1));
    const std::array<uint8_t, 8> corners = Shuffled(random, 0);
    const std::array<uint8_t, 8> edges = Shuffled(random, Square1State::kCorners);
    Square1State state;
    state.middleFlipped = Draw(random, 0, 1) == 1;

    int corner = 0;
    int edge = 0;
    const unsigned shapeOf[2] = {top, bottom};
    for (int layer = 0; layer < 2; ++layer) {
        const unsigned shape = shapeOf[layer];
        for (int slot = 0; slot < kLayerSlots; ++slot) {
            if (!(shape & (1u << slot))) continue;
            uint8_t* place = &state.slots[layer * kLayerSlots + slot];
            // Sliceable: a piece begins at slot 0, so no corner wraps round.
            const bool isCorner = slot + 1 < kLayerSlots && !(shape & (1u << (slot + 1)));
            // A corner fills two slots with one number, so a layer with c corners holds 12 - 2c
            // edges. Two layers with 8 corners together thus use exactly 8 edges: 4 and 4 corners
            // give 4 and 4 edges.
            if (isCorner) {
                place[0] = place[1] = corners[corner++];
            } else {
                place[0] = edges[edge++];
            }
        }
    }
    return state;
}

}  // namespace

Square1State RandomSquare1State(const RandomInt& random) {
    const Square1State solved = Square1State::Solved();
    // Without a random function nothing is drawn and the solved state is returned.
    if (!random) return solved;
    const std::vector<unsigned> layers = SliceableLayerShapes();
    const int shapes = ShapeCount(layers);
    Square1State state = DrawOnce(random, layers, shapes);
    // At most kMaxDraws calls of DrawOnce, the first included.
    for (int draws = 1; state == solved && draws < kMaxDraws; ++draws)
        state = DrawOnce(random, layers, shapes);
    return state;
}
