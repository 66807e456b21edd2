/*
 * Holds the Square-1 as the piece number in each of 24 slots plus the middle layer's flip, and
 * derives everything else from the slots. A layer's shape is the 12-bit mask of the slots where a
 * piece begins, and the shape checks, the rotation and the parity reading all work on that mask.
 * Twists and slices move slot contents in place, and no function here checks that a move is legal.
 */
#include "puzzles/square1_state.h"

#include <utility>

namespace {

constexpr int kLayerSlots = Square1State::kLayerSlots;

// Wraps the slot into 0..11 for negative or large values too: LayerSlot(1, -1) is 23, and
// LayerSlot(0, 12) is 0.
int LayerSlot(int layer, int slot) {
    return layer * kLayerSlots + (slot % kLayerSlots + kLayerSlots) % kLayerSlots;
}

bool IsCorner(uint8_t piece) { return piece < Square1State::kCorners; }

}  // namespace

Square1State Square1State::Solved() {
    Square1State state;
    for (int layer = 0; layer < 2; ++layer) {
        int slot = 0;
        for (int k = 0; k < 4; ++k) {
            // Top corners are 0..3 with edges 8..11, and bottom corners are 4..7 with edges
            // 12..15; each group fills corner, corner, edge.
            const auto corner = static_cast<uint8_t>(layer * 4 + k);
            const auto edge = static_cast<uint8_t>(kCorners + layer * 4 + k);
            state.slots[LayerSlot(layer, slot++)] = corner;
            state.slots[LayerSlot(layer, slot++)] = corner;
            state.slots[LayerSlot(layer, slot++)] = edge;
        }
    }
    return state;
}

bool IsSquare1Arrangement(const Square1State& state) {
    std::array<int, Square1State::kPieces> seen{};
    for (uint8_t piece : state.slots) {
        // A number of 16 or more is rejected before it can index seen.
        if (piece >= Square1State::kPieces) return false;
        ++seen[piece];
    }
    for (int piece = 0; piece < Square1State::kPieces; ++piece) {
        // Each corner must appear exactly twice and each edge exactly once.
        if (seen[piece] != (IsCorner(static_cast<uint8_t>(piece)) ? 2 : 1)) return false;
    }
    // Each corner must have a neighbour of its own in its layer; with two
    // slots per corner, that makes the pair.
    for (int layer = 0; layer < 2; ++layer) {
        for (int slot = 0; slot < kLayerSlots; ++slot) {
            const uint8_t piece = state.slots[LayerSlot(layer, slot)];
            if (!IsCorner(piece)) continue;
            if (state.slots[LayerSlot(layer, slot - 1)] != piece &&
                state.slots[LayerSlot(layer, slot + 1)] != piece)
                return false;
        }
    }
    return true;
}

unsigned Square1LayerShape(const Square1State& state, int layer) {
    // For example, in the solved top, slot 0 differs from slot 11 and slot 1 repeats slot 0, which
    // gives bits 0, 2, 3, 5, 6, 8, 9 and 11.
    unsigned shape = 0;
    for (int slot = 0; slot < kLayerSlots; ++slot) {
        // A piece begins where the slot before holds another piece.
        if (state.slots[LayerSlot(layer, slot)] != state.slots[LayerSlot(layer, slot - 1)])
            shape |= 1u << slot;
    }
    return shape;
}

bool IsSquare1LayerShape(unsigned shape) {
    const unsigned all = (1u << kLayerSlots) - 1;
    if (shape & ~all) return false;
    // Rotating by 1 moves bit k - 1 to bit k, so a set bit in the AND marks a slot with no
    // beginning that follows another slot with none, which no corner can fill.
    return (~shape & ~RotateSquare1Layer(shape, 1) & all) == 0;
}

int Square1LayerCorners(unsigned shape) {
    int corners = 0;
    // Each clear bit is a corner's second slot, so each one counts one corner.
    for (int slot = 0; slot < kLayerSlots; ++slot) corners += (shape >> slot) & 1u ? 0 : 1;
    return corners;
}

unsigned RotateSquare1Layer(unsigned shape, int steps) {
    // Reduces steps into 0..11, so -1 turns 11 slots; when s is 0, the right shift by 12 clears
    // the 12-bit mask and the shape comes back unchanged.
    const int s = (steps % kLayerSlots + kLayerSlots) % kLayerSlots;
    const unsigned all = (1u << kLayerSlots) - 1;
    return ((shape << s) | (shape >> (kLayerSlots - s))) & all;
}

bool CanSliceSquare1(const Square1State& state) {
    return IsSliceableLayer(Square1LayerShape(state, 0)) &&
           IsSliceableLayer(Square1LayerShape(state, 1));
}

void TwistSquare1(Square1State& state, int top, int bottom) {
    // Reads from a copy, because moving slots in place would overwrite contents not yet moved.
    const Square1State before = state;
    for (int slot = 0; slot < kLayerSlots; ++slot) {
        state.slots[LayerSlot(0, slot + top)] = before.slots[LayerSlot(0, slot)];
        // Clockwise seen from below is counter-clockwise in the numbering.
        state.slots[LayerSlot(1, slot - bottom)] = before.slots[LayerSlot(1, slot)];
    }
}

void SliceSquare1(Square1State& state) {
    // Six swaps cover the half 0..5 of each layer, top 0 with bottom 5 through top 5 with bottom
    // 0, so the half's order reverses as it turns over.
    for (int k = 0; k < 6; ++k)
        std::swap(state.slots[LayerSlot(0, k)], state.slots[LayerSlot(1, 5 - k)]);
    state.middleFlipped = !state.middleFlipped;
}

int Square1ReadingParity(const Square1State& state) {
    std::array<uint8_t, Square1State::kPieces> order{};
    int count = 0;
    for (int layer = 0; layer < 2; ++layer) {
        const unsigned shape = Square1LayerShape(state, layer);
        for (int slot = 0; slot < kLayerSlots; ++slot) {
            // The count guard keeps at most 16 entries, the size of order.
            if ((shape & (1u << slot)) && count < Square1State::kPieces)
                order[count++] = state.slots[LayerSlot(layer, slot)];
        }
    }
    int parity = 0;
    // Counts inversions mod 2 over at most 16 pieces.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) parity ^= order[i] > order[j] ? 1 : 0;
    return parity;
}
