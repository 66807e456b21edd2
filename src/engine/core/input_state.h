// Input state of the engine, refreshed by the event pass of every loop pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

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
    int typedChar = 0;       // UTF-16 unit of this frame's keystroke
    int strokeKey = 0;       // key of this frame's keystroke: a press or a held key's repeat, no modifier key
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
    // its press, and keystrokes that come after the frame has one: each waits
    // for a frame of its own (or for a text field that takes them all at
    // once), oldest first, so that two quick taps between two frames are two
    // presses and a burst of typing loses no character. A stroke typed while
    // a key is held (a repeat, or keys rolled over) goes in line with key 0.
    // Bounded far above any typist: when full, a press is reported the old
    // way (it replaces the frame's tap) and the event pass says so in the log.
    struct WaitingPress {
        int key;        // 0: a stroke that is no new press
        int strokeKey;  // the key that typed it, 0 for a modifier key
        int typedChar;
        int modifiers;  // KEYMOD_* that came with it
        double ms;
        bool released;  // its key was released before its frame came
        // Frames it lets pass first: a key that came with a click still
        // under way waits until the click has done what it does (opened a
        // question, say), so that what was typed after it goes there.
        int holdFrames = 0;
    };
    static constexpr size_t kMaxWaiting = 1024;
    std::deque<WaitingPress> waiting;
    bool pressedKeyReleased = false;  // the key reported as pressedKey is up again
    // When the last release of each key code (0..KEY_MOUSE_MIDDLE) reached the
    // program; 0 before the first.
    double releaseMs[KEY_MOUSE_MIDDLE + 1] = {};
};
