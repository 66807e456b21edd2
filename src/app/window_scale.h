// The window scale setting: how many times the 800 x 600 screen the window
// is, from 1 to 3, changed with Ctrl+Plus and Ctrl+Minus in steps of a
// quarter. Stored in the INI file as "scale" in section "general".
#pragma once

#include <string>

class QVX;

namespace window_scale {

constexpr float kSmallest = 1.0f;
constexpr float kLargest = 3.0f;
constexpr float kStep = 0.25f;

// A value as read from the INI file: anything but a number from 1 to 3
// (zero, negatives, NaN, huge values, words, which read as 0) gives 1.
float Sanitized(float value);
// `scale` moved by `steps` quarters, onto the quarter grid, within 1 to 3.
float Stepped(float scale, int steps);
// Hundredths, as the engine takes the scale.
int ToPercent(float scale);
// For the INI file: "1", "1.25", "2.5".
std::string ToText(float scale);
// For the user: "100 %", "125 %", "250 %".
std::string ToLabel(float scale);
// The scales from 1 to 3 in quarters, as many as there are.
constexpr int kSteps = static_cast<int>((kLargest - kSmallest) / kStep) + 1;

// Ctrl+Plus (also Ctrl+= and the keypad's plus) gives +1, Ctrl+Minus -1,
// any other key 0.
int StepsOfKey(int key);

// Reads the setting and hands it to the engine (before the window opens, or
// to resize it); stores the scale in effect.
void Load(QVX* engine);
void Store(QVX* engine);

}  // namespace window_scale
