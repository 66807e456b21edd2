// The frame loop's timing rules, apart from SDL so that tests can drive them
// with a fake clock: a wait until the frame's deadline (which a host may cut
// short when an event arrives), the 0.2 s stall rule and FPS counting.
#pragma once

#include <cstdint>

// What the loop needs from its owner. The real engine answers with the
// monotonic clock; tests answer with a scripted clock.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    virtual uint32_t Ticks() = 0;              // milliseconds, wrapping
    // Returns once Ticks() has reached `tick`, or earlier when an event
    // arrives. The loop never asks for more than one frame time ahead.
    virtual void WaitUntil(uint32_t tick) = 0;
    virtual void PumpEvents() = 0;             // drains window events into the input state
    virtual bool IsActive() = 0;
    virtual bool DontSuspend() = 0;
    virtual void MusicKeepAlive() = 0;
    virtual bool CallFrame() = 0;              // true ends the loop
    virtual void CallRender() = 0;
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
};

// Runs passes until the frame function or a quit request ends the loop.
void RunFrameLoop(LoopHost& host, FrameTiming& timing);

// One pass of the loop. Returns false when the loop must end.
bool RunLoopPass(LoopHost& host, FrameTiming& timing);
