// CCubeModel: the stickers of an N x N x N cube (N = 2..7) after a scramble
// text, for a picture of the scrambled cube beside the text.
//
// Colours are face indices: a sticker's colour is the face it sat on when the
// cube was solved, U R F D L B = 0..5 (CubeFace). What colour each index gets
// on screen is the drawing's choice.
//
// Where a sticker is: Sticker(face, row, column) with rows and columns counted
// from 0 at the top left of the face as it lies in the usual net, every face
// seen from outside the cube:
//
//            +---+
//            | U |
//        +---+---+---+---+
//        | L | F | R | B |
//        +---+---+---+---+
//            | D |
//            +---+
//
// U's top edge touches B and its bottom edge F; the top edges of L, F, R and
// B touch U; D's top edge touches F and its bottom edge B. So row 0 of F is
// the row next to U, column 0 of R is the column next to F, and row 0 of D
// is the row next to F.
//
// The moves Apply reads, separated by spaces, each followed by "" (a quarter
// turn clockwise seen from outside that face), "'" (anticlockwise) or "2"
// (a half turn):
//   U R F D L B    the outer layer of that face;
//   Rw             the two outer layers (the WCA's and the classic 4x4x4 and
//                  5x5x5 generator's wide move);
//   3Rw            the three outer layers; a digit k from 2 to N - 1 before
//                  a face and "w" turns the k outer layers;
//   2R, 3R         ONLY the k-th layer counted from that face, the slice
//                  alone (SiGN notation, as the classic 6x6x6 and 7x7x7
//                  generator writes it): "2R" is the slice next to R, and
//                  "Rw" is "R 2R".
// A move must leave at least one layer of the cube unturned: k and the two
// layers of "Rw" must be below N (so "Rw" is refused on the 2x2x2 and "4R"
// or "4Rw" on the 4x4x4). Anything else makes the whole text unreadable.
#pragma once

#include <string>
#include <vector>

enum CubeFace { CUBE_U = 0, CUBE_R, CUBE_F, CUBE_D, CUBE_L, CUBE_B, CUBE_FACES };

class CCubeModel {
public:
    static constexpr int kSmallest = 2;
    static constexpr int kLargest = 7;

    // A solved cube of n x n x n; n outside 2..7 is brought to the nearest
    // of them.
    explicit CCubeModel(int n);

    // Turns the cube by every move of `scramble`, in order, and answers true.
    // A text with a move it cannot read (see above) answers false and turns
    // nothing, not even the moves before the bad one. An empty text (a
    // solved puzzle's scramble) is read and turns nothing.
    bool Apply(const std::string& scramble);

    // N, the number of stickers along an edge.
    int Size() const { return m_size; }

    // The colour (0..5, the face it started on) of the sticker at (row,
    // column) of `face`, both 0..N-1 in the net's orientation above; -1 for
    // a place outside the cube.
    int Sticker(int face, int row, int column) const;

private:
    struct Move {
        int face;        // CubeFace
        int firstLayer;  // 1 is the outer layer
        int lastLayer;   // the innermost one
        int quarters;    // clockwise quarter turns: 1, 2 or 3
    };

    bool ParseMove(const std::string& token, Move& move) const;
    void Turn(const Move& move);
    int Index(int face, int row, int column) const {
        return (face * m_size + row) * m_size + column;
    }

    int m_size;
    std::vector<int> m_colours;  // [Index(face, row, column)]
};
