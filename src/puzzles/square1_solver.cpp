#include "puzzles/square1_solver.h"

#include "puzzles/square1_cube_tables.h"
#include "puzzles/square1_shape_tables.h"

namespace {

constexpr int kLayerSlots = Square1State::kLayerSlots;
// No state needs more than about 20 slices this way; the bound only stops a
// search that could not end.
constexpr int kMaxSlices = 40;
// How many ends of the first phase each total tries the second phase from:
// more give a slice less now and then, at twice the time.
constexpr int kCubeStarts = 64;

int Mod12(int value) { return (value % kLayerSlots + kLayerSlots) % kLayerSlots; }

// A twist as the notation writes it: from -5 to 6.
int Notation(int value) {
    const int turn = Mod12(value);
    return turn > 6 ? turn - kLayerSlots : turn;
}

// The smallest turn, either way, after which the layer lets the slice through; -1 when none does.
int SliceableTurn(unsigned shape, int direction) {
    for (int size = 0; size <= 6; ++size) {
        for (int sign : {1, -1}) {
            const int steps = sign * size;
            if (IsSliceableLayer(RotateSquare1Layer(shape, direction * steps))) return Mod12(steps);
        }
    }
    return -1;
}

}  // namespace

CSquare1Solver::CSquare1Solver() = default;
CSquare1Solver::~CSquare1Solver() = default;

size_t CSquare1Solver::TableBytes() const {
    return (m_shapes ? m_shapes->Bytes() : 0) + (m_cube ? m_cube->Bytes() : 0);
}

std::string CSquare1Solver::Scramble(const Square1State& state) {
    if (!IsSquare1Arrangement(state)) return "";
    if (state == Square1State::Solved()) return "";
    const int top = SliceableTurn(Square1LayerShape(state, 0), 1);
    const int bottom = SliceableTurn(Square1LayerShape(state, 1), -1);
    if (top < 0 || bottom < 0) return "";

    if (!m_cube) m_cube = std::make_unique<CSquare1CubeTables>();
    if (!m_shapes) m_shapes = std::make_unique<CSquare1ShapeTables>(CSquare1CubeTables::Entry());

    m_start = state;
    TwistSquare1(m_start, top, bottom);
    m_startTwist = {top, bottom};
    const int layers = m_shapes->LayerCount();
    const int shape = m_shapes->LayerIndex(Square1LayerShape(m_start, 0)) * layers +
                      m_shapes->LayerIndex(Square1LayerShape(m_start, 1));
    const int parity = Square1ReadingParity(m_start);
    const int shortest = m_shapes->Distance(shape, parity);
    if (shortest < 0) return "";

    // Every "/" turns the middle layer over: the count's parity is known.
    const int first = shortest + (shortest % 2 == (state.middleFlipped ? 1 : 0) ? 0 : 1);
    for (int total = first; total <= kMaxSlices; total += 2) {
        m_shapeTwists.clear();
        m_cubeTwists.clear();
        m_cubeStartsLeft = kCubeStarts;
        if (SearchShape(shape, parity, shortest, total - shortest)) return Write();
    }
    return "";
}

// Every twist after which the slice can turn, then "/", on the shortest ways
// to the cube; the second phase from each end, up to kCubeStarts of them.
bool CSquare1Solver::SearchShape(int shape, int parity, int depth, int cubeDepth) {
    if (depth == 0) return StartCube(shape, cubeDepth);
    if (m_cubeStartsLeft == 0) return false;
    const int layers = m_shapes->LayerCount();
    for (int top = 0; top < kLayerSlots; ++top) {
        const CSquare1ShapeTables::Step turnedTop = m_shapes->TurnLayer(shape / layers, top);
        if (turnedTop.to < 0) continue;
        for (int bottom = 0; bottom < kLayerSlots; ++bottom) {
            if (top == 0 && bottom == 0 && !m_shapeTwists.empty()) continue;  // undoes the last "/"
            const CSquare1ShapeTables::Step turnedBottom =
                m_shapes->TurnLayer(shape % layers, Mod12(-bottom));
            if (turnedBottom.to < 0) continue;
            const CSquare1ShapeTables::Step sliced =
                m_shapes->Slice(turnedTop.to * layers + turnedBottom.to);
            const int next = parity ^ turnedTop.flip ^ turnedBottom.flip ^ sliced.flip;
            const int distance = m_shapes->Distance(sliced.to, next);
            if (distance < 0 || distance > depth - 1) continue;
            m_shapeTwists.push_back({top, bottom});
            if (SearchShape(sliced.to, next, depth - 1, cubeDepth)) return true;
            m_shapeTwists.pop_back();
        }
    }
    return false;
}

bool CSquare1Solver::StartCube(int shape, int cubeDepth) {
    int top = 0;
    int bottom = 0;
    if (!m_shapes->CubeTwist(shape, &top, &bottom)) return false;
    Square1State state = m_start;
    for (const Twist& twist : m_shapeTwists) {
        TwistSquare1(state, twist.top, twist.bottom);
        SliceSquare1(state);
    }
    TwistSquare1(state, top, bottom);
    m_entryTwist = {top, bottom};
    if (CSquare1CubeTables::Frame(state) < 0) return false;
    const CSquare1CubeTables::Node node = m_cube->NodeOf(state);
    if (m_cube->LowerBound(node) > cubeDepth) return false;
    if (m_cubeStartsLeft == 0) return false;
    --m_cubeStartsLeft;
    return SearchCube(node, cubeDepth);
}

bool CSquare1Solver::SearchCube(const CSquare1CubeTables::Node& node, int depth) {
    if (depth == 0) return m_cube->FinalTwist(node, &m_finalTwist.top, &m_finalTwist.bottom);
    for (const CSquare1CubeTables::Move& move : m_cube->Moves(node.frame)) {
        if (m_cubeTwists.empty()) {
            // Joined to the twist into frame 0: (0,0) right after a "/"
            // would undo it.
            const bool none = Mod12(m_entryTwist.top + move.top) == 0 &&
                              Mod12(m_entryTwist.bottom + move.bottom) == 0;
            if (none && !m_shapeTwists.empty()) continue;
        } else if (move.top == 0 && move.bottom == 0) {
            continue;
        }
        const CSquare1CubeTables::Node next = m_cube->Apply(node, move);
        if (m_cube->LowerBound(next) > depth - 1) continue;
        m_cubeTwists.push_back({move.top, move.bottom});
        if (SearchCube(next, depth - 1)) return true;
        m_cubeTwists.pop_back();
    }
    return false;
}

// The solution found, as twists with a "/" between each two, read backwards
// and turned the other way: the scramble.
std::string CSquare1Solver::Write() const {
    std::vector<Twist> solution{m_startTwist};
    for (const Twist& twist : m_shapeTwists) {
        solution.back().top += twist.top;
        solution.back().bottom += twist.bottom;
        solution.push_back({0, 0});
    }
    solution.back().top += m_entryTwist.top;
    solution.back().bottom += m_entryTwist.bottom;
    for (const Twist& twist : m_cubeTwists) {
        solution.back().top += twist.top;
        solution.back().bottom += twist.bottom;
        solution.push_back({0, 0});
    }
    solution.back().top += m_finalTwist.top;
    solution.back().bottom += m_finalTwist.bottom;

    std::string text;
    for (size_t i = solution.size(); i-- > 0;) {
        const int top = Notation(-solution[i].top);
        const int bottom = Notation(-solution[i].bottom);
        const bool last = i == 0;
        if (last && top == 0 && bottom == 0) break;
        if (!text.empty()) text += ' ';
        text += '(' + std::to_string(top) + ',' + std::to_string(bottom) + ')';
        if (!last) text += '/';
    }
    return text;
}
