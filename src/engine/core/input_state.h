// Input state of the engine, refreshed by the event pass of every loop pass.
#pragma once

#include <cstdint>

struct InputState {
    const uint8_t* keys = nullptr;  // SDL's key state array, one byte per key code
    bool left = false, middle = false, right = false;
    int pressedKey = 0;      // key or button pressed during the current frame
    bool keyLatch = false;   // a pressed key was taken and not yet released
    bool latchWithModifiers = false;  // the latched key came with modifier keys
    int typedChar = 0;       // UTF-16 unit of the last key press this frame
    int keyModifiers = 0;    // KEYMOD_* held at any key press this frame
    int wheel = 0;           // up -1, down +1 per step
    float mouseX = 0.0f, mouseY = 0.0f;
    bool mouseInside = false;
};
