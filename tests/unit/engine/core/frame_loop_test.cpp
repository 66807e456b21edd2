#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// A scripted clock so every run is the same: each event pass costs a quarter
// of a millisecond, a wait ends at its tick (plus a scripted lateness), or
// earlier at a scripted event, and a test may make the clock jump after a
// given frame. An event pass takes the events whose ticks came since the
// pass before it; a frame may ask to rest (`rest`), and a wait for input
// ends at the next event.
class FakeHost : public LoopHost {
public:
    uint32_t now = 1000;
    uint32_t micro = 0;  // fraction of the current millisecond, in microseconds
    bool active = true;
    bool dontSuspend = false;
    bool quit = false;
    int framesToRun = 1000000;  // the frame function asks to stop after this many
    uint32_t stallAfterFrame = 0;  // frame number after which the clock jumps
    uint32_t stallMs = 0;          // forward; a "negative" value wraps and jumps back
    uint32_t wakeLateMs = 0;       // every wait ends this much after its tick
    std::vector<uint32_t> eventTicks;  // an event arrives at each of these ticks
    std::vector<uint32_t> frameTicks, pumpTicks;
    int waits = 0, wokenByEvent = 0, renders = 0, keepAlives = 0, resets = 0;
    int64_t longestWaitAsked = 0;  // ms ahead of the clock
    // What each frame says about the frames after it (by its index from 0).
    std::function<FrameRest(size_t frame, uint32_t now)> rest = [](size_t, uint32_t) { return FrameRest{}; };
    bool holdsInput = false;
    bool tookInput = false;
    uint32_t lastPump = 0;
    bool pumpedOnce = false;
    std::vector<uint32_t> inputWaitTicks;  // when each wait for input began
    int restsForever = 0;
    bool stuck = false;  // a wait for input without end and without an event to come

    uint32_t Ticks() override { return now; }
    void WaitUntil(uint32_t tick) override {
        ++waits;
        longestWaitAsked = std::max<int64_t>(longestWaitAsked, static_cast<int32_t>(tick - now));
        for (uint32_t event : eventTicks) {
            if (static_cast<int32_t>(event - now) > 0 && static_cast<int32_t>(tick - event) > 0) {
                ++wokenByEvent;
                now = event;
                micro = 0;
                return;
            }
        }
        if (static_cast<int32_t>(tick - now) > 0) {
            now = tick + wakeLateMs;
            micro = 0;
        }
    }
    void WaitForInput(uint32_t tick, bool forever) override {
        inputWaitTicks.push_back(now);
        restsForever += forever ? 1 : 0;
        for (uint32_t event : eventTicks) {
            if (static_cast<int32_t>(event - now) > 0 && (forever || static_cast<int32_t>(tick - event) > 0)) {
                ++wokenByEvent;
                now = event;
                micro = 0;
                return;
            }
        }
        if (forever) {
            stuck = quit = true;  // nothing would ever wake it: end the loop and say so
            return;
        }
        if (static_cast<int32_t>(tick - now) > 0) {
            now = tick;
            micro = 0;
        }
    }
    void PumpEvents() override {
        tookInput = false;
        for (uint32_t event : eventTicks) {
            const bool sinceLastPump = !pumpedOnce || static_cast<int32_t>(event - lastPump) > 0;
            if (sinceLastPump && static_cast<int32_t>(event - now) <= 0) tookInput = true;
        }
        pumpedOnce = true;
        lastPump = now;
        pumpTicks.push_back(now);
        micro += 250;
        if (micro >= 1000) {
            micro -= 1000;
            now += 1;
        }
    }
    bool TookInput() override { return tookInput; }
    bool HoldsInput() override { return holdsInput; }
    FrameRest RestAfterFrame() override { return rest(frameTicks.size() - 1, now); }
    bool IsActive() override { return active; }
    bool DontSuspend() override { return dontSuspend; }
    void MusicKeepAlive() override { ++keepAlives; }
    bool CallFrame() override {
        frameTicks.push_back(now);
        if (stallMs && frameTicks.size() == stallAfterFrame) {
            now += stallMs;
            micro = 0;  // the next pass must not add a millisecond of its own
        }
        return static_cast<int>(frameTicks.size()) >= framesToRun;
    }
    void CallRender() override { ++renders; }
    bool QuitRequested() override { return quit; }
    void ResetFrameInput() override { ++resets; }
};

FrameTiming StartAt(uint32_t now, uint32_t fixed) {
    FrameTiming timing;
    timing.lastFrameTick = now;
    timing.fpsWindowStart = now;
    timing.fixedFrameTime = fixed;
    return timing;
}

TEST(FrameLoop, SixtyFpsProducesAFrameEvery16ms) {
    FakeHost host;
    host.framesToRun = 10;
    FrameTiming timing = StartAt(host.now, 1000 / 60);
    RunFrameLoop(host, timing);
    ASSERT_EQ(host.frameTicks.size(), 10u);
    for (size_t i = 1; i < host.frameTicks.size(); ++i)
        EXPECT_EQ(host.frameTicks[i] - host.frameTicks[i - 1], 16u);
    EXPECT_FLOAT_EQ(timing.delta, 0.016f);
    // The frame that asked to stop gets no render and no reset.
    EXPECT_EQ(host.renders, 9);
    EXPECT_EQ(host.resets, 9);
}

TEST(FrameLoop, SleepsOnceToTheDeadlineInsteadOfSpinning) {
    FakeHost host;
    FrameTiming timing = StartAt(host.now, 16);
    host.framesToRun = 20;
    RunFrameLoop(host, timing);
    ASSERT_EQ(host.frameTicks.size(), 20u);
    for (size_t i = 1; i < host.frameTicks.size(); ++i)
        EXPECT_EQ(host.frameTicks[i] - host.frameTicks[i - 1], 16u);
    // One wait per frame, asked for the frame's own deadline; so one pass
    // that waits and one that draws.
    EXPECT_EQ(host.waits, 20);
    EXPECT_EQ(host.pumpTicks.size(), 40u);
    EXPECT_EQ(host.longestWaitAsked, 16);
    // The music keep-alive still runs on every pass.
    EXPECT_EQ(host.keepAlives, 20 + 19);
}

TEST(FrameLoop, AnEventEndsTheWaitAndIsTakenInAtOnce) {
    FakeHost host;
    FrameTiming timing = StartAt(host.now, 16);
    host.framesToRun = 3;
    host.eventTicks = {1005, 1011, 1027};
    RunFrameLoop(host, timing);
    EXPECT_EQ(host.wokenByEvent, 3);
    for (uint32_t event : host.eventTicks)
        EXPECT_NE(std::find(host.pumpTicks.begin(), host.pumpTicks.end(), event), host.pumpTicks.end())
            << "no event pass at " << event;
    // Frames keep their times: the loop goes back to sleep to the same deadline.
    ASSERT_EQ(host.frameTicks.size(), 3u);
    EXPECT_EQ(host.frameTicks[0], 1016u);
    EXPECT_EQ(host.frameTicks[1], 1032u);
    EXPECT_EQ(host.frameTicks[2], 1048u);
}

TEST(FrameLoop, ALateWakeIsTheFramesDeltaAndMovesTheNextDeadline) {
    FakeHost host;
    host.wakeLateMs = 3;
    host.framesToRun = 4;
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    ASSERT_EQ(host.frameTicks.size(), 4u);
    for (size_t i = 1; i < host.frameTicks.size(); ++i)
        EXPECT_EQ(host.frameTicks[i] - host.frameTicks[i - 1], 19u);
    EXPECT_FLOAT_EQ(timing.delta, 0.019f);
}

TEST(FrameLoop, AClockJumpNeitherSpinsNorSleepsLongerThanAFrame) {
    struct Case {
        const char* what;
        uint32_t jump;
    };
    const Case cases[] = {
        {"forward ten seconds (a laptop suspended)", 10000u},
        {"back five seconds", static_cast<uint32_t>(-5000)},
        {"back one millisecond", static_cast<uint32_t>(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        host.framesToRun = 4;
        host.stallAfterFrame = 2;
        host.stallMs = c.jump;
        FrameTiming timing = StartAt(host.now, 16);
        RunFrameLoop(host, timing);
        ASSERT_EQ(host.frameTicks.size(), 4u);
        // The frame after the jump runs at once with the stall rule's delta,
        // and the one after it 16 ms later.
        EXPECT_EQ(host.frameTicks[2], host.frameTicks[1] + c.jump);
        EXPECT_EQ(host.frameTicks[3] - host.frameTicks[2], 16u);
        EXPECT_LE(host.longestWaitAsked, 16);
        EXPECT_LE(host.waits, 4);
        EXPECT_FLOAT_EQ(timing.delta, 0.016f);
    }
}

TEST(FrameLoop, NoLimitRunsAFrameWheneverAMillisecondPassed) {
    FakeHost host;
    host.framesToRun = 5;
    FrameTiming timing = StartAt(host.now, 0);
    RunFrameLoop(host, timing);
    for (size_t i = 1; i < host.frameTicks.size(); ++i)
        EXPECT_EQ(host.frameTicks[i] - host.frameTicks[i - 1], 1u);
    EXPECT_FLOAT_EQ(timing.delta, 0.001f);
}

TEST(FrameLoop, StallIsReplacedByTheFixedFrameTimeOrAHundredth) {
    struct Case {
        uint32_t fixed;
        uint32_t stall;
        float expected;
    };
    const Case cases[] = {
        {16, 500, 0.016f},
        {0, 500, 0.01f},
        {16, 200, 0.2f},   // 200 ms is not a stall yet
        {16, 201, 0.016f}, // 201 ms is
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.framesToRun = 2;
        host.stallAfterFrame = 1;
        host.stallMs = c.stall;
        FrameTiming timing = StartAt(host.now, c.fixed);
        RunFrameLoop(host, timing);
        EXPECT_FLOAT_EQ(timing.delta, c.expected) << c.fixed << " " << c.stall;
    }
}

TEST(FrameLoop, ElapsedIsTheSumOfDeltas) {
    FakeHost host;
    host.framesToRun = 3;
    host.stallAfterFrame = 2;
    host.stallMs = 1000;
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    EXPECT_FLOAT_EQ(timing.elapsed, 0.016f * 3);
}

TEST(FrameLoop, FpsIsZeroInTheFirstSecondThenTheFramesOfTheLastWindow) {
    FakeHost host;
    host.framesToRun = 62;  // 62 * 16 = 992 ms: still the first window
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    EXPECT_EQ(timing.fps, 0);

    FakeHost later;
    later.framesToRun = 64;  // frame 63 lands at 1008 ms and closes the window
    FrameTiming timing2 = StartAt(later.now, 16);
    RunFrameLoop(later, timing2);
    // Frames 1..62 were counted; the closing frame is not.
    EXPECT_EQ(timing2.fps, 62);
    EXPECT_EQ(timing2.framesCounted, 1);
}

TEST(FrameLoop, InactiveWindowSuspendsUnlessDontSuspend) {
    FakeHost host;
    host.active = false;
    FrameTiming timing = StartAt(host.now, 16);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(RunLoopPass(host, timing));
    EXPECT_TRUE(host.frameTicks.empty());
    EXPECT_EQ(host.waits, 100);
    EXPECT_EQ(host.longestWaitAsked, 1);
    EXPECT_FLOAT_EQ(timing.elapsed, 0.0f);

    // Back to active after a long idle time: the first delta is capped.
    host.now += 5000;
    host.active = true;
    host.framesToRun = 1;
    RunFrameLoop(host, timing);
    EXPECT_FLOAT_EQ(timing.delta, 0.016f);

    FakeHost free;
    free.active = false;
    free.dontSuspend = true;
    free.framesToRun = 3;
    FrameTiming timing3 = StartAt(free.now, 16);
    RunFrameLoop(free, timing3);
    EXPECT_EQ(free.frameTicks.size(), 3u);
}

TEST(FrameLoop, QuitEndsTheLoopAfterTheRenderOfTheCurrentFrame) {
    FakeHost host;
    host.quit = true;
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    EXPECT_EQ(host.frameTicks.size(), 1u);
    EXPECT_EQ(host.renders, 1);
    EXPECT_EQ(host.resets, 0);
}

FrameRest RestUntil(uint32_t tick) {
    FrameRest rest;
    rest.rest = true;
    rest.untilTick = tick;
    return rest;
}

FrameRest RestForever() {
    FrameRest rest;
    rest.rest = true;
    rest.forever = true;
    return rest;
}

TEST(FrameLoop, TheWaitingRuleSaysWhatEndsARest) {
    struct Case {
        const char* what;
        FrameRest rest;
        uint32_t now;
        bool tookInput, holdsInput;
        bool resting;
    };
    const Case cases[] = {
        {"no rest asked: frames as usual", FrameRest{}, 5000, false, false, false},
        {"at rest for good, nothing came", RestForever(), 5000, false, false, true},
        {"an event ends any rest", RestForever(), 5000, true, false, false},
        {"so does input still held", RestForever(), 5000, false, true, false},
        {"before the moment due", RestUntil(5001), 5000, false, false, true},
        {"at the moment due", RestUntil(5000), 5000, false, false, false},
        {"past it", RestUntil(4000), 5000, false, false, false},
        {"due across the clock's wrap, not yet", RestUntil(3u), 0xFFFFFFF0u, false, false, true},
        {"due across the clock's wrap, reached", RestUntil(3u), 4u, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTiming timing;
        timing.rest = c.rest;
        EXPECT_EQ(c.resting, StillResting(timing, c.now, c.tookInput, c.holdsInput));
        // Once it ends it stays ended: the next frame has to ask again.
        if (!c.resting) {
            EXPECT_FALSE(timing.rest.rest);
        }
    }
}

TEST(FrameLoop, AFrameAtRestSleepsUntilAnEventAndTheNextFrameRunsAtOnce) {
    FakeHost host;
    host.framesToRun = 3;
    host.eventTicks = {5000, 9000};
    host.rest = [](size_t, uint32_t) { return RestForever(); };
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    EXPECT_FALSE(host.stuck) << "every rest had an event to wake for";
    ASSERT_EQ(host.frameTicks.size(), 3u);
    EXPECT_EQ(1016u, host.frameTicks[0]);
    // No frame between the events, and the one an event wakes runs at once,
    // with the stall rule's delta rather than the seconds rested.
    EXPECT_EQ(5000u, host.frameTicks[1]);
    EXPECT_EQ(9000u, host.frameTicks[2]);
    EXPECT_FLOAT_EQ(0.016f, timing.delta);
    EXPECT_EQ(host.wokenByEvent, 2);
    EXPECT_EQ(host.restsForever, 2);
    EXPECT_LE(host.pumpTicks.size(), 6u) << "a pass per wake, not a pass per frame time";
}

TEST(FrameLoop, ARestUntilAMomentEndsThereAndFramesGoOnAsUsual) {
    FakeHost host;
    host.framesToRun = 5;
    // The first frame has nothing due for two seconds; the rest say nothing.
    host.rest = [](size_t frame, uint32_t now) { return frame == 0 ? RestUntil(now + 2000) : FrameRest{}; };
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    ASSERT_EQ(host.frameTicks.size(), 5u);
    EXPECT_EQ(host.frameTicks[0] + 2000, host.frameTicks[1]);
    for (size_t i = 2; i < host.frameTicks.size(); ++i)
        EXPECT_EQ(16u, host.frameTicks[i] - host.frameTicks[i - 1]) << i;
    EXPECT_EQ(0, host.restsForever);
    EXPECT_EQ(1u, host.inputWaitTicks.size());
}

TEST(FrameLoop, InputEndsARestButKeepsTheFrameRate) {
    struct Case {
        const char* what;
        uint32_t eventAfterFrame;  // ms after the resting frame
        uint32_t frameAfterFrame;
    };
    const Case cases[] = {
        {"an event long after the frame: the frame at once", 700, 700},
        {"an event within the frame time: the frame at its usual deadline", 5, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        host.framesToRun = 2;
        host.eventTicks = {1016 + c.eventAfterFrame};
        host.rest = [](size_t, uint32_t) { return RestForever(); };
        FrameTiming timing = StartAt(host.now, 16);
        RunFrameLoop(host, timing);
        ASSERT_EQ(host.frameTicks.size(), 2u);
        EXPECT_EQ(c.frameAfterFrame, host.frameTicks[1] - host.frameTicks[0]);
    }
}

TEST(FrameLoop, AQuitRequestEndsARestAndTheLoop) {
    // A stop signal wakes the wait without an event; its quit must not wait
    // for input that may never come.
    FakeHost host;
    host.rest = [](size_t, uint32_t) { return RestForever(); };
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);  // the first rest finds nothing to wake it: the host asks to quit
    EXPECT_TRUE(host.stuck);
    EXPECT_EQ(host.frameTicks.size(), 2u) << "the frame after the request ran, and the loop ended";
}

TEST(FrameLoop, HeldInputKeepsFramesComingThroughARest) {
    FakeHost host;
    host.framesToRun = 6;
    host.holdsInput = true;  // a key held down: its repeats and its release need frames
    host.rest = [](size_t, uint32_t) { return RestForever(); };
    FrameTiming timing = StartAt(host.now, 16);
    RunFrameLoop(host, timing);
    EXPECT_FALSE(host.stuck);
    ASSERT_EQ(host.frameTicks.size(), 6u);
    for (size_t i = 1; i < host.frameTicks.size(); ++i) EXPECT_EQ(16u, host.frameTicks[i] - host.frameTicks[i - 1]);
    EXPECT_TRUE(host.inputWaitTicks.empty());
}

}  // namespace
