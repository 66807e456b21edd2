// The ways an attempt can begin, which the Mode button steps through: the
// classic 15 s inspection that starts the clock by itself, inspection as
// competitions judge it (+2 after 15 s, DNF at 17 s), and none at all. Their
// names in the settings file and on screen live here; the timing screen
// decides what each mode does.
#pragma once

enum InspectionMode {
    INSPECTION_AUTO = 0,  // the default
    INSPECTION_WCA = 1,
    INSPECTION_OFF = 2,
};

// The mode after this one, in the order the Mode button cycles.
InspectionMode NextInspectionMode(InspectionMode mode);

// The value of `inspection` in the settings: "auto", "wca" or "off".
const char* InspectionModeKey(InspectionMode mode);

// Reads a settings value, in any letter case. False for anything else (null
// included); `mode` is then left as it was.
bool ParseInspectionMode(const char* text, InspectionMode* mode);

// What the screen calls the mode: "15 s inspection", "WCA inspection",
// "No inspection".
const char* InspectionModeLabel(InspectionMode mode);
