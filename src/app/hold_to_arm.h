// The hold to arm setting: how long Space must be held before the timer is
// ready, from 0 (off, the default) to 1 second. Kept in the settings as
// `hold_to_arm` in section "general", in seconds; the settings dialog steps
// it by tenths.
#pragma once

#include <string>

class QVX;

namespace hold_to_arm {

constexpr float kLongest = 1.0f;
constexpr float kStep = 0.1f;
constexpr int kSteps = 11;  // 0, 0.1, ..., 1

// A settings value: a number of seconds from 0 to 1. False for anything
// else (null, words, negatives, NaN, more than a second).
bool Parse(const char* text, float* seconds);
// For the settings file: "0", "0.3", "1".
std::string ToText(float seconds);
// For the user: "Off", "0.3 s", "1 s".
std::string ToLabel(float seconds);
// The dialog's step nearest to `seconds`, and back.
int ToStep(float seconds);
float OfStep(int step);

// Reads the setting, logging a bad value and taking 0 for it.
float Read(QVX& engine);
void Write(QVX& engine, float seconds);

}  // namespace hold_to_arm
