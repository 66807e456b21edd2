#include "app/inspection_mode.h"

#include <strings.h>

namespace {

struct ModeNames {
    InspectionMode mode;
    const char* key;
    const char* label;
};

constexpr ModeNames kModes[] = {
    {INSPECTION_AUTO, "auto", "15 s inspection"},
    {INSPECTION_WCA, "wca", "WCA inspection"},
    {INSPECTION_OFF, "off", "No inspection"},
};
constexpr int kModeCount = sizeof(kModes) / sizeof(kModes[0]);

// Any value outside the enumeration reads as the default.
const ModeNames& Names(InspectionMode mode) {
    for (const ModeNames& names : kModes)
        if (names.mode == mode) return names;
    return kModes[0];
}

}  // namespace

InspectionMode NextInspectionMode(InspectionMode mode) {
    for (int i = 0; i < kModeCount; ++i)
        if (kModes[i].mode == mode) return kModes[(i + 1) % kModeCount].mode;
    return INSPECTION_AUTO;
}

const char* InspectionModeKey(InspectionMode mode) { return Names(mode).key; }

const char* InspectionModeLabel(InspectionMode mode) { return Names(mode).label; }

bool ParseInspectionMode(const char* text, InspectionMode* mode) {
    if (!text) return false;
    for (const ModeNames& names : kModes) {
        if (strcasecmp(text, names.key) == 0) {
            *mode = names.mode;
            return true;
        }
    }
    return false;
}
