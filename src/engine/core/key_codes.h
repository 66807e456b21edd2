// Key codes of the engine's input, in one place: SDL 1.2 key symbols
// (0..322) for the keys the program names, and the engine's own codes
// (324..331) for the mouse buttons and the modifier groups. A letter or
// digit key's symbol is its ASCII character.
#pragma once

// ----- Keys (SDL 1.2 key symbols) --------------------------------------------
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_PLUS = 43;
constexpr int KEY_MINUS = 45;
constexpr int KEY_0 = '0';
constexpr int KEY_1 = '1';
constexpr int KEY_2 = '2';
constexpr int KEY_7 = '7';
constexpr int KEY_EQUALS = 61;
constexpr int KEY_C = 'c';
constexpr int KEY_D = 'd';
constexpr int KEY_M = 'm';
constexpr int KEY_O = 'o';
constexpr int KEY_S = 's';
constexpr int KEY_T = 't';
constexpr int KEY_V = 'v';
constexpr int KEY_X = 'x';
constexpr int KEY_DELETE = 127;
constexpr int KEY_KP_MINUS = 269;  // on the numeric keypad
constexpr int KEY_KP_PLUS = 270;
constexpr int KEY_UP = 273;
constexpr int KEY_DOWN = 274;
constexpr int KEY_RIGHT = 275;
constexpr int KEY_LEFT = 276;
constexpr int KEY_HOME = 278;
constexpr int KEY_END = 279;
constexpr int KEY_PAGEUP = 280;
constexpr int KEY_PAGEDOWN = 281;
constexpr int KEY_LALT = 308;

// ----- Engine codes ----------------------------------------------------------
constexpr int KEY_MOUSE_LEFT = 324;
constexpr int KEY_MOUSE_RIGHT = 325;
constexpr int KEY_MOUSE_MIDDLE = 326;
constexpr int KEY_ANY_SHIFT = 327;  // held-state queries only, never pressed
constexpr int KEY_ANY_ALT = 328;
constexpr int KEY_ANY_CTRL = 329;
constexpr int KEY_ANY_SUPER = 330;
constexpr int KEY_ANY_META = 331;
constexpr int KEY_LAST = 331;

// The three mouse buttons, which arrive as pressed keys too.
constexpr bool IsMouseButton(int key) {
    return key == KEY_MOUSE_LEFT || key == KEY_MOUSE_RIGHT || key == KEY_MOUSE_MIDDLE;
}
