#include "session/time_histogram.h"

#include <algorithm>
#include <cmath>

namespace {

// Bin widths a reader takes in at a glance, in milliseconds.
constexpr int64_t kWidths[] = {10,    20,    50,     100,    200,    500,    1000,    2000,
                               5000,  10000, 15000,  30000,  60000,  120000, 300000,  600000,
                               900000, 1800000, 3600000};

// Capped far beyond any solve, so that a damaged file's huge time cannot
// overflow the bin arithmetic.
int64_t SolveMs(const Notch& notch) {
    return std::llround(std::min(static_cast<double>(PenalisedTime(notch)) * 1000.0, 1e15));
}

}  // namespace

TimeHistogram MakeTimeHistogram(const std::vector<Notch>& notches, int maxBins) {
    maxBins = std::max(maxBins, 1);
    TimeHistogram histogram;
    int64_t lowest = 0, highest = 0;
    bool any = false;
    for (const Notch& notch : notches) {
        // A time no clock gives (negative, not finite) would stretch the
        // bars out of shape; it is left out like a DNF's.
        if (notch.flag == FLAG_DNF || !std::isfinite(notch.time) || notch.time < 0.0f) {
            ++histogram.dnfs;
            continue;
        }
        const int64_t ms = SolveMs(notch);
        lowest = any ? std::min(lowest, ms) : ms;
        highest = any ? std::max(highest, ms) : ms;
        any = true;
    }
    if (!any) return histogram;

    // The narrowest round width whose bins cover the times in maxBins bars.
    // When even the widest needs more, its last bar takes every longer time.
    int64_t width = kWidths[std::size(kWidths) - 1];
    for (int64_t candidate : kWidths) {
        if (highest / candidate - lowest / candidate + 1 <= maxBins) {
            width = candidate;
            break;
        }
    }
    histogram.binMs = width;
    histogram.firstMs = lowest / width * width;
    const int64_t count = highest / width - lowest / width + 1;
    histogram.bins.assign(static_cast<size_t>(std::min<int64_t>(count, maxBins)), 0);
    for (const Notch& notch : notches) {
        if (notch.flag == FLAG_DNF || !std::isfinite(notch.time) || notch.time < 0.0f) continue;
        const int64_t bin = (SolveMs(notch) - histogram.firstMs) / width;
        int32_t& slot = histogram.bins[static_cast<size_t>(std::min<int64_t>(bin, histogram.bins.size() - 1))];
        ++slot;
        histogram.most = std::max(histogram.most, slot);
    }
    return histogram;
}
