/*
 * Keeps each inspection mode's settings key and screen label together in one table, whose order is
 * also the order the Mode button cycles through.
 */
#include "app/inspection_mode.h"

#include "base/named_values.h"

namespace {

constexpr NamedValue<InspectionMode> kModes[] = {
    {INSPECTION_AUTO, "auto", "15 s inspection"},
    {INSPECTION_WCA, "wca", "WCA inspection"},
    {INSPECTION_OFF, "off", "No inspection"},
};
constexpr int kModeCount = sizeof(kModes) / sizeof(kModes[0]);

}  // namespace

InspectionMode NextInspectionMode(InspectionMode mode) {
    for (int i = 0; i < kModeCount; ++i)
        if (kModes[i].value == mode) return kModes[(i + 1) % kModeCount].value;
    return INSPECTION_AUTO;
}

const char* InspectionModeKey(InspectionMode mode) { return NamesOf(kModes, mode).key; }

const char* InspectionModeLabel(InspectionMode mode) { return NamesOf(kModes, mode).label; }

bool ParseInspectionMode(const char* text, InspectionMode* mode) { return ParseNamedValue(kModes, text, mode); }
