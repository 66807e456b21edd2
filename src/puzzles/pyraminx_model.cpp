#include "puzzles/pyraminx_model.h"

#include <vector>

#include "puzzles/move_tokens.h"

namespace {

struct Vec {
    int x, y, z;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};

Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(int k, const Vec& a) { return {k * a.x, k * a.y, k * a.z}; }
int Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr int kVertices = 4;
const Vec kVertex[kVertices] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};  // U L R B
const char kLayerLetters[] = "ULRB";
const char kTipLetters[] = "ulrb";

// Each face as the net draws it: the vertex at its point, then the ones at
// the left and right of its opposite side.
struct FaceCorners {
    int point, left, right;
};
const FaceCorners kFaceCorners[PYRAMINX_FACES] = {
    {0, 1, 2},  // F: U on top, L and R below
    {1, 3, 0},  // L: L below, B and U above
    {2, 0, 3},  // R: R below, U and B above
    {3, 1, 2},  // D: B below, L and R above
};

// Where each sticker is: the centre of its small triangle, scaled by 9 so
// that it is whole. A sticker's weight towards a vertex, w (0..1), gives
// Dot(place, vertex) = 9 * (4w - 1); the tip holds the stickers with w above
// 2/3, the vertex's two layers those above 1/3, and no sticker's weight is a
// multiple of 1/3, so the bounds 15 and 3 never fall on a sticker.
constexpr int kTipBound = 15;
constexpr int kLayerBound = 3;

// Three times the grid point `along` of row line `line` (0 at the point,
// 3 at the opposite side), counted from the left.
Vec GridPoint(const FaceCorners& face, int line, int along) {
    const Vec& point = kVertex[face.point];
    return (3 - line) * point + (line - along) * kVertex[face.left] + along * kVertex[face.right];
}

// The reading index (see the header) of the j-th triangle from the left in
// row `row` counted from the face's point: F's point is on top, so its rows
// of 1, 3 and 5 are read in that order; the other faces point down and their
// point's row is read last.
int ReadingIndex(int face, int row, int j) {
    static constexpr int kFirstOfRowDown[3] = {8, 5, 0};
    return (face == PYRAMINX_F ? row * row : kFirstOfRowDown[row]) + j;
}

// Places of all 36 stickers, [face * 9 + index].
std::vector<Vec> StickerPlaces() {
    std::vector<Vec> places(CPyraminxModel::kAllStickers);
    for (int face = 0; face < PYRAMINX_FACES; ++face) {
        const FaceCorners& corners = kFaceCorners[face];
        for (int row = 0; row < 3; ++row) {  // counted from the point
            for (int j = 0; j <= 2 * row; ++j) {
                const int m = j / 2;
                // Even places point like the face (one corner on this row's
                // line, two on the next), odd ones the other way.
                const Vec place =
                    j % 2 == 0 ? GridPoint(corners, row, m) + GridPoint(corners, row + 1, m) +
                                     GridPoint(corners, row + 1, m + 1)
                               : GridPoint(corners, row, m) + GridPoint(corners, row, m + 1) +
                                     GridPoint(corners, row + 1, m + 1);
                places[face * CPyraminxModel::kStickers + ReadingIndex(face, row, j)] = place;
            }
        }
    }
    return places;
}

const std::vector<Vec>& Places() {
    static const std::vector<Vec> places = StickerPlaces();
    return places;
}

// A third of a turn clockwise seen from `vertex` (the scrambler's rotation):
// about U it sends x to z, z to y and y to x; the other vertices are U with
// two signs changed, and so is their turn.
Vec Turned(int vertex, const Vec& p) {
    const Vec& s = kVertex[vertex];
    const Vec q{s.x * p.x, s.y * p.y, s.z * p.z};
    const Vec r{q.y, q.z, q.x};
    return {s.x * r.x, s.y * r.y, s.z * r.z};
}

int IndexOf(const Vec& place) {
    const std::vector<Vec>& places = Places();
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i] == place) return static_cast<int>(i);
    return -1;
}

}  // namespace

CPyraminxModel::CPyraminxModel() {
    for (int i = 0; i < kAllStickers; ++i) m_colours[i] = i / kStickers;
}

int CPyraminxModel::Sticker(int face, int index) const {
    if (face < 0 || face >= PYRAMINX_FACES || index < 0 || index >= kStickers) return -1;
    return m_colours[face * kStickers + index];
}

bool CPyraminxModel::Apply(const std::string& scramble) {
    std::vector<Move> moves;
    if (!ReadMoves(scramble, ParseMove, &moves)) return false;
    for (const Move& move : moves) Turn(move);
    return true;
}

bool CPyraminxModel::ParseMove(const std::string& token, Move& move) {
    if (token.size() != 1 && !(token.size() == 2 && token[1] == '\'')) return false;
    for (int vertex = 0; vertex < kVertices; ++vertex) {
        if (token[0] != kLayerLetters[vertex] && token[0] != kTipLetters[vertex]) continue;
        move.vertex = vertex;
        move.tip = token[0] == kTipLetters[vertex];
        move.thirds = token.size() == 2 ? 2 : 1;
        return true;
    }
    return false;
}

void CPyraminxModel::Turn(const Move& move) {
    const std::vector<Vec>& places = Places();
    const Vec& axis = kVertex[move.vertex];
    const int bound = move.tip ? kTipBound : kLayerBound;
    std::array<int, kAllStickers> turned = m_colours;
    for (size_t i = 0; i < places.size(); ++i) {
        if (Dot(places[i], axis) <= bound) continue;
        Vec to = places[i];
        for (int t = 0; t < move.thirds; ++t) to = Turned(move.vertex, to);
        const int target = IndexOf(to);
        if (target >= 0) turned[target] = m_colours[i];
    }
    m_colours = turned;
}
