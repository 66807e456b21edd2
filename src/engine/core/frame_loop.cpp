#include "engine/core/frame_loop.h"

void RunFrameLoop(LoopHost& host, FrameTiming& timing) {
    while (RunLoopPass(host, timing)) {
    }
}

bool RunLoopPass(LoopHost& host, FrameTiming& timing) {
    host.PumpEvents();

    if (!host.IsActive() && !host.DontSuspend()) {
        host.Sleep1ms();
        return true;
    }

    uint32_t now = host.Ticks();
    uint32_t dt = now - timing.lastFrameTick;
    while (dt == 0) {
        host.Sleep1ms();
        now = host.Ticks();
        dt = now - timing.lastFrameTick;
    }

    if (timing.fixedFrameTime != 0 && dt < timing.fixedFrameTime) {
        // Sleep while more than 3 ms remain; spin through the last few so the
        // frame lands close to its time.
        if (dt + 3 < timing.fixedFrameTime) host.Sleep1ms();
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
