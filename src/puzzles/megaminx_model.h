// CMegaminxModel: the stickers of a Megaminx after a WCA scramble text, for
// a picture of the scrambled puzzle beside the text.
//
// The puzzle is held with U on top and F in front. Its twelve faces
// (MegaminxFace, 0..11): U; the five round it, F, R, BR, BL, L, going
// anticlockwise seen from above; D; and the five round D, B, DBR, DR, DL,
// DBL, each the face opposite one of the upper five: B opposite F, DBR
// opposite L, DR opposite BL, DL opposite BR, DBL opposite R. A sticker's
// colour is the face it sat on when the puzzle was solved.
//
// The picture is two flowers of six faces, every face seen from outside:
//
//        U flower                          D flower
//   (U from above, F nearest)         (D from below, B nearest)
//
//          BL  BR                            DL  DR
//        L   U   R                        DBL  D  DBR
//            F                                 B
//
// Face 7 + k stands in the D flower where face 1 + k stands in the U flower.
// The middle pentagon points up (a corner at its top, its bottom edge shared
// with F, or with B); each petal shares one edge with it and points away
// from it.
//
// Each face has 11 stickers: 0 its centre, then 1 to 10 going round the face
// clockwise as drawn, corners and edges in turn: 1 corner 0, 2 the edge from
// corner 0 to corner 1, 3 corner 1, ..., 9 corner 4, 10 the edge from corner
// 4 back to corner 0. Corner 0 is the middle pentagon's top corner; on a
// petal it is the outer point, the corner farthest from the middle. So on
// every face, stickers 5, 6 and 7 lie along the edge at the far side from
// corner 0: a petal's edge with the middle face, the middle face's edge with
// F (or B).
//
// Moves Apply reads (Pochmann's, which the WCA scrambles use), separated by
// spaces or line breaks:
//   R++ R--   the whole puzzle but the L face turned about the axis through
//             L and DBR two fifths, clockwise seen from DBR (the right) for
//             "++", anticlockwise for "--";
//   D++ D--   the whole puzzle but the U face, two fifths about the U-D axis,
//             clockwise seen from D for "++";
//   U U'      the U face a fifth, clockwise seen from above for "U".
#pragma once

#include <array>
#include <string>

enum MegaminxFace {
    MEGAMINX_U = 0,
    MEGAMINX_F,
    MEGAMINX_R,
    MEGAMINX_BR,
    MEGAMINX_BL,
    MEGAMINX_L,
    MEGAMINX_D,
    MEGAMINX_B,
    MEGAMINX_DBR,
    MEGAMINX_DR,
    MEGAMINX_DL,
    MEGAMINX_DBL,
    MEGAMINX_FACES
};

class CMegaminxModel {
public:
    static constexpr int kStickers = 11;  // per face
    static constexpr int kAllStickers = MEGAMINX_FACES * kStickers;

    CMegaminxModel();  // solved

    // Turns the puzzle by every move of `scramble`, in order, and answers
    // true. A text with a move it cannot read answers false and turns
    // nothing, not even the moves before the bad one. "" turns nothing.
    bool Apply(const std::string& scramble);

    // The colour (0..11, the face it started on) of sticker `index` (0..10,
    // see above) of `face`; -1 for a place that is not on the puzzle.
    int Sticker(int face, int index) const;

private:
    std::array<int, kAllStickers> m_colours;  // [face * 11 + index]
};
