// The sums behind every WCA average: for a window of consecutive solves, the
// values that remain once the `trimmed` smallest and the `trimmed` largest are
// dropped (a DNF is larger than any time). Values are whole milliseconds, or
// kDnfValue.
//
// Two ways to the same sums: one window at a time by sorting it, for a solve
// just added, and every window of a list in one pass, for a whole session.
#pragma once

#include <cstdint>
#include <vector>

constexpr int64_t kDnfValue = -1;

struct WindowSums {
    int64_t ms = 0;      // of the kept values
    int64_t centis = 0;  // of the kept values, each truncated to hundredths
    bool dnf = false;    // more DNFs than the window drops; the sums are then 0
};

// A value's hundredths, truncated as the WCA writes a single.
inline int64_t TruncatedCentis(int64_t ms) { return ms / 10; }

// The window of the `size` values from `first`. Sorts a copy, so its cost
// grows as size log size, whatever the length of the list.
WindowSums SumsOfWindow(const int64_t* first, int size, int trimmed);

// The solves in value order, shared by every window size of one list.
struct ValueRanking {
    std::vector<int32_t> rankOf;    // by solve: its place in the order (ties by position)
    std::vector<int64_t> msOfRank;  // by place: the value, 0 for a DNF (they come last)
};
ValueRanking RankValues(const std::vector<int64_t>& values);

// Fills `windows` (its memory is reused): entry k is the window of `size`
// values starting at value k, none when the list is shorter than the window.
// `ranking` is RankValues(values); a window that trims nothing does not read
// it. One pass: apart from the ranking's sort, each step costs about the same
// whatever the window's size.
void SumsOfEveryWindow(const std::vector<int64_t>& values, const ValueRanking& ranking, int size,
                       int trimmed, std::vector<WindowSums>* windows);
