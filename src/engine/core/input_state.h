// Input state of the engine, refreshed by the event pass of every loop pass.
#pragma once

#include <cstdint>

#include "engine/core/qvx.h"

struct InputState {
    // Key state table (one byte per SDL key code, non-zero = held), copied from
    // SDL's in the same step that takes the queued events, so that it agrees
    // with them.
    static constexpr int kKeyCount = 323;  // SDL 1.2's SDLK_LAST
    uint8_t keyTable[kKeyCount] = {};
    const uint8_t* keys = nullptr;  // keyTable once input has started
    bool left = false, middle = false, right = false;
    int pressedKey = 0;      // key or button pressed during the current frame
    double pressedKeyMs = 0.0;  // when the press reported as pressedKey reached the program
    bool keyLatch = false;   // a pressed key was taken and not yet released
    bool latchWithModifiers = false;  // the latched key came with modifier keys
    int typedChar = 0;       // UTF-16 unit of the last key press this frame
    int keyModifiers = 0;    // KEYMOD_* held at any key press this frame (or at the waiting press it reports)
    int wheel = 0;           // up -1, down +1 per step
    float mouseX = 0.0f, mouseY = 0.0f;
    bool mouseInside = false;
    // Buttons (bit 0 left, 1 middle, 2 right) pressed since the last frame,
    // and those of them already released again: such a release waits until a
    // frame has seen the button held, so that a quick click is a whole click.
    unsigned buttonsPressedThisFrame = 0;
    unsigned buttonReleasesWaiting = 0;
    // Key presses that come after a tap has already given the current frame
    // its press: each waits for a frame of its own, oldest first, so that two
    // quick taps between two frames are two presses. A character typed by a
    // repeat while presses wait goes in line with key 0. Bounded: when full,
    // a press is reported the old way (it replaces the frame's tap).
    struct WaitingPress {
        int key;        // 0: a repeat's character alone
        int typedChar;
        int modifiers;  // KEYMOD_* that came with it
        double ms;
        bool released;  // its key was released before its frame came
    };
    static constexpr int kMaxWaiting = 32;
    WaitingPress waiting[kMaxWaiting] = {};
    int waitingCount = 0;
    bool pressedKeyReleased = false;  // the key reported as pressedKey is up again
    // When the last release of each key code (0..KEY_MOUSE_MIDDLE) reached the
    // program; 0 before the first.
    double releaseMs[KEY_MOUSE_MIDDLE + 1] = {};
};
