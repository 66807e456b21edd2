/*
 * Builds the settings dialog's rows, each a label, its value labels and two closures: current
 * gives the index of the value in effect, choose applies the value at an index. The mode rows map
 * indices through fixed arrays and the timing screen's getters and setters; the scale row reads
 * and writes the engine's screen-scale percentage and writes the settings file at once; the hold
 * row converts through hold_to_arm's steps. The closures keep references to the screen and the
 * engine.
 */
#include "app/settings_rows.h"

#include <cmath>

#include "app/hold_to_arm.h"
#include "app/inspection_mode.h"
#include "app/scramble_kind.h"
#include "app/settings_file.h"
#include "app/spinlap.h"
#include "app/statistics_mode.h"
#include "app/window_scale.h"
#include "engine/core/qvx.h"

namespace {

// In the order the Mode button steps through them.
constexpr InspectionMode kInspectionModes[] = {INSPECTION_AUTO, INSPECTION_WCA, INSPECTION_OFF};
constexpr StatisticsMode kStatisticsModes[] = {STATISTICS_CLASSIC, STATISTICS_WCA};
constexpr ScrambleKind kScrambleKinds[] = {SCRAMBLES_CLASSIC, SCRAMBLES_WCA};

// Linear search; a mode missing from the table maps to index 0, the table's first value.
template <typename Mode, size_t count>
int IndexOf(const Mode (&modes)[count], Mode mode) {
    for (size_t i = 0; i < count; ++i)
        if (modes[i] == mode) return static_cast<int>(i);
    return 0;
}

// Step 0 is the smallest scale and each step adds kStep; ScaleRow's current closure inverts this
// with rounding.
float ScaleOfStep(int step) { return window_scale::kSmallest + window_scale::kStep * static_cast<float>(step); }

SettingsRow InspectionRow(CSpinLap& screen) {
    SettingsRow row;
    row.label = "Inspection";
    for (InspectionMode mode : kInspectionModes) row.values.push_back(InspectionModeLabel(mode));
    row.wraps = true;  // as the Mode button cycles
    // Asked anew each time, so it follows a mode changed elsewhere, such as by the Mode button.
    row.current = [&screen] { return IndexOf(kInspectionModes, screen.GetInspectionMode()); };
    // Expects index to be a position in kInspectionModes.
    row.choose = [&screen](int index) { screen.SetInspectionMode(kInspectionModes[index]); };
    return row;
}

SettingsRow StatisticsRow(CSpinLap& screen) {
    SettingsRow row;
    row.label = "Statistics";
    for (StatisticsMode mode : kStatisticsModes) row.values.push_back(StatisticsModeLabel(mode));
    row.wraps = true;  // two values: either arrow switches
    row.current = [&screen] { return IndexOf(kStatisticsModes, screen.GetStatisticsMode()); };
    row.choose = [&screen](int index) { screen.SetStatisticsMode(kStatisticsModes[index]); };
    return row;
}

SettingsRow ScramblesRow(CSpinLap& screen) {
    SettingsRow row;
    row.label = "Scrambles";
    for (ScrambleKind kind : kScrambleKinds) row.values.push_back(ScrambleKindLabel(kind));
    row.wraps = true;  // two values: either arrow switches
    row.current = [&screen] { return IndexOf(kScrambleKinds, screen.GetScrambleKind()); };
    row.choose = [&screen](int index) { screen.SetScrambleKind(kScrambleKinds[index]); };
    return row;
}

// The scale in effect is the engine's: it may have reduced a scale the
// desktop cannot hold, and Ctrl+Plus changes it too.
SettingsRow ScaleRow(QVX& engine) {
    SettingsRow row;
    row.label = "Window scale";
    for (int step = 0; step < window_scale::kSteps; ++step)
        row.values.push_back(window_scale::ToLabel(ScaleOfStep(step)));
    row.wraps = false;  // from the largest window to the smallest in one step would startle
    row.current = [&engine] {
        // The engine keeps the scale as a percentage; it is sanitized before being turned back
        // into a step, so with the smallest scale s and step k a scale of s + 2k gives step 2.
        const float scale = static_cast<float>(engine.System_GetNumber(STATE_SCREEN_SCALE)) / 100.0f;
        return static_cast<int>(std::lround((window_scale::Sanitized(scale) - window_scale::kSmallest) /
                                            window_scale::kStep));
    };
    row.choose = [&engine](int step) {
        // The percentage is set first, then Store and WriteSettingsNow, which writes the engine's
        // settings document to disk now.
        engine.System_SetNumber(STATE_SCREEN_SCALE, window_scale::ToPercent(ScaleOfStep(step)));
        window_scale::Store(&engine);
        WriteSettingsNow(engine);
    };
    return row;
}

SettingsRow HoldToArmRow(CSpinLap& screen) {
    SettingsRow row;
    row.label = "Hold to arm";
    for (int step = 0; step < hold_to_arm::kSteps; ++step)
        row.values.push_back(hold_to_arm::ToLabel(hold_to_arm::OfStep(step)));
    row.wraps = false;
    row.current = [&screen] { return hold_to_arm::ToStep(screen.GetHoldToArm()); };
    row.choose = [&screen](int step) { screen.SetHoldToArm(hold_to_arm::OfStep(step)); };
    return row;
}

}  // namespace

std::vector<SettingsRow> MakeSettingsRows(CSpinLap& screen, QVX& engine) {
    return {InspectionRow(screen), StatisticsRow(screen), ScramblesRow(screen), ScaleRow(engine),
            HoldToArmRow(screen)};
}
