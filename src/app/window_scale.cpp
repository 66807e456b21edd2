/*
 * Converts the window scale between the INI text, the engine's hundredths and the user's label,
 * each through Sanitized first; Load and Store move it between the INI file and the engine.
 */
#include "app/window_scale.h"

#include <cmath>
#include <cstdio>

#include "engine/core/qvx.h"

namespace window_scale {

float Sanitized(float value) {
    // Written so that NaN fails the test too.
    if (!(value >= kSmallest && value <= kLargest)) return kSmallest;
    return value;
}

float Stepped(float scale, int steps) {
    // Rounds to the nearest quarter before stepping: 1.3 / 0.25 = 5.2 rounds to 5, and one step
    // more gives 6 quarters, 1.5.
    float quarters = std::round(Sanitized(scale) / kStep) + static_cast<float>(steps);
    float stepped = quarters * kStep;
    if (stepped < kSmallest) return kSmallest;
    if (stepped > kLargest) return kLargest;
    return stepped;
}

int ToPercent(float scale) { return static_cast<int>(std::lround(Sanitized(scale) * 100.0f)); }

std::string ToText(float scale) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(Sanitized(scale)));
    return text;
}

std::string ToLabel(float scale) { return std::to_string(ToPercent(scale)) + " %"; }

int StepsOfKey(int key) {
    switch (key) {
    case KEY_PLUS:
    case KEY_EQUALS:  // plus is a shifted key on most layouts
    case KEY_KP_PLUS: return 1;
    case KEY_MINUS:
    case KEY_KP_MINUS: return -1;
    default: return 0;
    }
}

void Load(QVX* engine) {
    float scale = Sanitized(engine->Ini_ReadReal("general", "scale", kSmallest));
    engine->System_SetNumber(STATE_SCREEN_SCALE, ToPercent(scale));
}

void Store(QVX* engine) {
    // The engine's hundredths back to a factor: 125 gives 1.25, which %g writes as "1.25".
    float scale = static_cast<float>(engine->System_GetNumber(STATE_SCREEN_SCALE)) / 100.0f;
    engine->Ini_WriteText("general", "scale", ToText(scale).c_str());
}

}  // namespace window_scale
