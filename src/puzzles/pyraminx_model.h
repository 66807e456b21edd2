// CPyraminxModel: the stickers of a Pyraminx after a scramble text, for a
// picture of the scrambled puzzle beside the text.
//
// The puzzle is the one of pyraminx_solver.h: vertices U (1, 1, 1),
// L (1, -1, -1), R (-1, 1, -1), B (-1, -1, 1); a move turns the part at its
// vertex a third of a turn clockwise, seen from the vertex. Faces are named
// as a cuber holding it with B at the back sees them: F (facing away from B),
// L (away from R), R (away from L) and D (away from U), 0..3 (PyraminxFace).
// A sticker's colour is the face it sat on when the puzzle was solved.
//
// The net, every face seen from outside:
//
//        B _________ U _________ B
//          \       / \       /
//           \  L  /   \  R  /
//            \   /  F  \   /
//             \ /       \ /
//              L ------- R
//               \       /
//                \  D  /
//                 \   /
//                  \ /
//                   B
//
// F points up (U at its top, L bottom left, R bottom right); L, R and D
// point down, each sharing one side of F: L has B top left, U top right and
// L at its bottom point; R has U top left, B top right, R at the bottom; D
// has L top left, R top right, B at the bottom.
//
// Each face is cut into 9 small triangles in rows of 1, 3 and 5 counted from
// the face's point. Sticker(face, index) numbers them in reading order as the
// net draws the face: top row first, each row left to right. So F's indices
// are 0 (its top point) / 1 2 3 / 4 5 6 7 8, and L's, R's and D's are
// 0 1 2 3 4 / 5 6 7 / 8 (its bottom point). In a row, the even places are
// triangles pointing the way the face points, the odd ones point the other
// way. On F: 0, 4 and 8 are tips, 2, 5 and 7 the centres under them, 1, 3
// and 6 edges; on L, R and D: 0, 4 and 8 tips, 1, 3 and 6 centres, 2, 5 and 7
// edges.
//
// Moves Apply reads, separated by spaces: U L R B (the vertex's two layers)
// and u l r b (the tip alone), each alone (clockwise) or with "'".
#pragma once

#include <array>
#include <string>

enum PyraminxFace { PYRAMINX_F = 0, PYRAMINX_L, PYRAMINX_R, PYRAMINX_D, PYRAMINX_FACES };

class CPyraminxModel {
public:
    static constexpr int kStickers = 9;  // per face
    static constexpr int kAllStickers = PYRAMINX_FACES * kStickers;

    CPyraminxModel();  // solved

    // Turns the puzzle by every move of `scramble`, in order, and answers
    // true. A text with a move it cannot read answers false and turns
    // nothing, not even the moves before the bad one. "" turns nothing.
    bool Apply(const std::string& scramble);

    // The colour (0..3, the face it started on) of sticker `index` (0..8,
    // see above) of `face`; -1 for a place that is not on the puzzle.
    int Sticker(int face, int index) const;

private:
    struct Move {
        int vertex;  // U L R B = 0..3
        bool tip;    // the tip alone
        int thirds;  // clockwise: 1, or 2 for "'"
    };

    static bool ParseMove(const std::string& token, Move& move);
    void Turn(const Move& move);

    std::array<int, kAllStickers> m_colours;  // [face * 9 + index]
};
