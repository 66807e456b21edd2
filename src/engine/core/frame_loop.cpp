#include "engine/core/frame_loop.h"

void RunFrameLoop(LoopHost& host, FrameTiming& timing) {
    while (RunLoopPass(host, timing)) {
    }
}

bool RunLoopPass(LoopHost& host, FrameTiming& timing) {
    host.PumpEvents();

    if (!host.IsActive() && !host.DontSuspend()) {
        host.WaitUntil(host.Ticks() + 1);
        return true;
    }

    // A frame is due once the fixed frame time has passed since the last
    // one, or, without a limit, once the clock has moved at all. Until then
    // the loop sleeps to that very moment: a spin would land the frame no
    // earlier and keep a core busy. A host may end the sleep early (an
    // event); the next pass takes it in and sleeps on. A clock that jumps
    // makes dt large (forward) or wrap to a large value (backward); either
    // way the frame runs now, so no jump can stretch a wait beyond one frame
    // time.
    uint32_t now = host.Ticks();
    uint32_t dt = now - timing.lastFrameTick;
    const uint32_t due = timing.fixedFrameTime != 0 ? timing.fixedFrameTime : 1;
    if (dt < due) {
        host.WaitUntil(timing.lastFrameTick + due);
        host.MusicKeepAlive();
        return true;
    }

    float delta = static_cast<float>(dt) / 1000.0f;
    if (delta > 0.2f) {
        // A stall (window dragged, debugger) must not make one huge step.
        delta = timing.fixedFrameTime != 0 ? static_cast<float>(timing.fixedFrameTime) / 1000.0f
                                           : 0.01f;
    }
    timing.delta = delta;
    timing.elapsed += delta;

    now = host.Ticks();
    timing.lastFrameTick = now;

    if (now - timing.fpsWindowStart > 1000) {
        timing.fpsWindowStart = now;
        timing.fps = timing.framesCounted;
        timing.framesCounted = 0;
    } else {
        timing.framesCounted += 1;
    }

    if (host.CallFrame()) return false;
    host.CallRender();
    if (host.QuitRequested()) return false;
    host.ResetFrameInput();
    host.MusicKeepAlive();
    return true;
}
