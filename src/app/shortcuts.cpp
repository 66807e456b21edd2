#include "app/shortcuts.h"

#include "app/widgets/plain_key.h"
#include "app/window_scale.h"
#include "engine/core/qvx.h"

CShortcuts::Actions CShortcuts::Update(QVX& engine) {
    Actions actions;
    actions.screenshot = PressedWith(engine, KEYMOD_CTRL, KEY_S);
    const int scaleSteps = window_scale::StepsOfKey(engine.Input_PressedKey());
    if (scaleSteps != 0 && PressedWith(engine, KEYMOD_CTRL, engine.Input_PressedKey())) {
        // Full screen fills the desktop whatever the scale: nothing to change,
        // and the window keeps its size for the way back.
        if (!engine.System_GetFlag(STATE_WINDOWED)) {
            actions.scaleInFullScreen = true;
            return actions;
        }
        float scale = static_cast<float>(engine.System_GetNumber(STATE_SCREEN_SCALE)) / 100.0f;
        engine.System_SetNumber(STATE_SCREEN_SCALE, window_scale::ToPercent(window_scale::Stepped(scale, scaleSteps)));
    }
    // Once per press of Return: its repeats, which come with Alt and so count
    // as presses, arrive without a release of Return since the switch.
    if (PressedWith(engine, KEYMOD_ALT, KEY_RETURN) && engine.Input_ReleaseTime(KEY_RETURN) >= m_modeSwitchPressMs) {
        m_modeSwitchPressMs = engine.Input_PressedKeyTime();
        const bool windowed = !engine.System_GetFlag(STATE_WINDOWED);
        engine.System_SetFlag(STATE_WINDOWED, windowed);
        actions.modeSwitchFailed = engine.System_GetFlag(STATE_WINDOWED) != windowed;
    }
    // X held, or tapped between two frames while Alt is held.
    actions.quit = engine.Input_IsHeld(KEY_LALT) && (engine.Input_IsDown(KEY_X) || engine.Input_PressedKey() == KEY_X);
    return actions;
}
