// The frame loop's timing rules, apart from SDL so that tests can drive them
// with a fake clock: a wait until the frame's deadline, the 0.2 s stall
// rule, FPS counting, and the rest between frames when nothing changes.
//
// Rest: a frame may say that nothing it shows changes and no timer of its
// runs before a given moment (or ever) unless input arrives. The loop then
// runs no frame until that moment or until an event pass takes an event,
// and sleeps on the window's input meanwhile. Frames come at the usual rate
// again from the first event taken, the moment due, or whenever the host
// still holds input that frames must see go by (a key or button held down,
// a press waiting for a frame of its own). A frame that says nothing gets
// the next frame at the usual rate: the rule is the frame's to lift, never
// the loop's to guess.
#pragma once

#include <cstdint>

// What a frame said about the frames after it.
struct FrameRest {
    bool rest = false;        // nothing changes without input...
    bool forever = false;     // ...until input comes, whenever that is, or
    uint32_t untilTick = 0;   // ...until this tick
};

// What the loop needs from its owner. The real engine answers with the
// monotonic clock; tests answer with a scripted clock.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    virtual uint32_t Ticks() = 0;              // milliseconds, wrapping
    // Returns once Ticks() has reached `tick`. The loop never asks for more
    // than one frame time ahead.
    virtual void WaitUntil(uint32_t tick) = 0;
    // Returns when input may have arrived (the window's connection has
    // something to read, a stop signal), or once Ticks() has reached `tick`
    // unless `forever`. Returning early without news is allowed: the next
    // pass finds nothing and rests again.
    virtual void WaitForInput(uint32_t tick, bool forever) = 0;
    virtual void PumpEvents() = 0;             // drains window events into the input state
    virtual bool TookInput() = 0;              // the last PumpEvents took at least one event
    virtual bool HoldsInput() = 0;             // keys or buttons held, presses waiting for frames
    virtual bool IsActive() = 0;
    virtual bool DontSuspend() = 0;
    virtual void MusicKeepAlive() = 0;
    virtual bool CallFrame() = 0;              // true ends the loop
    virtual void CallRender() = 0;
    virtual FrameRest RestAfterFrame() = 0;    // what the frame just run and drawn said
    virtual bool QuitRequested() = 0;
    virtual void ResetFrameInput() = 0;
};

struct FrameTiming {
    uint32_t lastFrameTick = 0;
    uint32_t fpsWindowStart = 0;
    uint32_t fixedFrameTime = 0;  // ms; 0 = no limit
    float elapsed = 0.0f;
    float delta = 0.0f;
    int framesCounted = 0;
    int fps = 0;
    FrameRest rest;  // what the last frame said; lifted by input and by its moment
};

// Runs passes until the frame function or a quit request ends the loop.
void RunFrameLoop(LoopHost& host, FrameTiming& timing);

// One pass of the loop. Returns false when the loop must end.
bool RunLoopPass(LoopHost& host, FrameTiming& timing);

// The waiting rule: whether the pass that just took its events at `now`
// still rests, lifting the rest in `timing` when it ends. `tookInput`: the
// pass took an event, or a quit was requested.
bool StillResting(FrameTiming& timing, uint32_t now, bool tookInput, bool holdsInput);
