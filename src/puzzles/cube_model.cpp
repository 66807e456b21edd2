#include "puzzles/cube_model.h"

#include <algorithm>

#include "puzzles/move_tokens.h"

namespace {

// Space in doubled units, so that every sticker sits on whole numbers: x to
// the right, y up, z towards the viewer of F. The cubies' centres run from
// -(N - 1) to N - 1 in steps of 2 along each axis, the faces lie at -N and N.
struct Vec {
    int x, y, z;
};

int Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Each face's outward normal and the directions of its net's columns (right)
// and rows (down), seen from outside: right x down is the inward normal.
struct FaceFrame {
    Vec normal, right, down;
};

const FaceFrame kFrames[CUBE_FACES] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},     // U: row 0 next to B
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},   // R: column 0 next to F
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},    // F
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},   // D: row 0 next to F
    {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // L: column 0 next to B
    {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},  // B: column 0 next to R
};

const char kFaceLetters[] = "URFDLB";

// A quarter turn clockwise seen from the tip of the unit axis n, that is by
// -90 degrees about it: the part along n stays, the rest turns.
Vec Clockwise(const Vec& n, const Vec& p) {
    const int along = Dot(n, p);
    const Vec across = Cross(n, p);
    return {along * n.x - across.x, along * n.y - across.y, along * n.z - across.z};
}

}  // namespace

CCubeModel::CCubeModel(int n) : m_size(std::clamp(n, kSmallest, kLargest)) {
    m_colours.resize(static_cast<size_t>(CUBE_FACES) * m_size * m_size);
    for (int face = 0; face < CUBE_FACES; ++face)
        for (int row = 0; row < m_size; ++row)
            for (int column = 0; column < m_size; ++column)
                m_colours[Index(face, row, column)] = face;
}

int CCubeModel::Sticker(int face, int row, int column) const {
    if (face < 0 || face >= CUBE_FACES || row < 0 || row >= m_size || column < 0 ||
        column >= m_size)
        return -1;
    return m_colours[Index(face, row, column)];
}

bool CCubeModel::Apply(const std::string& scramble) {
    std::vector<Move> moves;
    if (!ReadMoves(scramble, [this](const std::string& token, Move& move) { return ParseMove(token, move); }, &moves)) return false;
    for (const Move& move : moves) Turn(move);
    return true;
}

bool CCubeModel::ParseMove(const std::string& token, Move& move) const {
    size_t at = 0;
    // The digit before the face, 0 when there is none. "1R" has a plainer
    // spelling and "0R" no meaning: both are refused.
    int depth = 0;
    if (!token.empty() && token[0] >= '0' && token[0] <= '9') {
        depth = token[at++] - '0';
        if (depth < 2) return false;
    }
    if (at >= token.size()) return false;
    const char* letter = std::find(kFaceLetters, kFaceLetters + CUBE_FACES, token[at]);
    if (letter == kFaceLetters + CUBE_FACES) return false;
    move.face = static_cast<int>(letter - kFaceLetters);
    ++at;
    const bool wide = at < token.size() && token[at] == 'w';
    if (wide) ++at;

    const std::string turn = token.substr(at);
    if (turn.empty()) {
        move.quarters = 1;
    } else if (turn == "2") {
        move.quarters = 2;
    } else if (turn == "'") {
        move.quarters = 3;
    } else {
        return false;
    }

    if (wide) {
        move.firstLayer = 1;
        move.lastLayer = depth ? depth : 2;
    } else {
        move.firstLayer = move.lastLayer = depth ? depth : 1;
    }
    // A move of all N layers would turn the whole cube, which no scramble does.
    return move.lastLayer < m_size;
}

void CCubeModel::Turn(const Move& move) {
    const Vec& axis = kFrames[move.face].normal;
    std::vector<int> turned = m_colours;
    for (int face = 0; face < CUBE_FACES; ++face) {
        const FaceFrame& frame = kFrames[face];
        for (int row = 0; row < m_size; ++row) {
            for (int column = 0; column < m_size; ++column) {
                const int across = 2 * column - (m_size - 1), down = 2 * row - (m_size - 1);
                Vec at{m_size * frame.normal.x + across * frame.right.x + down * frame.down.x,
                       m_size * frame.normal.y + across * frame.right.y + down * frame.down.y,
                       m_size * frame.normal.z + across * frame.right.z + down * frame.down.z};
                // The layer, 1 at the turning face: a sticker on that face
                // (depth N) belongs to its outer layer, one on the opposite
                // face (-N) to the last; the others lie at a cubie's centre.
                const int depth = Dot(at, axis);
                const int layer = depth == m_size    ? 1
                                  : depth == -m_size ? m_size
                                                     : (m_size - 1 - depth) / 2 + 1;
                if (layer < move.firstLayer || layer > move.lastLayer) continue;

                for (int q = 0; q < move.quarters; ++q) at = Clockwise(axis, at);
                int to = 0;
                while (to < CUBE_FACES - 1 && Dot(at, kFrames[to].normal) != m_size) ++to;
                const int toColumn = (Dot(at, kFrames[to].right) + m_size - 1) / 2;
                const int toRow = (Dot(at, kFrames[to].down) + m_size - 1) / 2;
                turned[Index(to, toRow, toColumn)] = m_colours[Index(face, row, column)];
            }
        }
    }
    m_colours.swap(turned);
}
