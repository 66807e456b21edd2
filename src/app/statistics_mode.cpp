#include "app/statistics_mode.h"

#include <strings.h>

#include <initializer_list>

const char* StatisticsModeKey(StatisticsMode mode) { return mode == STATISTICS_WCA ? "wca" : "classic"; }

const char* StatisticsModeLabel(StatisticsMode mode) { return mode == STATISTICS_WCA ? "WCA" : "Classic"; }

bool ParseStatisticsMode(const char* text, StatisticsMode* mode) {
    if (!text) return false;
    for (StatisticsMode candidate : {STATISTICS_CLASSIC, STATISTICS_WCA}) {
        if (strcasecmp(text, StatisticsModeKey(candidate)) == 0) {
            *mode = candidate;
            return true;
        }
    }
    return false;
}
