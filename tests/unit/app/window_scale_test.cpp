// The scale setting: what the INI file may hold, the steps of Ctrl+Plus and
// Ctrl+Minus, and what is written back.
#include "app/window_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "support/fake_engine.h"

namespace {

// Each text goes through the fake engine's INI reader as a real setting would, and is then checked
// twice: Sanitized maps the parsed number, and Load writes a percent into STATE_SCREEN_SCALE. For
// example, "1.5" gives 1.5 and 150, while "3.5" or "0.5" fall back to 1 and 100.
TEST(WindowScale, SettingTextsOutsideOneToThreeReadAsOne) {
    // As the engine reads a real number from the INI file.
    struct Case {
        const char* text;
        float scale;
    } cases[] = {{"2", 2.0f},   {"1.5", 1.5f}, {"3", 3.0f},   {"1", 1.0f},    {"0", 1.0f},
                 {"-1", 1.0f},  {"nan", 1.0f}, {"1e9", 1.0f}, {"big", 1.0f},  {"", 1.0f},
                 {"3.5", 1.0f}, {"inf", 1.0f}, {"0.5", 1.0f}, {"-nan", 1.0f}, {"1e-9", 1.0f}};
    for (const Case& c : cases) {
        // A fresh engine for each case, so no setting or number carries over from the previous
        // text.
        FakeEngine engine;
        engine.Install();
        engine.ini.SetText("general", "scale", c.text);
        float read = engine.Ini_ReadReal("general", "scale", 1.0f);
        EXPECT_EQ(window_scale::Sanitized(read), c.scale) << c.text;
        window_scale::Load(&engine);
        EXPECT_EQ(engine.numbers[STATE_SCREEN_SCALE], static_cast<int>(c.scale * 100)) << c.text;
    }
}

// Stepped moves in quarters and clamps to one to three. A value between quarters lands on the next
// quarter in the step's direction: 1.3 up gives 1.5 and 2.6 down gives 2.25. Stepping 0 up gives
// 1.25, the same as stepping up from 1.
TEST(WindowScale, StepsAreQuartersWithinOneToThree) {
    struct Case {
        float scale;
        int steps;
        float result;
    } cases[] = {{1.0f, 1, 1.25f}, {1.25f, -1, 1.0f}, {1.0f, -1, 1.0f}, {3.0f, 1, 3.0f},
                 {2.75f, 1, 3.0f}, {1.3f, 1, 1.5f},   {2.6f, -1, 2.25f}, {0.0f, 1, 1.25f}};
    for (const Case& c : cases)
        EXPECT_EQ(window_scale::Stepped(c.scale, c.steps), c.result) << c.scale << " " << c.steps;
    // ToText drops trailing zeros ("1", "1.25", "2.5"), and ToPercent gives hundredths, so 1.75
    // becomes 175.
    EXPECT_EQ(window_scale::ToText(1.0f), "1");
    EXPECT_EQ(window_scale::ToText(1.25f), "1.25");
    EXPECT_EQ(window_scale::ToText(2.5f), "2.5");
    EXPECT_EQ(window_scale::ToPercent(1.75f), 175);
}

// Three codes step up and two step down; any other code, 0 included, gives no step.
TEST(WindowScale, PlusAndMinusKeysOfBothKeyboardsAreSteps) {
    for (int plus : {43, 61, 270}) EXPECT_EQ(window_scale::StepsOfKey(plus), 1) << plus;
    for (int minus : {45, 269}) EXPECT_EQ(window_scale::StepsOfKey(minus), -1) << minus;
    for (int other : {0, 115, 13, 32, 324}) EXPECT_EQ(window_scale::StepsOfKey(other), 0) << other;
}

// Store writes back the percent held in STATE_SCREEN_SCALE, so 175 becomes "1.75". The "none"
// default makes a missing write show up as a mismatch.
TEST(WindowScale, StoresTheScaleInEffect) {
    FakeEngine engine;
    engine.Install();
    engine.numbers[STATE_SCREEN_SCALE] = 175;  // asked for more, reduced to fit by the engine
    window_scale::Store(&engine);
    EXPECT_STREQ(engine.ini.GetText("general", "scale", "none"), "1.75");
}

}  // namespace
