#include "puzzles/cube3_solver.h"

#include <algorithm>
#include <array>
#include <vector>

#include "puzzles/cube3_coordinates.h"
#include "puzzles/cube3_tables.h"

namespace {

using cube3::CCube3Tables;

constexpr int kGoodLength = 21;       // a solution this short ends the search
constexpr int kMaxPhase2Length = 18;  // phase 2 solves any of its states within this
// Phase 2 goes at most this deep while the search can choose: a long phase 2
// costs far more nodes than trying more phase 1 paths, which soon give a
// total of 21 with a short one.
constexpr int kUsualPhase2Length = 12;
constexpr int kMaxLength = 40;  // room for the longest path the search may try
constexpr int kNoSolution = kMaxLength + 1;
// Nodes visited before the search settles for the best it has (about a
// tenth of a second). Half of the random states reach 21 moves within about
// 150,000, one in a hundred needs more than 2 million; the bound keeps a
// rare hard one from costing long.
constexpr long long kNodeBudget = 10'000'000;

const char kFaceLetters[] = "URFDLB";

// The whole cube turned a third of a turn about its URF-DBL diagonal: it
// takes the U, R and F faces round onto each other.
const Cube3State kDiagonalTurn = {{0, 4, 5, 1, 3, 7, 6, 2},
                                  {1, 2, 1, 2, 2, 1, 2, 1},
                                  {1, 8, 5, 9, 3, 11, 7, 10, 0, 4, 6, 2},
                                  {1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1}};

// Never one face twice in a row; of two opposite faces in a row, only the
// order U D, R L, F B, since the other order makes the same cube.
bool MayFollow(int face, int lastFace) { return face != lastFace && face != lastFace - 3; }

// A move of U or D, or a half turn.
bool IsPhase2Move(int move) {
    const int face = move / 3;
    return face == 0 || face == 3 || move % 3 == 1;
}

int InverseMove(int move) { return move / 3 * 3 + 2 - move % 3; }

// The state seen from another side, or undone: phase 1 is easy from some of
// the six and hard from others, so trying all six at each phase 1 length
// meets a short total much sooner than one alone.
struct Variant {
    Cube3State start;
    std::array<int, kCube3Moves> moveInCube{};  // a move of this view, as a move of the cube
    bool undone = false;                        // solves the inverse state
};

// The three views about the diagonal, each as itself and undone. The moves'
// map depends on the view alone; working it out again for each state costs a
// few microseconds. A view whose moves did not all map onto moves would be
// left out (a true rotation's all do).
std::vector<Variant> MakeVariants(const Cube3State& state) {
    std::vector<Variant> variants;
    Cube3State rotation = SolvedCube3State();
    for (int view = 0; view < 3; ++view) {
        const Cube3State back = Cube3Inverse(rotation);
        Variant variant;
        // A solution M of back*state*rotation gives state*(rotation M back) = solved.
        variant.start = Cube3Multiply(Cube3Multiply(back, state), rotation);
        bool mapped = true;
        for (int move = 0; move < kCube3Moves; ++move) {
            Cube3State turn = SolvedCube3State();
            ApplyCube3Move(turn, move);
            const Cube3State inCube = Cube3Multiply(Cube3Multiply(rotation, turn), back);
            variant.moveInCube[move] = -1;
            for (int candidate = 0; candidate < kCube3Moves; ++candidate) {
                Cube3State other = SolvedCube3State();
                ApplyCube3Move(other, candidate);
                if (other == inCube) variant.moveInCube[move] = candidate;
            }
            mapped = mapped && variant.moveInCube[move] >= 0;
        }
        if (mapped) {
            variants.push_back(variant);
            variant.start = Cube3Inverse(variant.start);
            variant.undone = true;
            variants.push_back(variant);
        }
        rotation = Cube3Multiply(rotation, kDiagonalTurn);
    }
    return variants;
}

// One solve: phase 1 solutions of increasing length, in every variant, each
// followed by the shortest phase 2 that beats the best total so far.
class CSearch {
public:
    CSearch(const CCube3Tables& tables, const Cube3State& state)
        : m_tables(tables), m_variants(MakeVariants(state)) {}

    void Run() {
        for (int length1 = 0; length1 < m_bestLength && length1 + kMaxPhase2Length < kMaxLength;
             ++length1) {
            for (m_variant = 0; m_variant < static_cast<int>(m_variants.size()); ++m_variant) {
                const Cube3State& start = m_variants[m_variant].start;
                const int twist = cube3::Twist(start);
                const int flip = cube3::Flip(start);
                const int slice = cube3::SliceSorted(start) / cube3::kSliceOrderCount;
                if (m_tables.Phase1Distance(twist, flip, slice) > length1) continue;
                if (Phase1(twist, flip, slice, 0, length1)) return;
            }
        }
    }

    // The solution: moves that bring the state to the solved cube.
    const std::array<int, kMaxLength>& Moves() const { return m_best; }
    int Length() const { return m_bestLength == kNoSolution ? 0 : m_bestLength; }

private:
    bool Finished() const {
        return m_bestLength <= kGoodLength ||
               (m_bestLength != kNoSolution && m_nodes >= kNodeBudget);
    }

    int LastFace(int depth) const { return depth == 0 ? -1 : m_path[depth - 1] / 3; }

    // Returns true when the whole search is to stop.
    bool Phase1(int twist, int flip, int slice, int depth, int togo) {
        if (togo == 0) {
            // Ending on a move phase 2 also turns: the path without it was
            // tried at a shorter length.
            if (depth > 0 && IsPhase2Move(m_path[depth - 1])) return false;
            return SolvePhase2(depth);
        }
        for (int move = 0; move < kCube3Moves; ++move) {
            if (!MayFollow(move / 3, LastFace(depth))) continue;
            ++m_nodes;
            const int nextTwist = m_tables.TwistMove(twist, move);
            const int nextFlip = m_tables.FlipMove(flip, move);
            const int nextSlice = m_tables.SliceMove(slice, move);
            if (m_tables.Phase1Distance(nextTwist, nextFlip, nextSlice) >= togo) continue;
            m_path[depth] = move;
            if (Phase1(nextTwist, nextFlip, nextSlice, depth + 1, togo - 1)) return true;
        }
        return Finished();
    }

    bool SolvePhase2(int length1) {
        Cube3State state = m_variants[m_variant].start;
        for (int i = 0; i < length1; ++i) ApplyCube3Move(state, m_path[i]);
        const int cornerPerm = cube3::CornerPerm(state);
        const int udEdgePerm = cube3::UdEdgePerm(state);
        const int sliceOrder = cube3::SliceSorted(state);
        // Past the budget with nothing found yet, any phase 2 will do.
        const bool anyWillDo = m_bestLength == kNoSolution && m_nodes >= kNodeBudget;
        const int deepest = anyWillDo ? kMaxPhase2Length : kUsualPhase2Length;
        const int limit = std::min(deepest, m_bestLength - 1 - length1);
        for (int length2 = m_tables.Phase2Distance(cornerPerm, udEdgePerm, sliceOrder);
             length2 <= limit; ++length2) {
            if (Phase2(cornerPerm, udEdgePerm, sliceOrder, length1, length2)) {
                KeepPath(length1 + length2);
                break;
            }
        }
        return Finished();
    }

    // Returns true when it solved the cube in exactly `togo` more moves.
    bool Phase2(int cornerPerm, int udEdgePerm, int sliceOrder, int depth, int togo) {
        if (togo == 0) return cornerPerm == 0 && udEdgePerm == 0 && sliceOrder == 0;
        for (int index = 0; index < cube3::kPhase2MoveCount; ++index) {
            const int move = cube3::kPhase2Moves[index];
            if (!MayFollow(move / 3, LastFace(depth))) continue;
            ++m_nodes;
            const int nextCorners = m_tables.CornerPermMove(cornerPerm, index);
            const int nextEdges = m_tables.UdEdgePermMove(udEdgePerm, index);
            const int nextSlice = m_tables.SliceOrderMove(sliceOrder, index);
            if (m_tables.Phase2Distance(nextCorners, nextEdges, nextSlice) >= togo) continue;
            m_path[depth] = move;
            if (Phase2(nextCorners, nextEdges, nextSlice, depth + 1, togo - 1)) return true;
        }
        return false;
    }

    // The path solves the variant's start; as moves of the cube, it solves
    // the state, or (undone) makes it, so that its inverse solves it.
    void KeepPath(int length) {
        const Variant& variant = m_variants[m_variant];
        for (int i = 0; i < length; ++i) {
            const int move = variant.moveInCube[m_path[i]];
            if (variant.undone) {
                m_best[length - 1 - i] = InverseMove(move);
            } else {
                m_best[i] = move;
            }
        }
        m_bestLength = length;
    }

    const CCube3Tables& m_tables;
    const std::vector<Variant> m_variants;
    int m_variant = 0;
    std::array<int, kMaxLength> m_path{};
    std::array<int, kMaxLength> m_best{};
    int m_bestLength = kNoSolution;
    long long m_nodes = 0;
};

// The scramble undoes the solution: its moves backwards, each turned the
// other way.
std::string InverseText(const std::array<int, kMaxLength>& moves, int length) {
    std::string text;
    for (int i = length - 1; i >= 0; --i) {
        if (!text.empty()) text += ' ';
        const int inverse = InverseMove(moves[i]);
        text += kFaceLetters[inverse / 3];
        if (inverse % 3 == 1) text += '2';
        if (inverse % 3 == 2) text += '\'';
    }
    return text;
}

}  // namespace

CCube3Solver::CCube3Solver() = default;
CCube3Solver::~CCube3Solver() = default;

std::string CCube3Solver::Scramble(const Cube3State& state) {
    if (!IsCube3StateValid(state)) return "n/a";
    if (!m_tables) m_tables = std::make_unique<CCube3Tables>();
    CSearch search(*m_tables, state);
    search.Run();
    return InverseText(search.Moves(), search.Length());
}

size_t CCube3Solver::TableBytes() const { return m_tables ? m_tables->Bytes() : 0; }
