#include "engine/core/frame_loop.h"

void RunFrameLoop(LoopHost& host, FrameTiming& timing) {
    while (RunLoopPass(host, timing)) {
    }
}

bool StillResting(FrameTiming& timing, uint32_t now, bool tookInput, bool holdsInput) {
    if (!timing.rest.rest) return false;
    // Input is what the frame could not foresee; held input must be seen
    // going on frame by frame (a held key's repeats, a click's release).
    const bool due = !timing.rest.forever && static_cast<int32_t>(timing.rest.untilTick - now) <= 0;
    if (tookInput || holdsInput || due) {
        timing.rest = FrameRest{};
        return false;
    }
    return true;
}

bool RunLoopPass(LoopHost& host, FrameTiming& timing) {
    host.PumpEvents();

    if (!host.IsActive() && !host.DontSuspend()) {
        host.WaitUntil(host.Ticks() + 1);
        return true;
    }

    // A quit request (a stop signal) is news too: the frame that ends the
    // loop must come.
    uint32_t now = host.Ticks();
    if (StillResting(timing, now, host.TookInput() || host.QuitRequested(), host.HoldsInput())) {
        host.WaitForInput(timing.rest.untilTick, timing.rest.forever);
        host.MusicKeepAlive();
        return true;
    }

    // A frame is due once the fixed frame time has passed since the last
    // one, or, without a limit, once the clock has moved at all. Until then
    // the loop sleeps to that very moment: a spin would land the frame no
    // earlier and keep a core busy. The next pass takes in what arrived
    // meanwhile. A clock that jumps makes dt large (forward) or wrap to a
    // large value (backward); either way the frame runs now, so no jump can
    // stretch a wait beyond one frame time.
    uint32_t dt = now - timing.lastFrameTick;
    const uint32_t due = timing.fixedFrameTime != 0 ? timing.fixedFrameTime : 1;
    if (dt < due) {
        host.WaitUntil(timing.lastFrameTick + due);
        host.MusicKeepAlive();
        return true;
    }

    float delta = static_cast<float>(dt) / 1000.0f;
    if (delta > 0.2f) {
        // A stall (window dragged, debugger, a long rest) must not make one
        // huge step.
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
    timing.rest = host.RestAfterFrame();
    if (host.QuitRequested()) return false;
    host.ResetFrameInput();
    host.MusicKeepAlive();
    return true;
}
