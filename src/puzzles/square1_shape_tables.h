// CSquare1ShapeTables: what the Square-1 solver's first phase needs to bring
// any shape to the cube shape of its second phase. The first phase sees only
// the layers' shapes and the parity of the pieces (Square1ReadingParity):
// the second phase keeps that parity, so it must be right on arrival.
//
// A sliceable layer shape has a number, its index, from 0 to LayerCount() - 1;
// a shape of the puzzle is top index * LayerCount() + bottom index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzles/square1_state.h"

class CSquare1ShapeTables {
public:
    struct Step {
        int to;    // the index reached, or -1 when the slice could not turn there
        int flip;  // 1 when the step changes the parity
    };

    // Builds every table. `cubeGoal` is the second phase's goal: its shape and
    // parity are where the first phase ends, up to a turn of each layer.
    explicit CSquare1ShapeTables(const Square1State& cubeGoal);

    int LayerCount() const { return static_cast<int>(m_layerShapes.size()); }
    // The index of a layer shape, or -1 when it is not sliceable.
    int LayerIndex(unsigned shape) const;

    // The layer `index` turned `steps` slots clockwise as seen from above
    // (the bottom's twist y is -y steps); steps from 0 to 11.
    Step TurnLayer(int index, int steps) const { return m_turns[index * 12 + steps]; }

    // "/" on a shape: the shape reached, or -1 when the layers do not hold 8
    // corners between them.
    Step Slice(int shape) const { return m_slices[shape]; }

    // How many slices at least bring this shape and parity to the goal's
    // shape and parity, any turns allowed between them and after the last;
    // -1 when no sequence does.
    int Distance(int shape, int parity) const { return m_distances[shape * 2 + parity]; }

    // For a shape of the cube that ends the first phase: the twist (x,y), each
    // from 0 to 2, that brings it to the goal's shape. False for other shapes.
    bool CubeTwist(int shape, int* top, int* bottom) const;

    size_t Bytes() const;

private:
    void BuildDistances(int goalParity);

    std::vector<int16_t> m_layerIndex;    // by 12-bit shape
    std::vector<uint16_t> m_layerShapes;  // by index
    std::vector<Step> m_turns;            // by index * 12 + steps
    std::vector<Step> m_slices;           // by shape
    std::vector<int8_t> m_distances;      // by shape * 2 + parity
    unsigned m_goalTop = 0;
    unsigned m_goalBottom = 0;
};
