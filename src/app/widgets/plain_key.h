// The one rule for reading keys on every screen and dialog: a key pressed
// with Ctrl or Alt is a shortcut (Ctrl+S, Alt+Return, Alt+X), never the plain
// key. Without it, Alt+Return answered a dialog with "Yes" and Ctrl+S also
// made a new scramble. Shift and AltGr only choose a character, so what they
// type still counts. Mouse buttons are not keys here and pass unchanged.
#pragma once

class QVX;

// The key or mouse button pressed this frame; 0 when the key came with Ctrl
// or Alt, or when nothing was pressed.
int PlainPressedKey(QVX& engine);

// The character typed this frame; 0 when it came with Ctrl or Alt.
int PlainTypedChar(QVX& engine);

// The key of this frame's keystroke (a press or a held key's repeat); 0 when
// it came with Ctrl or Alt, or when there was none.
int PlainStrokeKey(QVX& engine);

// Whether this frame's keystroke came with Ctrl or Alt: a shortcut's.
bool StrokeIsShortcut(QVX& engine);

// Whether `key` was pressed this frame together with `modifier` (KEYMOD_CTRL
// or KEYMOD_ALT): the shortcut's own test.
bool PressedWith(QVX& engine, int modifier, int key);

// Whether this frame's keystroke is `key` together with `modifier`: a
// shortcut that repeats while held.
bool StrokeWith(QVX& engine, int modifier, int key);
