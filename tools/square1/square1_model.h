// A small Square-1 model: enough geometry to tell whether the middle slice can
// be turned after a twist of the top and bottom layers. The scramble table
// generator and the table's tests share it, so both judge rows the same way.
//
// Conventions (the ones under which the hand-written first row of the table
// is legal, which is the usual notation of the puzzle):
// - each layer is 12 slots of 30 degrees, numbered clockwise as seen from
//   above; the slice cuts between slots 11 and 0 and between slots 5 and 6,
//   and turns the half made of slots 0..5;
// - a twist (t,b) turns the top layer t steps clockwise seen from above and
//   the bottom layer b steps clockwise seen from below;
// - solved, each half of a layer reads corner, edge, corner, edge from the
//   cut, a corner filling two slots and an edge one;
// - a row is a list of twists, each followed by a slice turn.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace square1 {

struct Twist {
    int top;
    int bottom;
};

class Puzzle {
public:
    Puzzle() {
        // Piece ids: top pieces 0..7, bottom pieces 8..15. Slots of one
        // corner share its id.
        int id = 0;
        for (auto* layer : {&m_top, &m_bottom}) {
            int slot = 0;
            for (int piece = 0; piece < 8; ++piece, ++id) {
                int width = piece % 2 == 0 ? 2 : 1;
                for (int k = 0; k < width; ++k) (*layer)[slot++] = id;
            }
        }
    }

    // True when no corner lies across either cut, in either layer.
    bool CanSlice() const { return Clear(m_top) && Clear(m_bottom); }

    void Turn(const Twist& twist) {
        m_top = Rotated(m_top, twist.top);
        // Clockwise seen from below is counter-clockwise in slot numbering.
        m_bottom = Rotated(m_bottom, -twist.bottom);
    }

    // Half-turn of slots 0..5: top slot k and bottom slot 5-k trade places.
    void Slice() {
        for (int k = 0; k < 6; ++k) std::swap(m_top[k], m_bottom[5 - k]);
    }

    bool operator==(const Puzzle& other) const {
        return m_top == other.m_top && m_bottom == other.m_bottom;
    }

private:
    using Layer = std::array<int, 12>;

    static bool Clear(const Layer& layer) { return layer[11] != layer[0] && layer[5] != layer[6]; }

    static Layer Rotated(const Layer& layer, int steps) {
        Layer out{};
        for (int k = 0; k < 12; ++k) out[((k + steps) % 12 + 12) % 12] = layer[k];
        return out;
    }

    Layer m_top{};
    Layer m_bottom{};
};

// Writes a twist the way the table does: "(t,b)".
inline std::string FormatTwist(const Twist& twist) {
    return "(" + std::to_string(twist.top) + "," + std::to_string(twist.bottom) + ")";
}

// Reads a row of twists separated by single spaces, each "(t,b)" with t and b
// integers from -5 to 6 (a minus sign only on negative values, no spaces
// inside). False, with `twists` unspecified, on any other text.
inline bool ParseRow(const std::string& row, std::vector<Twist>* twists) {
    twists->clear();
    size_t at = 0;
    auto readTurn = [&](int* value) {
        bool negative = at < row.size() && row[at] == '-';
        if (negative) ++at;
        if (at >= row.size() || row[at] < '0' || row[at] > '9') return false;
        int magnitude = row[at++] - '0';
        if (at < row.size() && row[at] >= '0' && row[at] <= '9') return false;  // one digit at most
        if (negative && magnitude == 0) return false;                           // no "-0"
        *value = negative ? -magnitude : magnitude;
        return *value >= -5 && *value <= 6;
    };
    while (true) {
        Twist twist{};
        if (at >= row.size() || row[at++] != '(') return false;
        if (!readTurn(&twist.top)) return false;
        if (at >= row.size() || row[at++] != ',') return false;
        if (!readTurn(&twist.bottom)) return false;
        if (at >= row.size() || row[at++] != ')') return false;
        twists->push_back(twist);
        if (at == row.size()) return true;
        if (row[at++] != ' ') return false;
    }
}

// Why a row is not a legal scramble, or empty when it is: it must parse, hold
// no (0,0) twist, and leave the slice free after every twist.
inline std::string CheckRow(const std::string& row) {
    std::vector<Twist> twists;
    if (!ParseRow(row, &twists)) return "malformed row";
    Puzzle puzzle;
    for (size_t i = 0; i < twists.size(); ++i) {
        if (twists[i].top == 0 && twists[i].bottom == 0) return "twist " + std::to_string(i + 1) + " is (0,0)";
        puzzle.Turn(twists[i]);
        if (!puzzle.CanSlice()) return "slice blocked after twist " + std::to_string(i + 1);
        puzzle.Slice();
    }
    return std::string();
}

}  // namespace square1
