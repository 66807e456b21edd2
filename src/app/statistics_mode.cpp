/*
 * Maps each statistics mode to its settings key and dialog label, and a key back to a mode.
 */
#include "app/statistics_mode.h"

#include "base/named_values.h"

namespace {

// Each row: mode, settings key, label.
constexpr NamedValue<StatisticsMode> kModes[] = {
    {STATISTICS_CLASSIC, "classic", "Classic"},
    {STATISTICS_WCA, "wca", "WCA"},
};

}  // namespace

const char* StatisticsModeKey(StatisticsMode mode) { return NamesOf(kModes, mode).key; }

const char* StatisticsModeLabel(StatisticsMode mode) { return NamesOf(kModes, mode).label; }

bool ParseStatisticsMode(const char* text, StatisticsMode* mode) { return ParseNamedValue(kModes, text, mode); }
