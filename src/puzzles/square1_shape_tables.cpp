/*
 * Builds the first phase's tables over sliceable layer shapes: an index for each shape, the turn
 * and slice steps between indices with the parity change each one causes, and the slice distance
 * from every shape and parity to the goal. Every flip is measured on a representative state whose
 * pieces are numbered in reading order. That state starts at even parity, so the parity read after
 * the move is the move's change. The change depends only on the shapes, because the positions the
 * pieces are read from do. The constructor fills the index, then the turns and the slices, and
 * only then calls BuildDistances, which reads both step tables.
 */
#include "puzzles/square1_shape_tables.h"

#include <algorithm>

namespace {

constexpr int kLayerSlots = Square1State::kLayerSlots;
constexpr uint8_t kNoPiece = 0xff;

// A stand-in state with the given layer shapes whose pieces are numbered in
// reading order, so its parity is even; `bottom` may be left empty (no
// beginning read there) to look at the top layer alone.
Square1State Representative(unsigned top, unsigned bottom, bool withBottom) {
    Square1State state;
    // Slots that no layer fills stay 0xff, so a bottom that is not built reads as one piece with
    // no beginning and adds nothing to the parity.
    state.slots.fill(kNoPiece);
    uint8_t next = 0;
    for (int layer = 0; layer < (withBottom ? 2 : 1); ++layer) {
        const unsigned shape = layer == 0 ? top : bottom;
        for (int slot = 0; slot < kLayerSlots; ++slot) {
            uint8_t& place = state.slots[layer * kLayerSlots + slot];
            // A beginning takes the next number, and any other slot repeats the slot before it, so
            // a corner's second slot carries the corner's number. Callers here pass only sliceable
            // shapes, whose slot 0 is a beginning, so slot 0 never repeats.
            place = (shape & (1u << slot)) ? next++ : state.slots[layer * kLayerSlots + slot - 1];
        }
    }
    return state;
}

}  // namespace

CSquare1ShapeTables::CSquare1ShapeTables(const Square1State& cubeGoal)
    : m_layerIndex(1u << kLayerSlots, -1),
      m_goalTop(Square1LayerShape(cubeGoal, 0)),
      m_goalBottom(Square1LayerShape(cubeGoal, 1)) {
    // Only shapes that some layer can take and that let the slice through get an index, in
    // increasing order of their 12-bit value; every other mask keeps -1.
    for (unsigned shape = 0; shape < (1u << kLayerSlots); ++shape) {
        if (!IsSquare1LayerShape(shape) || !IsSliceableLayer(shape)) continue;
        m_layerIndex[shape] = static_cast<int16_t>(m_layerShapes.size());
        m_layerShapes.push_back(static_cast<uint16_t>(shape));
    }
    const int layers = LayerCount();

    // Turning a layer moves the pieces that pass slot 0 to the front of its read.
    m_turns.resize(static_cast<size_t>(layers) * kLayerSlots);
    for (int index = 0; index < layers; ++index) {
        for (int steps = 0; steps < kLayerSlots; ++steps) {
            Step& step = m_turns[index * kLayerSlots + steps];
            // to is -1 when the turned layer blocks the slice, and such a step keeps flip 0.
            const int to = LayerIndex(RotateSquare1Layer(m_layerShapes[index], steps));
            step.to = to;
            step.flip = 0;
            if (to < 0) continue;
            Square1State state = Representative(m_layerShapes[index], 0, false);
            // A bottom turn of 0 leaves the empty bottom alone, and because the representative
            // starts even, the parity read afterwards is the turn's change.
            TwistSquare1(state, steps, 0);
            step.flip = Square1ReadingParity(state);
        }
    }

    m_slices.resize(static_cast<size_t>(layers) * layers);
    for (int top = 0; top < layers; ++top) {
        for (int bottom = 0; bottom < layers; ++bottom) {
            Step& step = m_slices[top * layers + bottom];
            step = {-1, 0};
            const unsigned topShape = m_layerShapes[top];
            const unsigned bottomShape = m_layerShapes[bottom];
            // Layers whose corners do not add up to 8 cannot be on one puzzle, so that pair keeps
            // {-1, 0}.
            if (Square1LayerCorners(topShape) + Square1LayerCorners(bottomShape) !=
                Square1State::kCorners)
                continue;
            Square1State state = Representative(topShape, bottomShape, true);
            SliceSquare1(state);
            // For example, with 10 layer indices, a result with top index 3 and bottom index 7
            // gives to = 3 * 10 + 7 = 37.
            step.to = LayerIndex(Square1LayerShape(state, 0)) * layers +
                      LayerIndex(Square1LayerShape(state, 1));
            step.flip = Square1ReadingParity(state);
        }
    }

    BuildDistances(Square1ReadingParity(cubeGoal));
}

int CSquare1ShapeTables::LayerIndex(unsigned shape) const {
    // Masks beyond 12 bits give -1, just as valid but unsliceable shapes do.
    return shape < m_layerIndex.size() ? m_layerIndex[shape] : -1;
}

bool CSquare1ShapeTables::CubeTwist(int shape, int* top, int* bottom) const {
    const int layers = LayerCount();
    // With LayerCount() L, shape s has top index s / L and bottom index s % L.
    const unsigned topShape = m_layerShapes[shape / layers];
    const unsigned bottomShape = m_layerShapes[shape % layers];
    // Only twists 0 to 2 are tried, top first, and the first pair that matches both goal layers is
    // returned; the bottom is compared after turning it -y. On false, *top and *bottom are left as
    // they were.
    for (int x = 0; x < 3; ++x) {
        if (RotateSquare1Layer(topShape, x) != m_goalTop) continue;
        for (int y = 0; y < 3; ++y) {
            if (RotateSquare1Layer(bottomShape, -y) != m_goalBottom) continue;
            *top = x;
            *bottom = y;
            return true;
        }
    }
    return false;
}

// Breadth first from the goals backwards: the shapes one slice before a
// shape are the sliceable turns of the shape sliced.
void CSquare1ShapeTables::BuildDistances(int goalParity) {
    const int layers = LayerCount();
    const int shapes = layers * layers;
    // Two entries per shape, one for each parity; -1 means not reached, and it stays for any pair
    // the search never reaches.
    m_distances.assign(static_cast<size_t>(shapes) * 2, -1);
    std::vector<int> frontier;
    for (int shape = 0; shape < shapes; ++shape) {
        int x = 0;
        int y = 0;
        // A seed must be a shape the slice can act on and a twist away from the goal's shape.
        if (m_slices[shape].to < 0 || !CubeTwist(shape, &x, &y)) continue;
        // In the turn table the bottom's twist y is -y steps, written (12 - y) % 12 to stay within
        // 0 to 11: y 1 reads steps 11, and y 0 reads steps 0.
        const int flip = TurnLayer(shape / layers, x).flip ^
                         TurnLayer(shape % layers, (kLayerSlots - y) % kLayerSlots).flip;
        // This is the parity a state of this shape needs so that it has the goal's parity after
        // the twist; a change and its undoing are the same bit, so XOR works in both directions.
        const int parity = goalParity ^ flip;
        m_distances[shape * 2 + parity] = 0;
        frontier.push_back(shape * 2 + parity);
    }
    for (int depth = 0; !frontier.empty(); ++depth) {
        std::vector<int> next;
        for (int node : frontier) {
            // A node is shape * 2 + parity: node 11 is shape 5 with parity 1.
            const Step sliced = Slice(node / 2);
            const int parity = (node % 2) ^ sliced.flip;
            const int top = sliced.to / layers;
            const int bottom = sliced.to % layers;
            for (int x = 0; x < kLayerSlots; ++x) {
                const Step turnedTop = TurnLayer(top, x);
                if (turnedTop.to < 0) continue;
                for (int y = 0; y < kLayerSlots; ++y) {
                    const Step turnedBottom = TurnLayer(bottom, y);
                    if (turnedBottom.to < 0) continue;
                    // Each pair of turns that keeps both layers sliceable gives a predecessor. As
                    // in any breadth-first search, the first depth that reaches it is the least,
                    // so later reaches are skipped.
                    const int before = (turnedTop.to * layers + turnedBottom.to) * 2 +
                                       (parity ^ turnedTop.flip ^ turnedBottom.flip);
                    if (m_distances[before] >= 0) continue;
                    m_distances[before] = static_cast<int8_t>(depth + 1);
                    next.push_back(before);
                }
            }
        }
        // The loop ends at the first depth that reaches no new node.
        frontier.swap(next);
    }
}

size_t CSquare1ShapeTables::Bytes() const {
    // m_distances holds int8_t, so its size is also its byte count.
    return m_layerIndex.size() * sizeof(int16_t) + m_layerShapes.size() * sizeof(uint16_t) +
           m_turns.size() * sizeof(Step) + m_slices.size() * sizeof(Step) + m_distances.size();
}
