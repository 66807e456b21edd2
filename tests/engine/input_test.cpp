// Input: SDL events injected into the real event queue, one event pass at a
// time, and real X events sent with xdotool.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/event_stamps.h"
#include "platform/clock.h"
#include "support/engine_fixture.h"

namespace enginetest {
namespace {

void PushKey(bool down, SDLKey sym, Uint16 unicode = 0, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = down ? unicode : 0;
    SDL_PushEvent(&event);
}

void PushButton(bool down, Uint8 button, Uint16 x = 10, Uint16 y = 10) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushActive(Uint8 state, bool gain) {
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.state = state;
    event.active.gain = gain ? 1 : 0;
    SDL_PushEvent(&event);
}

int g_focusLost = 0, g_focusGained = 0;
bool OnFocusLost() { return ++g_focusLost, false; }
bool OnFocusGained() { return ++g_focusGained, false; }

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever earlier tests left: no latch, no buttons, empty frame.
        PushKey(false, SDLK_a);
        for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) PushButton(false, button);
        engine.RunEventPass();
        while (engine.Input_NextStroke()) {
        }
        engine.EndFrameInput();
    }
    // One pass of the loop followed by the frame: what the frame saw.
    struct Frame {
        int pressed, typed, wheel;
    };
    Frame PassAndFrame() {
        engine.RunEventPass();
        Frame frame{engine.Input_PressedKey(), engine.Input_TypedChar(), engine.Input_WheelDelta()};
        engine.EndFrameInput();
        return frame;
    }

    QVX_main& engine = Engine();
};

TEST_F(InputTest, KeyLatchReportsAHeldKeyOnce) {
    PushKey(true, SDLK_a, 'a');
    Frame first = PassAndFrame();
    EXPECT_EQ(SDLK_a, first.pressed);
    EXPECT_EQ('a', first.typed);

    // Auto-repeat: no new press, but the character again.
    PushKey(true, SDLK_a, 'a');
    Frame repeat = PassAndFrame();
    EXPECT_EQ(0, repeat.pressed);
    EXPECT_EQ('a', repeat.typed);

    PushKey(false, SDLK_a);
    EXPECT_EQ(0, PassAndFrame().pressed);
    PushKey(true, SDLK_b, 'b');
    EXPECT_EQ(SDLK_b, PassAndFrame().pressed);
}

TEST_F(InputTest, KeyCombinationsRepeatAsNewPresses) {
    for (int repeat = 0; repeat < 3; ++repeat) {
        PushKey(true, SDLK_s, 19, KMOD_LCTRL);
        EXPECT_EQ(SDLK_s, PassAndFrame().pressed) << "repeat " << repeat;
    }
    // The latch was released at the end of each pass: a plain key is taken too.
    PushKey(true, SDLK_d, 'd');
    EXPECT_EQ(SDLK_d, PassAndFrame().pressed);
    PushKey(false, SDLK_d);
    PassAndFrame();

    // SDL reports a modifier key's own press without its modifier bit; held,
    // it must not keep the S of Ctrl+S from being taken.
    for (SDLKey modifier : {SDLK_LCTRL, SDLK_RCTRL, SDLK_LSHIFT, SDLK_RALT, SDLK_LMETA, SDLK_RSUPER}) {
        SCOPED_TRACE(modifier);
        PushKey(true, modifier, 0, KMOD_NONE);
        EXPECT_EQ(modifier, PassAndFrame().pressed);
        PushKey(true, SDLK_s, 's', KMOD_LCTRL);
        EXPECT_EQ(SDLK_s, PassAndFrame().pressed);
        PushKey(false, SDLK_s);
        PushKey(false, modifier);
        PassAndFrame();
    }
    // Both in one pass.
    PushKey(true, SDLK_LCTRL, 0, KMOD_NONE);
    PushKey(true, SDLK_s, 's', KMOD_LCTRL);
    EXPECT_EQ(SDLK_s, PassAndFrame().pressed);
}

TEST_F(InputTest, KeyModifiersComeWithThePressAndLastTheFrame) {
    struct Case {
        const char* what;
        SDLMod mod;
        int modifiers;
    } cases[] = {
        {"plain", KMOD_NONE, 0},
        {"left Ctrl", KMOD_LCTRL, KEYMOD_CTRL},
        {"right Alt", KMOD_RALT, KEYMOD_ALT},
        {"Shift", KMOD_LSHIFT, KEYMOD_SHIFT},
        {"Ctrl and Shift", static_cast<SDLMod>(KMOD_RCTRL | KMOD_RSHIFT), KEYMOD_CTRL | KEYMOD_SHIFT},
        {"AltGr chooses a character, it is not Alt", KMOD_MODE, 0},
        {"Caps Lock and Num Lock are no shortcut", static_cast<SDLMod>(KMOD_CAPS | KMOD_NUM), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pressed and let go within one pass, the way a fast finger taps.
        PushKey(true, SDLK_s, 's', c.mod);
        PushKey(false, SDLK_s);
        engine.RunEventPass();
        EXPECT_EQ(c.modifiers, engine.Input_KeyModifiers());
        engine.EndFrameInput();
        EXPECT_EQ(0, engine.Input_KeyModifiers());
    }
    // A modifier key's own press carries no bits; the key after it does.
    PushKey(true, SDLK_LALT, 0, KMOD_NONE);
    engine.RunEventPass();
    EXPECT_EQ(0, engine.Input_KeyModifiers());
    PushKey(true, SDLK_RETURN, 13, KMOD_LALT);
    engine.RunEventPass();
    EXPECT_EQ(KEYMOD_ALT, engine.Input_KeyModifiers());
    PushKey(false, SDLK_RETURN);
    PushKey(false, SDLK_LALT);
    engine.RunEventPass();
    engine.EndFrameInput();
}

TEST_F(InputTest, PerFrameValuesFollowTheEventOrder) {
    struct Case {
        const char* what;
        void (*push)();
        int pressed, typed, wheel;
    };
    const Case cases[] = {
        {"two keys in one frame, rolled over: the first is the frame's, the second waits",
         [] {
             PushKey(true, SDLK_a, 'a');
             PushKey(true, SDLK_RIGHT, 0);
         },
         SDLK_a, 'a', 0},
        {"a tap released before the frame: still its press and character",
         [] {
             PushKey(true, SDLK_x, 'x');
             PushKey(false, SDLK_x);
         },
         SDLK_x, 'x', 0},
        {"a modifier tapped alone is a press too",
         [] {
             PushKey(true, SDLK_LALT, 0);
             PushKey(false, SDLK_LALT);
         },
         SDLK_LALT, 0, 0},
        {"a button after a key overwrites the pressed key",
         [] {
             PushKey(true, SDLK_k, 'k');
             PushButton(true, SDL_BUTTON_LEFT);
         },
         KEY_MOUSE_LEFT, 'k', 0},
        {"buttons report their codes, the last one wins",
         [] {
             PushButton(true, SDL_BUTTON_RIGHT);
             PushButton(true, SDL_BUTTON_MIDDLE);
         },
         KEY_MOUSE_MIDDLE, 0, 0},
        {"three wheel steps up",
         [] {
             for (int i = 0; i < 3; ++i) {
                 PushButton(true, SDL_BUTTON_WHEELUP);
                 PushButton(false, SDL_BUTTON_WHEELUP);
             }
         },
         0, 0, -3},
        {"two down and one up",
         [] {
             PushButton(true, SDL_BUTTON_WHEELDOWN);
             PushButton(true, SDL_BUTTON_WHEELDOWN);
             PushButton(true, SDL_BUTTON_WHEELUP);
         },
         0, 0, 1},
        {"a Unicode character beyond 7 bits",
         [] { PushKey(true, static_cast<SDLKey>(SDLK_WORLD_4), 0x0416); },
         SDLK_WORLD_4, 0x0416, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.push();
        Frame frame = PassAndFrame();
        EXPECT_EQ(c.pressed, frame.pressed);
        EXPECT_EQ(c.typed, frame.typed);
        EXPECT_EQ(c.wheel, frame.wheel);
        // Everything per frame is gone in the next one.
        Frame next = PassAndFrame();
        EXPECT_EQ(0, next.pressed);
        EXPECT_EQ(0, next.typed);
        EXPECT_EQ(0, next.wheel);
    }
}

TEST_F(InputTest, ValuesGatheredWithoutAFrameWaitForTheNextOne) {
    // Passes that produce no frame keep what they gathered.
    PushKey(true, SDLK_q, 'q');
    engine.RunEventPass();
    PushButton(true, SDL_BUTTON_WHEELDOWN);
    engine.RunEventPass();
    engine.RunEventPass();
    EXPECT_EQ(SDLK_q, engine.Input_PressedKey());
    EXPECT_EQ('q', engine.Input_TypedChar());
    EXPECT_EQ(1, engine.Input_WheelDelta());
    // A release in a later pass leaves the press for the frame to see.
    PushKey(false, SDLK_q);
    engine.RunEventPass();
    EXPECT_EQ(SDLK_q, engine.Input_PressedKey());
    EXPECT_EQ('q', engine.Input_TypedChar());
    engine.EndFrameInput();
    EXPECT_EQ(0, engine.Input_PressedKey());
}

// A quick click on a button that asks a question, and Return right after,
// read in one pass on a busy machine: the button acts when a frame sees the
// click's release, so the key comes a frame after that, where the question
// is. Read in the same frame as the click, it went to the screen under it.
TEST_F(InputTest, AKeyAfterAClickComesOnceTheClickHasActed) {
    PushButton(true, SDL_BUTTON_LEFT);
    PushButton(false, SDL_BUTTON_LEFT);
    PushKey(true, SDLK_RETURN, 13);
    PushKey(false, SDLK_RETURN);
    engine.RunEventPass();
    const double before = platform::MonotonicMs();
    EXPECT_EQ(KEY_MOUSE_LEFT, engine.Input_PressedKey());
    EXPECT_TRUE(engine.Input_IsDown(KEY_MOUSE_LEFT));
    engine.EndFrameInput();
    // The frame that sees the release, where the button acts.
    engine.RunEventPass();
    EXPECT_FALSE(engine.Input_IsDown(KEY_MOUSE_LEFT));
    EXPECT_EQ(0, engine.Input_PressedKey());
    engine.EndFrameInput();
    engine.RunEventPass();
    EXPECT_EQ(SDLK_RETURN, engine.Input_PressedKey());
    EXPECT_EQ(13, engine.Input_TypedChar());
    EXPECT_LE(engine.Input_PressedKeyTime(), before) << "it keeps the time it arrived";
    engine.EndFrameInput();
    EXPECT_EQ(0, PassAndFrame().pressed);
}

TEST_F(InputTest, TapsBetweenTwoFramesGetAFrameEach) {
    // Two taps, then the same key tapped twice (two Backspaces), between frames.
    PushKey(true, SDLK_a, 'a');
    PushKey(false, SDLK_a);
    PushKey(true, SDLK_b, 'b');
    PushKey(false, SDLK_b);
    PushKey(true, SDLK_BACKSPACE, 8);
    PushKey(false, SDLK_BACKSPACE);
    PushKey(true, SDLK_BACKSPACE, 8);
    PushKey(false, SDLK_BACKSPACE);
    engine.RunEventPass();
    const double first = engine.Input_PressedKeyTime();
    Frame frames[5];
    for (Frame& frame : frames) frame = PassAndFrame();
    const int expected[][2] = {{SDLK_a, 'a'}, {SDLK_b, 'b'}, {SDLK_BACKSPACE, 8}, {SDLK_BACKSPACE, 8}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i][0], frames[i].pressed) << i;
        EXPECT_EQ(expected[i][1], frames[i].typed) << i;
    }
    EXPECT_GT(first, 0.0);

    // A waiting press keeps its own time, and a key held (not tapped) is not
    // followed: the latch rule of two held keys stands.
    PushKey(true, SDLK_c, 'c');
    PushKey(false, SDLK_c);
    const double before = platform::MonotonicMs();
    PushKey(true, SDLK_d, 'd');
    engine.RunEventPass();
    engine.EndFrameInput();
    EXPECT_EQ(SDLK_d, engine.Input_PressedKey());
    EXPECT_GE(engine.Input_PressedKeyTime(), before);
    PushKey(true, SDLK_e, 'e');  // while d is held: not a press, only its character
    EXPECT_EQ(SDLK_d, PassAndFrame().pressed);
    Frame held = PassAndFrame();
    EXPECT_EQ(0, held.pressed);
    PushKey(false, SDLK_e);
    PushKey(false, SDLK_d);
    PassAndFrame();

    // A modifier tapped before a combination does not hold the combination back.
    PushKey(true, SDLK_LCTRL, 0);
    PushKey(true, SDLK_s, 19, KMOD_LCTRL);
    EXPECT_EQ(SDLK_s, PassAndFrame().pressed);
    PushKey(false, SDLK_s);
    PushKey(false, SDLK_LCTRL);
    PassAndFrame();

    // Far more taps than anyone makes in a frame (SDL's own queue holds 127
    // events, so over many passes): a bounded line, a log line, then the
    // newest tap replaces the frame's press; never more frames than the bound.
    const size_t mark = LogMark();
    for (int pass = 0; pass < 20; ++pass) {
        for (int i = 0; i < 60; ++i) {
            PushKey(true, SDLK_t, 't');
            PushKey(false, SDLK_t);
        }
        engine.RunEventPass();
    }
    size_t framesWithPress = 0;
    for (size_t i = 0; i < InputState::kMaxWaiting + 100; ++i) framesWithPress += PassAndFrame().pressed == SDLK_t;
    EXPECT_EQ(InputState::kMaxWaiting + 1, framesWithPress);
    bool logged = false;
    for (const std::string& line : LogSince(mark)) logged = logged || line.find("keystrokes came while") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(InputTest, ABurstOfKeystrokesArrivesWholeAndInOrder) {
    // 150 keystrokes between two frames, each press and release together as
    // a fast finger or a tool types them: letters, Shift's capitals, a key
    // held over the next (rolled over), an emoji as SDL gives it (two UTF-16
    // units, two presses of one key), Left and Backspace that type nothing.
    struct Stroke {
        SDLKey sym;
        Uint16 unicode;
        SDLMod mod;
        bool rolledOver;  // pressed while the previous key is still down
    };
    std::vector<Stroke> strokes;
    for (int i = 0; strokes.size() < 150; ++i) {
        switch (i % 10) {
        case 3: strokes.push_back({SDLK_a, 'A', KMOD_LSHIFT, false}); break;
        case 5: strokes.push_back({SDLK_LEFT, 0, KMOD_NONE, false}); break;
        case 6: strokes.push_back({SDLK_b, 'b', KMOD_NONE, true}); break;
        case 7:
            strokes.push_back({SDLK_WORLD_5, 0xD83D, KMOD_NONE, false});
            strokes.push_back({SDLK_WORLD_5, 0xDE42, KMOD_NONE, true});
            break;
        case 8: strokes.push_back({SDLK_BACKSPACE, 8, KMOD_NONE, false}); break;
        default: strokes.push_back({static_cast<SDLKey>('c' + i % 20), static_cast<Uint16>('c' + i % 20), KMOD_NONE, false});
        }
    }
    strokes.resize(150);
    strokes[1].rolledOver = true;  // over the frame's own first keystroke too
    // Pushed as SDL's queue allows, read by passes with no frame between.
    auto pushAll = [&] {
        for (size_t i = 0; i < strokes.size(); ++i) {
            const Stroke& s = strokes[i];
            PushKey(true, s.sym, s.unicode, s.mod);
            // A key rolled over is let go after the next one went down.
            const bool nextRolls = i + 1 < strokes.size() && strokes[i + 1].rolledOver;
            if (s.rolledOver && strokes[i - 1].sym != s.sym) PushKey(false, strokes[i - 1].sym);
            if (!nextRolls) PushKey(false, s.sym);
            if (i % 40 == 39) engine.RunEventPass();
        }
        engine.RunEventPass();
    };
    auto expectStroke = [&](size_t i) {
        const Stroke& s = strokes[i];
        EXPECT_EQ(s.sym, engine.Input_StrokeKey()) << "stroke " << i;
        EXPECT_EQ(s.unicode, engine.Input_TypedChar()) << "stroke " << i;
        EXPECT_EQ(s.mod == KMOD_LSHIFT ? KEYMOD_SHIFT : 0, engine.Input_KeyModifiers()) << "stroke " << i;
    };

    // A text field takes them all in the one frame.
    pushAll();
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(engine.Input_NextStroke()) << "stroke " << i;
        }
        expectStroke(i);
    }
    EXPECT_FALSE(engine.Input_NextStroke());
    expectStroke(strokes.size() - 1);  // nothing changed by the empty line
    engine.EndFrameInput();
    EXPECT_EQ(0, engine.Input_StrokeKey());

    // Anyone else takes one a frame; nothing is lost on the way either.
    pushAll();
    for (size_t i = 0; i < strokes.size(); ++i) {
        expectStroke(i);
        engine.EndFrameInput();
        engine.RunEventPass();
    }
    EXPECT_EQ(0, engine.Input_StrokeKey());
    EXPECT_FALSE(engine.Input_NextStroke());
}

TEST_F(InputTest, AHeldKeysRepeatsAreStrokesButNoPresses) {
    PushKey(true, SDLK_LEFT, 0);
    engine.RunEventPass();
    EXPECT_EQ(SDLK_LEFT, engine.Input_PressedKey());
    EXPECT_EQ(SDLK_LEFT, engine.Input_StrokeKey());
    engine.EndFrameInput();
    for (int repeat = 0; repeat < 3; ++repeat) {
        PushKey(true, SDLK_LEFT, 0);
        engine.RunEventPass();
        EXPECT_EQ(0, engine.Input_PressedKey()) << repeat;
        EXPECT_EQ(SDLK_LEFT, engine.Input_StrokeKey()) << repeat;
        engine.EndFrameInput();
    }
    // A modifier key is no keystroke.
    PushKey(false, SDLK_LEFT);
    PushKey(true, SDLK_LSHIFT, 0);
    engine.RunEventPass();
    EXPECT_EQ(SDLK_LSHIFT, engine.Input_PressedKey());
    EXPECT_EQ(0, engine.Input_StrokeKey());
    PushKey(false, SDLK_LSHIFT);
    engine.EndFrameInput();
}

TEST_F(InputTest, QuickClicksAreHeldForOneFrame) {
    struct Case {
        Uint8 button;
        int code;
    };
    for (Case c : {Case{SDL_BUTTON_LEFT, KEY_MOUSE_LEFT}, Case{SDL_BUTTON_RIGHT, KEY_MOUSE_RIGHT},
                   Case{SDL_BUTTON_MIDDLE, KEY_MOUSE_MIDDLE}}) {
        SCOPED_TRACE(c.code);
        // Down and up before one frame: the frame sees it held and pressed...
        PushButton(true, c.button);
        PushButton(false, c.button);
        engine.RunEventPass();
        EXPECT_TRUE(engine.Input_IsDown(c.code));
        EXPECT_EQ(c.code, engine.Input_PressedKey());
        engine.EndFrameInput();
        // ...and the next one released, as after a click a frame long.
        engine.RunEventPass();
        EXPECT_FALSE(engine.Input_IsDown(c.code));
        EXPECT_EQ(0, engine.Input_PressedKey());

        // A button held over a frame is released as soon as its release comes.
        PushButton(true, c.button);
        engine.RunEventPass();
        engine.EndFrameInput();
        PushButton(false, c.button);
        engine.RunEventPass();
        EXPECT_FALSE(engine.Input_IsDown(c.code));

        // Pressed again before the waiting release took effect: held.
        PushButton(true, c.button);
        PushButton(false, c.button);
        PushButton(true, c.button);
        engine.RunEventPass();
        engine.EndFrameInput();
        engine.RunEventPass();
        EXPECT_TRUE(engine.Input_IsDown(c.code));
        PushButton(false, c.button);
        engine.RunEventPass();
        engine.EndFrameInput();
        EXPECT_FALSE(engine.Input_IsDown(c.code));
    }
}

TEST_F(InputTest, EventsCarryTheTimeTheyArrived) {
    // Events that pass no filter (pushed) are stamped by the pass that reads them.
    double before = platform::MonotonicMs();
    PushKey(true, SDLK_t, 't');
    PushKey(false, SDLK_t);
    engine.RunEventPass();
    double after = platform::MonotonicMs();
    EXPECT_EQ(SDLK_t, engine.Input_PressedKey());
    EXPECT_GE(engine.Input_PressedKeyTime(), before);
    EXPECT_LE(engine.Input_PressedKeyTime(), after);
    EXPECT_GE(engine.Input_ReleaseTime(SDLK_t), engine.Input_PressedKeyTime());
    engine.EndFrameInput();
    EXPECT_EQ(0.0, engine.Input_PressedKeyTime()) << "no press, no time";
    // Release times stay until the key's next release; buttons have theirs.
    EXPECT_GE(engine.Input_ReleaseTime(SDLK_t), before);
    PushButton(true, SDL_BUTTON_RIGHT);
    PushButton(false, SDL_BUTTON_RIGHT);
    engine.RunEventPass();
    EXPECT_GE(engine.Input_PressedKeyTime(), after);
    EXPECT_GE(engine.Input_ReleaseTime(KEY_MOUSE_RIGHT), after);
    engine.EndFrameInput();
    engine.RunEventPass();
    engine.EndFrameInput();
    for (int key : {-1, 327, 331, 332, 100000}) EXPECT_EQ(0.0, engine.Input_ReleaseTime(key)) << key;
}

TEST_F(InputTest, TheKeyTableAgreesWithTheEventsTaken) {
    // SDL's own table may run ahead of the queue; the stamper's goes with
    // the events it hands out.
    EventStamper stamper;
    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.sym = SDLK_SPACE;
    ASSERT_TRUE(stamper.Append(space, 1.0));
    uint8_t keys[InputState::kKeyCount];
    std::fill(std::begin(keys), std::end(keys), uint8_t{7});
    std::vector<StampedEvent> taken;
    stamper.Take(taken, keys, sizeof keys);
    EXPECT_EQ(1, keys[SDLK_SPACE]);
    space.type = SDL_KEYUP;
    ASSERT_TRUE(stamper.Append(space, 2.0));
    stamper.Take(taken, keys, sizeof keys);
    EXPECT_EQ(0, keys[SDLK_SPACE]) << "held until its release is taken, and no longer";
    keys[SDLK_SPACE] = 7;
    stamper.Take(taken, keys, sizeof keys);
    EXPECT_EQ(7, keys[SDLK_SPACE]) << "no new event: the table is left as it was";
}

TEST_F(InputTest, AFloodOfEventsLosesNoPressAndStaysBounded) {
    // More than SDL's own queue holds, through the stamper as SDL's event
    // thread would deliver them: motions, wheel steps, key repeats, and one tap.
    EventStamper stamper;  // not installed: fed directly
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    double ms = 1000.0;
    for (int i = 0; i < 3000; ++i) {
        motion.motion.x = static_cast<Uint16>(i % 800);
        EXPECT_TRUE(stamper.Append(motion, ms += 0.1));
    }
    const double lastMotionMs = ms;
    EXPECT_EQ(1u, stamper.Queued()) << "consecutive motions merge";
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEBUTTONDOWN;
    wheel.button.button = SDL_BUTTON_WHEELDOWN;
    size_t accepted = 0;
    for (size_t i = 0; i < 2 * EventStamper::kCapacity; ++i) accepted += stamper.Append(wheel, ms += 0.1);
    EXPECT_EQ(EventStamper::kCapacity - 1, accepted);
    EXPECT_EQ(EventStamper::kCapacity, stamper.Queued()) << "the queue never grows past its bound";
    std::vector<StampedEvent> taken;
    uint8_t keys[InputState::kKeyCount];
    stamper.Take(taken, keys, sizeof keys);
    EXPECT_EQ(EventStamper::kCapacity, taken.size());
    EXPECT_EQ(0u, stamper.Queued());
    EXPECT_EQ(lastMotionMs, taken.front().ms) << "a merged motion keeps the newest time";

    // The real engine: 1,000 events queued before one pass (SDL's own queue
    // keeps at most 127), a tap among them, and a held key's repeats.
    for (int i = 0; i < 120; ++i) {
        if (i == 60) {
            PushKey(true, SDLK_z, 'z');
            PushKey(false, SDLK_z);
        }
        PushButton(true, SDL_BUTTON_WHEELUP);
    }
    engine.RunEventPass();
    EXPECT_EQ(SDLK_z, engine.Input_PressedKey());
    EXPECT_EQ(-120, engine.Input_WheelDelta());
    engine.EndFrameInput();
    PushKey(true, SDLK_h, 'h');
    for (int i = 0; i < 100; ++i) PushKey(true, SDLK_h, 'h');
    Frame held = PassAndFrame();
    EXPECT_EQ(SDLK_h, held.pressed);
    EXPECT_EQ('h', held.typed);
    // The repeats wait in line, one a frame, as typed characters.
    EXPECT_EQ('h', PassAndFrame().typed);
    while (engine.Input_NextStroke()) EXPECT_EQ('h', engine.Input_TypedChar());
    PushKey(false, SDLK_h);
    PassAndFrame();
}

TEST_F(InputTest, ButtonsAreHeldUntilReleased) {
    struct Case {
        Uint8 button;
        int code;
    };
    for (Case c : {Case{SDL_BUTTON_LEFT, KEY_MOUSE_LEFT}, Case{SDL_BUTTON_RIGHT, KEY_MOUSE_RIGHT},
                   Case{SDL_BUTTON_MIDDLE, KEY_MOUSE_MIDDLE}}) {
        SCOPED_TRACE(c.code);
        PushButton(true, c.button);
        engine.RunEventPass();
        EXPECT_TRUE(engine.Input_IsDown(c.code));
        EXPECT_TRUE(engine.Input_IsHeld(c.code));
        EXPECT_FALSE(engine.Input_IsUp(c.code));
        engine.EndFrameInput();  // a frame saw it held
        PushButton(false, c.button);
        engine.RunEventPass();
        EXPECT_FALSE(engine.Input_IsDown(c.code));
        EXPECT_TRUE(engine.Input_IsUp(c.code));
    }
    // Codes beyond the engine's range, or negative, are never held.
    for (int code : {332, 400, 100000, -1}) EXPECT_FALSE(engine.Input_IsDown(code)) << code;
    EXPECT_STREQ("a", engine.Input_KeyName(SDLK_a));
    EXPECT_NE(nullptr, engine.Input_KeyName(5000));
}

TEST_F(InputTest, CursorIsClampedToTheWindowAndTracksItsInside) {
    struct Case {
        Uint16 x, y;
        float expectedX, expectedY;
    };
    for (Case c : {Case{120, 45, 120, 45}, Case{5000, 700, 800, 600}, Case{800, 600, 800, 600}, Case{0, 0, 0, 0}}) {
        PushMotion(c.x, c.y);
        engine.RunEventPass();
        float x = -1, y = -1;
        engine.Input_GetCursor(&x, &y);
        EXPECT_EQ(c.expectedX, x);
        EXPECT_EQ(c.expectedY, y);
    }
    PushActive(SDL_APPMOUSEFOCUS, false);
    engine.RunEventPass();
    EXPECT_FALSE(engine.Input_CursorInside());
    PushActive(SDL_APPMOUSEFOCUS, true);
    engine.RunEventPass();
    EXPECT_TRUE(engine.Input_CursorInside());
}

TEST_F(InputTest, ActivationCallsTheFocusHandlers) {
    engine.System_SetHandler(STATE_FOCUS_LOST_FUNC, OnFocusLost);
    engine.System_SetHandler(STATE_FOCUS_GAIN_FUNC, OnFocusGained);
    g_focusLost = g_focusGained = 0;
    PushActive(SDL_APPINPUTFOCUS, false);
    engine.RunEventPass();
    EXPECT_EQ(1, g_focusLost);
    PushActive(SDL_APPINPUTFOCUS | SDL_APPACTIVE, true);
    engine.RunEventPass();
    EXPECT_EQ(1, g_focusGained);
    // Mouse focus alone is not activation.
    PushActive(SDL_APPMOUSEFOCUS, false);
    engine.RunEventPass();
    EXPECT_EQ(1, g_focusLost);
    engine.System_SetHandler(STATE_FOCUS_LOST_FUNC, nullptr);
    engine.System_SetHandler(STATE_FOCUS_GAIN_FUNC, nullptr);
}

// Real X events: xdotool moves the pointer into the window (without a window
// manager, keys go to the window under the pointer), presses keys and clicks.
class RealInputTest : public InputTest {
protected:
    static bool Xdotool(const std::string& arguments) {
        for (int attempt = 0; attempt < 5; ++attempt)
            if (std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0) return true;
        return false;
    }
    // The engine's window; a few tries, since the X server now and then
    // refuses a connection.
    static std::string WindowId() {
        std::string command = std::string("xdotool search --limit 1 --name '") + kCaption + "' 2>/dev/null";
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::FILE* pipe = popen(command.c_str(), "r");
            if (!pipe) continue;
            char line[64] = {};
            std::string id = std::fgets(line, sizeof line, pipe) ? line : "";
            pclose(pipe);
            while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
            if (!id.empty()) return id;
            SDL_Delay(100);
        }
        return "";
    }
    // Event passes until `seen` holds; the X server delivers in a few
    // milliseconds, the bound only keeps a lost event from hanging the test.
    template <typename Condition>
    bool PumpUntil(Condition seen) {
        for (int pass = 0; pass < 500; ++pass) {
            engine.RunEventPass();
            if (seen()) return true;
            SDL_Delay(5);
        }
        return false;
    }
};

TEST_F(RealInputTest, XdotoolKeysAndClicksReachTheEngine) {
    const std::string window = WindowId();
    ASSERT_FALSE(window.empty()) << "window not found";
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 123 234"));
    EXPECT_TRUE(PumpUntil([&] {
        float x = 0, y = 0;
        engine.Input_GetCursor(&x, &y);
        return x == 123 && y == 234;
    }));

    ASSERT_TRUE(Xdotool("keydown --delay 0 g"));
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_PressedKey() == SDLK_g; }));
    EXPECT_EQ('g', engine.Input_TypedChar());
    EXPECT_TRUE(engine.Input_IsDown(SDLK_g));
    engine.EndFrameInput();
    ASSERT_TRUE(Xdotool("keyup --delay 0 g"));
    EXPECT_TRUE(PumpUntil([&] { return !engine.Input_IsDown(SDLK_g); }));

    // Either control key answers the combined code, which is never pressed.
    ASSERT_TRUE(Xdotool("keydown --delay 0 Control_L"));
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_IsDown(KEY_ANY_CTRL); }));
    const int control = engine.Input_PressedKey();
    EXPECT_TRUE(control == SDLK_RCTRL || control == SDLK_LCTRL) << control;
    engine.EndFrameInput();
    // The control key took the latch, yet the next key is taken: a key that
    // comes with modifiers releases the latch at the end of its pass.
    ASSERT_TRUE(Xdotool("keydown --delay 0 s"));
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_PressedKey() == SDLK_s; }));
    EXPECT_EQ(KEYMOD_CTRL, engine.Input_KeyModifiers());
    ASSERT_TRUE(Xdotool("keyup --delay 0 s"));
    ASSERT_TRUE(Xdotool("keyup --delay 0 Control_L"));
    EXPECT_TRUE(PumpUntil([&] { return !engine.Input_IsDown(KEY_ANY_CTRL); }));
    EXPECT_NE(KEY_ANY_CTRL, engine.Input_PressedKey());
    engine.EndFrameInput();

    // AltGr (ISO_Level3_Shift) is neither Alt nor Ctrl to the program: the
    // characters it types belong in a comment.
    ASSERT_TRUE(Xdotool("keydown --delay 0 ISO_Level3_Shift"));
    ASSERT_TRUE(Xdotool("keydown --delay 0 e"));
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_PressedKey() == SDLK_e; }));
    EXPECT_EQ(0, engine.Input_KeyModifiers() & (KEYMOD_CTRL | KEYMOD_ALT));
    EXPECT_FALSE(engine.Input_IsDown(KEY_ANY_ALT));
    EXPECT_FALSE(engine.Input_IsDown(KEY_ANY_CTRL));
    ASSERT_TRUE(Xdotool("keyup --delay 0 e"));
    ASSERT_TRUE(Xdotool("keyup --delay 0 ISO_Level3_Shift"));
    EXPECT_TRUE(PumpUntil([&] { return !engine.Input_IsDown(SDLK_e); }));
    engine.EndFrameInput();

    ASSERT_TRUE(Xdotool("mousedown 1"));
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_IsDown(KEY_MOUSE_LEFT); }));
    EXPECT_EQ(KEY_MOUSE_LEFT, engine.Input_PressedKey());
    engine.EndFrameInput();
    ASSERT_TRUE(Xdotool("mouseup 1"));
    EXPECT_TRUE(PumpUntil([&] { return !engine.Input_IsDown(KEY_MOUSE_LEFT); }));
    engine.EndFrameInput();

    // An instant tap, read only well after it arrived: still a press, and
    // stamped when it reached the program, not when the pass looked.
    double sent = platform::MonotonicMs();
    ASSERT_TRUE(Xdotool("key --delay 0 j"));
    SDL_Delay(300);
    const double firstLook = platform::MonotonicMs();
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_ReleaseTime(SDLK_j) > 0.0; }));
    EXPECT_EQ(SDLK_j, engine.Input_PressedKey());
    EXPECT_EQ('j', engine.Input_TypedChar());
    EXPECT_GE(engine.Input_PressedKeyTime(), sent);
    EXPECT_LE(engine.Input_PressedKeyTime(), engine.Input_ReleaseTime(SDLK_j));
    EXPECT_LT(engine.Input_ReleaseTime(SDLK_j), firstLook) << "stamped by the pass, not on arrival";
    engine.EndFrameInput();

    // An instant click: held in one frame, released in the next.
    ASSERT_TRUE(Xdotool("click 1"));
    SDL_Delay(100);
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_ReleaseTime(KEY_MOUSE_LEFT) > sent; }));
    EXPECT_TRUE(engine.Input_IsDown(KEY_MOUSE_LEFT));
    EXPECT_EQ(KEY_MOUSE_LEFT, engine.Input_PressedKey());
    engine.EndFrameInput();
    engine.RunEventPass();
    EXPECT_FALSE(engine.Input_IsDown(KEY_MOUSE_LEFT));
    engine.EndFrameInput();

    // A flood from the X server: 1,000 wheel steps with a tap among them,
    // all before one frame.
    ASSERT_TRUE(Xdotool("click --repeat 600 --delay 0 5 key --delay 0 k click --repeat 400 --delay 0 4"));
    EXPECT_TRUE(PumpUntil([&] { return engine.Input_WheelDelta() == 200; }));
    EXPECT_EQ(200, engine.Input_WheelDelta());
    EXPECT_EQ(SDLK_k, engine.Input_PressedKey());
    engine.EndFrameInput();

    ASSERT_TRUE(Xdotool("click 5 click 5"));
    int wheel = 0;
    EXPECT_TRUE(PumpUntil([&] { return (wheel = engine.Input_WheelDelta()) >= 2; }));
    EXPECT_EQ(2, wheel);
    engine.EndFrameInput();
}

// The real frame loop at rest: a frame that says nothing is due, and real X
// input (instant taps, a quick click, the pointer moving) arriving while the
// loop sleeps on the window. Every tap and the click reach a frame, stamped
// when they arrived; and with nothing coming, no frame runs.
struct RestingLoop {
    struct Seen {
        int key;
        double pressedMs, frameMs;
    };
    std::vector<Seen> seen;         // every frame's press, in order
    std::atomic<int> frames{0};
    std::atomic<int> lastPressed{0};
    std::atomic<bool> keysUp{false};   // no key or button down as of the last frame
    std::atomic<float> cursorX{-1.0f};
    double dueMs = 0.0;             // what the last frame said was due
    int framesDue = 0;              // frames that came for that and for no input
    double giveUpMs = 0.0;          // a lost Escape must not hang the test
};
RestingLoop* g_resting = nullptr;

bool RestingFrame() {
    RestingLoop& loop = *g_resting;
    QVX_main& engine = Engine();
    const double now = platform::MonotonicMs();
    loop.frames += 1;
    if (loop.dueMs > 0.0 && now >= loop.dueMs) loop.framesDue += 1;
    const int pressed = engine.Input_PressedKey();
    if (pressed != 0) {
        loop.seen.push_back({pressed, engine.Input_PressedKeyTime(), now});
        loop.lastPressed = pressed;
    }
    float x = 0, y = 0;
    engine.Input_GetCursor(&x, &y);
    loop.cursorX = x;
    bool up = engine.Input_IsUp(KEY_MOUSE_LEFT);
    for (int key : {SDLK_j, SDLK_k, SDLK_l, SDLK_ESCAPE}) up = up && engine.Input_IsUp(key);
    loop.keysUp = up;
    if (pressed == SDLK_ESCAPE || now > loop.giveUpMs) return true;
    // Nothing due for a long while: a frame then only to give up.
    loop.dueMs = now + 10000.0;
    engine.System_NothingDueBefore(loop.dueMs);
    return false;
}

TEST_F(RealInputTest, TapsAndClicksWhileTheLoopRestsAreSeenAndStampedOnArrival) {
    const std::string window = WindowId();
    ASSERT_FALSE(window.empty()) << "window not found";
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 50 60"));
    ASSERT_TRUE(PumpUntil([&] {
        float x = 0, y = 0;
        engine.Input_GetCursor(&x, &y);
        return x == 50 && y == 60;
    }));
    engine.EndFrameInput();
    ASSERT_TRUE(engine.KeyWatchRunning());
    const uint64_t watchedBefore = engine.KeyEventsWatched();

    RestingLoop loop;
    loop.giveUpMs = platform::MonotonicMs() + 15000.0;
    g_resting = &loop;
    const int fps = engine.System_GetNumber(STATE_FPS);
    engine.System_SetNumber(STATE_FPS, 60);
    engine.System_SetHandler(STATE_FRAME_FUNC, RestingFrame);

    // Waits until the loop has shown `done`; bounded so that a lost event
    // fails the test instead of hanging it.
    auto until = [](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) SDL_Delay(5);
        return done();
    };
    std::vector<double> sent;
    std::atomic<int> framesAtQuiet{-1}, framesAfterQuiet{-1};
    std::thread sender([&] {
        until([&] { return loop.frames > 0; });
        // Instant taps, each sent while the loop sleeps (the one before seen
        // and released first), then a quick click and a move of the pointer.
        const char* keys[] = {"j", "k", "l"};
        const int codes[] = {SDLK_j, SDLK_k, SDLK_l};
        for (int i = 0; i < 3; ++i) {
            sent.push_back(platform::MonotonicMs());
            Xdotool(std::string("key --delay 0 ") + keys[i]);
            until([&] { return loop.lastPressed == codes[i] && loop.keysUp; });
        }
        Xdotool("click 1");
        until([&] { return loop.lastPressed == KEY_MOUSE_LEFT && loop.keysUp; });
        Xdotool("mousemove --window " + window + " 321 123");
        until([&] { return loop.cursorX == 321.0f; });
        // Nothing comes now: no frame may run.
        framesAtQuiet = loop.frames.load();
        SDL_Delay(300);
        framesAfterQuiet = loop.frames.load();
        Xdotool("key --delay 0 Escape");
    });
    EXPECT_TRUE(engine.System_Start());
    sender.join();
    engine.System_SetHandler(STATE_FRAME_FUNC, nullptr);
    engine.System_SetNumber(STATE_FPS, fps);
    g_resting = nullptr;
    engine.EndFrameInput();

    // Each tap and the click reached exactly one frame, in order, stamped
    // after it was sent and before the frame that saw it.
    const int expected[] = {SDLK_j, SDLK_k, SDLK_l, KEY_MOUSE_LEFT, SDLK_ESCAPE};
    ASSERT_EQ(std::size(expected), loop.seen.size());
    for (size_t i = 0; i < loop.seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], loop.seen[i].key);
        EXPECT_LE(loop.seen[i].pressedMs, loop.seen[i].frameMs);
        if (i < sent.size()) {
            EXPECT_GE(loop.seen[i].pressedMs, sent[i]);
        }
    }
    EXPECT_EQ(framesAtQuiet.load(), framesAfterQuiet.load()) << "frames ran with nothing due and no input";
    // And every frame came for input: the click's release, which the engine
    // holds back for the frame after its press, brought that frame too.
    EXPECT_EQ(0, loop.framesDue) << "input waited for the moment due";
    // Every press and release of the four keys came through the key watch.
    EXPECT_GE(engine.KeyEventsWatched() - watchedBefore, 8u);
}

}  // namespace
}  // namespace enginetest
