/*
 * Converts the hold to arm setting between its settings text, its screen label and the dialog's
 * tenth-second steps, and reads or writes it through the engine's settings. Read passes the stored
 * text through Parse and takes 0 for any rejected value, logging it; Write stores the short %g
 * form from ToText.
 */
#include "app/hold_to_arm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/qvx.h"

namespace hold_to_arm {

bool Parse(const char* text, float* seconds) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtof skips leading white space, and the loop below lets trailing spaces and tabs pass too,
    // so " 0.3 " parses as 0.3.
    const float value = std::strtof(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Written so that NaN fails the test too.
    if (!end || *end != '\0' || !(value >= 0.0f && value <= kLongest)) return false;
    *seconds = value;
    return true;
}

std::string ToText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(seconds));
    return text;
}

std::string ToLabel(float seconds) { return seconds <= 0.0f ? "Off" : ToText(seconds) + " s"; }

int ToStep(float seconds) {
    // Rounds to the nearest step and clamps it into 0..kSteps-1: 0.34 gives 3.4 and step 3, while
    // 1.5 gives 15 and is clamped to 10.
    const long step = std::lround(seconds / kStep);
    return static_cast<int>(step < 0 ? 0 : step >= kSteps ? kSteps - 1 : step);
}

// Tenths divided correctly rounded: 3 gives exactly what "0.3" reads as.
float OfStep(int step) { return static_cast<float>(step) / 10.0f; }

float Read(QVX& engine) {
    const char* text = engine.Ini_ReadText("general", "hold_to_arm", "0");
    float seconds = 0.0f;
    if (Parse(text, &seconds)) return seconds;
    engine.Log_Write("(WW) Settings: hold_to_arm = \"%s\" is not a number of seconds from 0 to 1; using 0",
                     text ? text : "");
    return 0.0f;
}

void Write(QVX& engine, float seconds) { engine.Ini_WriteText("general", "hold_to_arm", ToText(seconds).c_str()); }

}  // namespace hold_to_arm
