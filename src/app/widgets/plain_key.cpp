#include "app/widgets/plain_key.h"

#include "engine/core/qvx.h"

namespace {

// A modifier counts when it came with the key press (a quick Ctrl+S can be
// let go before the frame that reports it) or is held now.
bool WithModifier(QVX& engine, int modifier) {
    if (engine.Input_KeyModifiers() & modifier) return true;
    return engine.Input_IsDown(modifier == KEYMOD_CTRL ? KEY_ANY_CTRL : KEY_ANY_ALT);
}

bool WithShortcutModifier(QVX& engine) {
    return WithModifier(engine, KEYMOD_CTRL) || WithModifier(engine, KEYMOD_ALT);
}

}  // namespace

int PlainPressedKey(QVX& engine) {
    const int key = engine.Input_PressedKey();
    if (key == 0 || IsMouseButton(key)) return key;
    return WithShortcutModifier(engine) ? 0 : key;
}

int PlainTypedChar(QVX& engine) {
    const int typed = engine.Input_TypedChar();
    if (typed == 0) return 0;
    return WithShortcutModifier(engine) ? 0 : typed;
}

bool PressedWith(QVX& engine, int modifier, int key) {
    return engine.Input_PressedKey() == key && WithModifier(engine, modifier);
}

int PlainStrokeKey(QVX& engine) {
    const int key = engine.Input_StrokeKey();
    if (key == 0) return 0;
    return WithShortcutModifier(engine) ? 0 : key;
}

bool StrokeIsShortcut(QVX& engine) {
    return (engine.Input_StrokeKey() != 0 || engine.Input_TypedChar() != 0) && WithShortcutModifier(engine);
}

bool StrokeWith(QVX& engine, int modifier, int key) {
    return engine.Input_StrokeKey() == key && WithModifier(engine, modifier);
}
