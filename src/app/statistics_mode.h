// Which statistics the column beside the chart and the exported page show:
// the classic ones (best, worst, trimmed averages of 5 to 30, the average) or
// those cubers quote by the WCA's rules. Kept in the settings as
// `statistics` in section "general".
#pragma once

enum StatisticsMode {
    STATISTICS_CLASSIC = 0,  // the default
    STATISTICS_WCA = 1,
};

// The value of `statistics` in the settings: "classic" or "wca".
const char* StatisticsModeKey(StatisticsMode mode);

// Reads a settings value, in any letter case. False for anything else (null
// included); `mode` is then left as it was.
bool ParseStatisticsMode(const char* text, StatisticsMode* mode);

// What the settings dialog calls the mode: "Classic", "WCA".
const char* StatisticsModeLabel(StatisticsMode mode);
