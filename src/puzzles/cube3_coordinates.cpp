/*
 * Converts between a 3x3x3 state and its solver coordinates. Orientations become base-3 or base-2
 * digits, with the last cubie's implied. Permutations become Lehmer ranks, and the middle edges'
 * places a combinatorial rank times 24 plus their order. Reading back a value just set gives that
 * value.
 */
#include "puzzles/cube3_coordinates.h"

namespace cube3 {
namespace {

constexpr int kFirstSliceEdge = 8;  // FR; FL BL BR follow

// Each step is an exact integer division: after step i the result is C(n - k + i, i).
int Choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    int result = 1;
    for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return result;
}

// The Lehmer code: how many later values are smaller, weighted by the
// factorials. The identity ranks 0.
int PermutationRank(const uint8_t* values, int n) {
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < n; ++j) {
            if (values[j] < values[i]) ++smaller;
        }
        rank = rank * (n - i) + smaller;
    }
    return rank;
}

// Splits the rank into factorial-base digits from the last place up, each then picking the
// digit-th unused value; n = 4, rank 23 gives digits 3,2,1,0 and values 3,2,1,0.
void SetPermutationRank(uint8_t* values, int n, int rank) {
    int digits[12];
    for (int i = n - 1; i >= 0; --i) {
        digits[i] = rank % (n - i);
        rank /= n - i;
    }
    uint8_t left[12];
    for (int i = 0; i < n; ++i) left[i] = static_cast<uint8_t>(i);
    int leftCount = n;
    for (int i = 0; i < n; ++i) {
        values[i] = left[digits[i]];
        for (int j = digits[i]; j + 1 < leftCount; ++j) left[j] = left[j + 1];
        --leftCount;
    }
}

// The last orientation is implied by the sum rule, so 8 corners give 3^7 ranks and 12 edges 2^11.
int OrientationRank(const uint8_t* orientations, int n, int base) {
    int rank = 0;
    for (int i = 0; i < n - 1; ++i) rank = rank * base + orientations[i];
    return rank;
}

void SetOrientationRank(uint8_t* orientations, int n, int base, int rank) {
    int sum = 0;
    for (int i = n - 2; i >= 0; --i) {
        orientations[i] = static_cast<uint8_t>(rank % base);
        sum += orientations[i];
        rank /= base;
    }
    orientations[n - 1] = static_cast<uint8_t>((base - sum % base) % base);
}

}  // namespace

int Twist(const Cube3State& state) { return OrientationRank(state.co.data(), 8, 3); }
void SetTwist(Cube3State& state, int twist) { SetOrientationRank(state.co.data(), 8, 3, twist); }

int Flip(const Cube3State& state) { return OrientationRank(state.eo.data(), 12, 2); }
void SetFlip(Cube3State& state, int flip) { SetOrientationRank(state.eo.data(), 12, 2, flip); }

// The positions rank in the combinatorial number system counted from BR down
// (c = 11 - position), so that FR FL BL BR in their own places give 0.
int SliceSorted(const Cube3State& state) {
    int positionRank = 0;
    int found = 0;
    uint8_t order[4] = {};
    // From BR down, the found-th slice edge at c = 11 - position adds C(c, found + 1). order fills
    // from the back, so it lists them by position ascending. Solved, c = 0..3 add C(0,1) + C(1,2)
    // + C(2,3) + C(3,4) = 0.
    for (int position = 11; position >= 0 && found < 4; --position) {
        if (state.ep[position] < kFirstSliceEdge) continue;
        positionRank += Choose(11 - position, found + 1);
        order[3 - found] = static_cast<uint8_t>(state.ep[position] - kFirstSliceEdge);
        ++found;
    }
    return positionRank * kSliceOrderCount + PermutationRank(order, 4);
}

void SetSliceSorted(Cube3State& state, int sliceSorted) {
    int positionRank = sliceSorted / kSliceOrderCount;
    uint8_t order[4];
    SetPermutationRank(order, 4, sliceSorted % kSliceOrderCount);
    bool isSlice[12] = {};
    // Greedy decoding: the largest c with C(c, k) within the rank left marks position 11 - c; rank
    // 0 gives c = 3, 2, 1, 0, positions 8 to 11.
    for (int k = 4; k >= 1; --k) {
        int c = k - 1;
        while (Choose(c + 1, k) <= positionRank) ++c;
        positionRank -= Choose(c, k);
        isSlice[11 - c] = true;
    }
    int nextSlice = 0;
    uint8_t nextOther = 0;
    for (int position = 0; position < 12; ++position) {
        state.ep[position] = isSlice[position]
                                 ? static_cast<uint8_t>(kFirstSliceEdge + order[nextSlice++])
                                 : nextOther++;
    }
}

int CornerPerm(const Cube3State& state) { return PermutationRank(state.cp.data(), 8); }
void SetCornerPerm(Cube3State& state, int perm) { SetPermutationRank(state.cp.data(), 8, perm); }

int UdEdgePerm(const Cube3State& state) { return PermutationRank(state.ep.data(), 8); }
void SetUdEdgePerm(Cube3State& state, int perm) {
    SetPermutationRank(state.ep.data(), 8, perm);
    // Puts FR FL BL BR home so ep stays a full permutation of 0..11.
    for (int position = 8; position < 12; ++position) {
        state.ep[position] = static_cast<uint8_t>(position);
    }
}

}  // namespace cube3
