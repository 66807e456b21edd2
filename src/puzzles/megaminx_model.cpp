#include "puzzles/megaminx_model.h"

#include <cmath>
#include <vector>

#include "puzzles/move_tokens.h"

namespace {

// Space: x to the right, y to the back, z up. The dodecahedron has its faces
// at distance 1 from the centre.
struct Vec {
    double x, y, z;
};

Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double k, const Vec& a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Distance(const Vec& a, const Vec& b) { return std::sqrt(Dot(a - b, a - b)); }

constexpr double kPi = 3.14159265358979323846;
constexpr double kClose = 1e-6;
constexpr double kFifth = 2 * kPi / 5;

// Turned by `angle` about the unit axis n, anticlockwise seen from its tip.
Vec Rotated(const Vec& n, double angle, const Vec& p) {
    const double c = std::cos(angle), s = std::sin(angle);
    return c * p + s * Cross(n, p) + (Dot(n, p) * (1 - c)) * n;
}

// The outward normals, by MegaminxFace. A face next to U or D leans 1/sqrt(5)
// towards it; the degrees are where each looks round the vertical axis, F to
// the front (-y), the lower five halfway between the upper ones.
std::vector<Vec> Normals() {
    const double rise = 1 / std::sqrt(5.0), out = 2 / std::sqrt(5.0);
    const double upper[5] = {270, 342, 54, 126, 198};  // F R BR BL L
    const double lower[5] = {90, 18, 306, 234, 162};   // B DBR DR DL DBL
    std::vector<Vec> normals(MEGAMINX_FACES);
    normals[MEGAMINX_U] = {0, 0, 1};
    normals[MEGAMINX_D] = {0, 0, -1};
    for (int k = 0; k < 5; ++k) {
        const double a = upper[k] * kPi / 180, b = lower[k] * kPi / 180;
        normals[MEGAMINX_F + k] = {out * std::cos(a), out * std::sin(a), rise};
        normals[MEGAMINX_B + k] = {out * std::cos(b), out * std::sin(b), -rise};
    }
    return normals;
}

// The twenty corners, each where three neighbouring faces' planes meet.
std::vector<Vec> Vertices(const std::vector<Vec>& n) {
    const double neighbours = 1 / std::sqrt(5.0);  // Dot of two neighbours' normals
    const auto adjacent = [&](int a, int b) {
        return std::fabs(Dot(n[a], n[b]) - neighbours) < kClose;
    };
    std::vector<Vec> vertices;
    for (int a = 0; a < MEGAMINX_FACES; ++a)
        for (int b = a + 1; b < MEGAMINX_FACES; ++b)
            for (int c = b + 1; c < MEGAMINX_FACES; ++c) {
                if (!adjacent(a, b) || !adjacent(b, c) || !adjacent(a, c)) continue;
                // The point with Dot(v, n) = 1 for all three normals.
                const Vec sum = Cross(n[b], n[c]) + Cross(n[c], n[a]) + Cross(n[a], n[b]);
                vertices.push_back((1 / Dot(n[a], Cross(n[b], n[c]))) * sum);
            }
    return vertices;
}

// The face whose side a face's corner 0 lies farthest from: U's and D's
// points are away from F and B (the bottom of their flowers), a petal's
// away from its flower's middle.
int AwayFrom(int face) {
    if (face == MEGAMINX_U) return MEGAMINX_F;
    if (face == MEGAMINX_D) return MEGAMINX_B;
    return face < MEGAMINX_D ? MEGAMINX_U : MEGAMINX_D;
}

struct StickerPlace {
    Vec at;      // a point inside the sticker, to find it again once turned
    Vec anchor;  // its piece: the face centre, the corner, the edge's middle
};

std::vector<StickerPlace> StickerPlaces() {
    const std::vector<Vec> normals = Normals();
    const std::vector<Vec> vertices = Vertices(normals);
    std::vector<StickerPlace> places(CMegaminxModel::kAllStickers);
    for (int face = 0; face < MEGAMINX_FACES; ++face) {
        const Vec& n = normals[face];
        std::vector<Vec> own;
        for (const Vec& v : vertices)
            if (std::fabs(Dot(v, n) - 1) < kClose) own.push_back(v);

        // Corner 0, then each next one a fifth clockwise seen from outside.
        Vec corners[5];
        const Vec& away = normals[AwayFrom(face)];
        corners[0] = own[0];
        for (const Vec& v : own)
            if (Dot(v, away) < Dot(corners[0], away)) corners[0] = v;
        for (int k = 1; k < 5; ++k) {
            const Vec next = Rotated(n, -kFifth, corners[k - 1]);
            corners[k] = own[0];
            for (const Vec& v : own)
                if (Distance(v, next) < Distance(corners[k], next)) corners[k] = v;
        }

        StickerPlace* sticker = &places[static_cast<size_t>(face) * CMegaminxModel::kStickers];
        sticker[0] = {n, n};
        for (int k = 0; k < 5; ++k) {
            const Vec middle = 0.5 * (corners[k] + corners[(k + 1) % 5]);
            sticker[1 + 2 * k] = {n + 0.5 * (corners[k] - n), corners[k]};
            sticker[2 + 2 * k] = {n + 0.5 * (middle - n), middle};
        }
    }
    return places;
}

// The six moves: where each sticker goes.
enum Move { MOVE_U, MOVE_U_PRIME, MOVE_R_PLUS, MOVE_R_MINUS, MOVE_D_PLUS, MOVE_D_MINUS, MOVES };
using Permutation = std::array<int, CMegaminxModel::kAllStickers>;

// `turning` says from its anchor whether a sticker turns; those that do go
// by `angle` about `axis`, to the sticker place nearest where they land.
template <typename Turning>
Permutation Turn(const std::vector<StickerPlace>& places, const Vec& axis, double angle,
                 Turning turning) {
    Permutation to{};
    for (int i = 0; i < CMegaminxModel::kAllStickers; ++i) {
        to[i] = i;
        if (!turning(places[i].anchor)) continue;
        const Vec landed = Rotated(axis, angle, places[i].at);
        for (int j = 0; j < CMegaminxModel::kAllStickers; ++j)
            if (Distance(places[j].at, landed) < Distance(places[to[i]].at, landed)) to[i] = j;
    }
    return to;
}

std::array<Permutation, MOVES> BuildMoves() {
    const std::vector<Vec> normals = Normals();
    const std::vector<StickerPlace> places = StickerPlaces();
    const Vec& up = normals[MEGAMINX_U];
    const Vec& left = normals[MEGAMINX_L];
    // A piece lies in a face's layer when it touches the face: its anchor is
    // in the face's plane (Dot 1); every other anchor is well below it.
    const auto inUpLayer = [&up](const Vec& anchor) { return Dot(anchor, up) > 1 - kClose; };
    const auto outsideUpLayer = [&up](const Vec& anchor) { return Dot(anchor, up) < 1 - kClose; };
    const auto outsideLeftLayer = [&left](const Vec& anchor) {
        return Dot(anchor, left) < 1 - kClose;
    };

    std::array<Permutation, MOVES> moves{};
    moves[MOVE_U] = Turn(places, up, -kFifth, inUpLayer);
    moves[MOVE_U_PRIME] = Turn(places, up, kFifth, inUpLayer);
    moves[MOVE_R_PLUS] = Turn(places, normals[MEGAMINX_DBR], -2 * kFifth, outsideLeftLayer);
    moves[MOVE_R_MINUS] = Turn(places, normals[MEGAMINX_DBR], 2 * kFifth, outsideLeftLayer);
    moves[MOVE_D_PLUS] = Turn(places, normals[MEGAMINX_D], -2 * kFifth, outsideUpLayer);
    moves[MOVE_D_MINUS] = Turn(places, normals[MEGAMINX_D], 2 * kFifth, outsideUpLayer);
    return moves;
}

// Built once: the geometry never changes.
const std::array<Permutation, MOVES>& Moves() {
    static const std::array<Permutation, MOVES> moves = BuildMoves();
    return moves;
}

bool ParseMove(const std::string& token, Move& move) {
    static const char* const kNames[MOVES] = {"U", "U'", "R++", "R--", "D++", "D--"};
    for (int m = 0; m < MOVES; ++m) {
        if (token != kNames[m]) continue;
        move = static_cast<Move>(m);
        return true;
    }
    return false;
}

}  // namespace

CMegaminxModel::CMegaminxModel() {
    for (int i = 0; i < kAllStickers; ++i) m_colours[i] = i / kStickers;
}

int CMegaminxModel::Sticker(int face, int index) const {
    if (face < 0 || face >= MEGAMINX_FACES || index < 0 || index >= kStickers) return -1;
    return m_colours[face * kStickers + index];
}

bool CMegaminxModel::Apply(const std::string& scramble) {
    std::vector<Move> moves;
    if (!ReadMoves(scramble, ParseMove, &moves)) return false;
    for (Move move : moves) {
        const Permutation& to = Moves()[move];
        std::array<int, kAllStickers> turned{};
        for (int i = 0; i < kAllStickers; ++i) turned[to[i]] = m_colours[i];
        m_colours = turned;
    }
    return true;
}
