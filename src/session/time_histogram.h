// How a session's times spread: counts of the solves that are not DNF in bins
// of one round width (a tenth of a second up to minutes), chosen so that the
// bins span the times in at most a given number of bars.
#pragma once

#include <cstdint>
#include <vector>

#include "session/session_records.h"

struct TimeHistogram {
    int64_t firstMs = 0;        // start of the first bin
    int64_t binMs = 0;          // width of every bin; 0 when there is no time
    std::vector<int32_t> bins;  // bin k counts times in [first + k * bin, first + (k + 1) * bin)
    int32_t dnfs = 0;           // not in any bin
    int32_t most = 0;           // the largest count, for the bars' scale
};

// The times counted as the statistics count them: the +2 included, in
// milliseconds. `maxBins` below 1 counts as 1.
TimeHistogram MakeTimeHistogram(const std::vector<Notch>& notches, int maxBins);
