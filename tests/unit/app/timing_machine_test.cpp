// The timing machine on its own, without a window or an engine: how each
// inspection mode begins an attempt, starts the clock on the release of Space,
// stops it on any key, runs out, and stands still while a dialog is open.
#include "app/timing_machine.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/key_codes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Feeds the machine frames as the engine would report them: a clock that
// advances by each frame, presses stamped inside the frame that reports them,
// and Space either held or up since its last release.
class Driver {
public:
    explicit Driver(InspectionMode mode) : machine(mode) {}

    // A frame in which nothing is pressed.
    TimingOutcome Frame(float seconds = kFrame, bool dialogOpen = false) {
        TimingEvents events = Passing(seconds);
        events.dialogOpen = dialogOpen;
        return machine.Step(events);
    }
    // A stall: the engine's delta is capped, the real time is not.
    TimingOutcome Stall(float realSeconds) {
        TimingEvents events = Passing(realSeconds);
        events.dt = 0.2f;
        return machine.Step(events);
    }
    // Space goes down and stays down.
    TimingOutcome PressSpace() {
        TimingEvents events = Passing(kFrame);
        Pressing(events, KEY_SPACE);
        m_spaceHeld = true;
        events.spaceUp = false;
        return machine.Step(events);
    }
    // Space comes up, stamped inside this frame.
    TimingOutcome ReleaseSpace() {
        TimingEvents events = Passing(kFrame);
        m_spaceHeld = false;
        m_spaceUpMs = lastReleaseMs = nowMs - 5.0;
        events.spaceUp = true;
        events.spaceUpMs = m_spaceUpMs;
        return machine.Step(events);
    }
    // Space pressed and released between two frames: the frame sees the
    // press, and Space already up.
    TimingOutcome TapSpace(bool scrambleShown = true) {
        TimingEvents events = Passing(kFrame);
        events.scrambleShown = scrambleShown;
        Pressing(events, KEY_SPACE);
        m_spaceHeld = false;
        m_spaceUpMs = lastReleaseMs = events.pressedMs + 1.0;
        events.spaceUp = true;
        events.spaceUpMs = m_spaceUpMs;
        return machine.Step(events);
    }
    // Any other key or button; `plain` false: it came with Ctrl or Alt.
    TimingOutcome Press(int key, bool plain = true) {
        TimingEvents events = Passing(kFrame);
        Pressing(events, key);
        events.pressedPlain = plain;
        return machine.Step(events);
    }

    CTimingMachine machine;
    double nowMs = 10000.0;
    double lastPressMs = 0.0;
    double lastReleaseMs = 0.0;

private:
    TimingEvents Passing(float seconds) {
        nowMs += seconds * 1000.0;
        TimingEvents events;
        events.dt = seconds;
        events.realDt = seconds;
        events.spaceUp = !m_spaceHeld;
        events.spaceUpMs = m_spaceUpMs;
        events.nowMs = nowMs;
        return events;
    }
    void Pressing(TimingEvents& events, int key) {
        events.pressedKey = key;
        events.pressedPlain = true;
        events.pressedMs = lastPressMs = nowMs - 8.0;
    }

    bool m_spaceHeld = false;
    double m_spaceUpMs = 0.0;
};

const char* Name(InspectionMode mode) { return InspectionModeKey(mode); }

TEST(TimingMachine, OnlyAPlainSpaceBeginsAnAttemptAndEachModeBeginsItsOwnWay) {
    struct Case {
        InspectionMode mode;
        TimingState begun;
        std::string shown;  // what the timer shows at once
    };
    const Case cases[] = {
        {INSPECTION_AUTO, TIMING_INSPECT, "16"},
        {INSPECTION_WCA, TIMING_INSPECT, "16"},
        {INSPECTION_OFF, TIMING_READY, "00.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.mode));
        Driver driver(c.mode);
        // Ctrl+Space, a click, other keys and a dialog's frames begin nothing.
        EXPECT_FALSE(driver.Press(KEY_SPACE, false).attemptBegan);
        EXPECT_FALSE(driver.Press(KEY_MOUSE_LEFT).attemptBegan);
        EXPECT_FALSE(driver.Press(KEY_D).attemptBegan);
        EXPECT_FALSE(driver.Frame(30.0f).attemptBegan);
        // Nor Space while the scramble is still being written.
        EXPECT_FALSE(driver.TapSpace(false).attemptBegan);
        EXPECT_EQ(driver.machine.GetState(), TIMING_SCRAMBLE);
        EXPECT_TRUE(driver.machine.IsBetweenAttempts());

        EXPECT_TRUE(driver.TapSpace().attemptBegan);
        EXPECT_EQ(driver.machine.GetState(), c.begun);
        EXPECT_FALSE(driver.machine.IsBetweenAttempts());
        EXPECT_EQ(driver.machine.InspectionText(), c.shown);
        EXPECT_FLOAT_EQ(driver.machine.GetInspection(), CTimingMachine::kInspectionSeconds);
    }
}

TEST(TimingMachine, TheClockStartsOnTheReleaseOfTheSpaceThatMadeItReady) {
    for (InspectionMode mode : {INSPECTION_AUTO, INSPECTION_WCA, INSPECTION_OFF}) {
        SCOPED_TRACE(Name(mode));
        for (bool tap : {false, true}) {
            SCOPED_TRACE(tap ? "tapped" : "held");
            Driver driver(mode);
            if (mode != INSPECTION_OFF) {
                driver.TapSpace();
                driver.Frame(3.0f);
                ASSERT_EQ(driver.machine.GetState(), TIMING_INSPECT);
            }
            // The Space that makes the timer ready (without inspection, the
            // one that begins the attempt).
            TimingOutcome started;
            if (tap) {
                driver.TapSpace();
                ASSERT_EQ(driver.machine.GetState(), TIMING_READY);
                started = driver.Frame();
            } else {
                driver.PressSpace();
                for (int i = 0; i < 30; ++i) EXPECT_FALSE(driver.Frame().solveStarted) << "held: the clock waits";
                ASSERT_EQ(driver.machine.GetState(), TIMING_READY);
                started = driver.ReleaseSpace();
            }
            EXPECT_TRUE(started.solveStarted);
            EXPECT_DOUBLE_EQ(started.startMs, driver.lastReleaseMs) << "from the release's stamp, not the frame";
            EXPECT_FALSE(started.startedLate);
            EXPECT_EQ(driver.machine.GetState(), TIMING_RUNNING);
        }
    }
}

TEST(TimingMachine, HoldToArmIgnoresShortPressesAndArmsOnTheHold) {
    for (InspectionMode mode : {INSPECTION_AUTO, INSPECTION_WCA, INSPECTION_OFF}) {
        SCOPED_TRACE(Name(mode));
        Driver driver(mode);
        driver.machine.SetHoldToArm(0.3f);
        if (mode != INSPECTION_OFF) driver.TapSpace();
        const TimingState before = driver.machine.GetState();
        const float inspection = driver.machine.GetInspection();

        // A tap and a press shorter than the hold: nothing starts, and the
        // timer is never armed.
        TimingOutcome tapped = driver.TapSpace();
        EXPECT_FALSE(driver.machine.IsArmed());
        tapped = driver.Frame();
        EXPECT_FALSE(tapped.solveStarted);
        EXPECT_EQ(before, driver.machine.GetState());
        driver.PressSpace();
        for (int i = 0; i < 10; ++i) {
            driver.Frame();
            EXPECT_FALSE(driver.machine.IsArmed()) << i;
        }
        TimingOutcome shortPress = driver.ReleaseSpace();
        EXPECT_FALSE(shortPress.solveStarted);
        EXPECT_EQ(before, driver.machine.GetState()) << "back where it was";
        EXPECT_EQ(mode == INSPECTION_OFF, shortPress.attemptWithdrawn);
        if (mode != INSPECTION_OFF) {
            EXPECT_LT(driver.machine.GetInspection(), inspection) << "the countdown went on";
        }

        // Held long enough: armed while still held, and the release starts
        // the clock from its own stamp.
        driver.PressSpace();
        for (int i = 0; i < 25; ++i) driver.Frame();  // 0.4 s
        EXPECT_TRUE(driver.machine.IsArmed());
        TimingOutcome started = driver.ReleaseSpace();
        EXPECT_TRUE(started.solveStarted);
        EXPECT_DOUBLE_EQ(driver.lastReleaseMs, started.startMs);
    }
}

TEST(TimingMachine, HoldToArmJudgesAPressByItsStampsNotByTheFrameThatReportsIt) {
    // Pressed, and released 0.2 s later; a stalled machine reports the
    // release half a second after the press.
    Driver driver(INSPECTION_OFF);
    driver.machine.SetHoldToArm(0.3f);
    driver.PressSpace();
    const double pressMs = driver.lastPressMs;
    TimingEvents late;
    late.dt = 0.2f;
    late.realDt = 0.5f;
    late.spaceUp = true;
    late.spaceUpMs = pressMs + 200.0;
    late.nowMs = pressMs + 500.0;
    TimingOutcome outcome = driver.machine.Step(late);
    EXPECT_FALSE(outcome.solveStarted);
    EXPECT_TRUE(outcome.attemptWithdrawn);
    EXPECT_EQ(TIMING_SCRAMBLE, driver.machine.GetState());
}

TEST(TimingMachine, WithHoldToArmTheClassicCountdownStillStartsTheClockWhenItRunsOut) {
    Driver driver(INSPECTION_AUTO);
    driver.machine.SetHoldToArm(1.0f);
    driver.TapSpace();
    driver.Frame(14.5f);
    driver.PressSpace();  // not yet armed when the countdown ends
    TimingOutcome outcome;
    for (int i = 0; i < 60 && !outcome.solveStarted; ++i) outcome = driver.Frame();
    EXPECT_TRUE(outcome.solveStarted);
    EXPECT_EQ(TIMING_RUNNING, driver.machine.GetState());
}

TEST(TimingMachine, AnyKeyStopsTheClockAtItsPressButMouseButtonsDoNot) {
    Driver driver(INSPECTION_OFF);
    driver.TapSpace();
    ASSERT_TRUE(driver.Frame().solveStarted);
    for (int button : {KEY_MOUSE_LEFT, KEY_MOUSE_RIGHT, KEY_MOUSE_MIDDLE}) {
        EXPECT_FALSE(driver.Press(button).solveStopped) << button;
    }
    EXPECT_FALSE(driver.Frame(60.0f).solveStopped);
    ASSERT_EQ(driver.machine.GetState(), TIMING_RUNNING);

    // Even a key that came with Ctrl stops it: the clock must never run on.
    const TimingOutcome stopped = driver.Press(KEY_S, false);
    EXPECT_TRUE(stopped.solveStopped);
    EXPECT_DOUBLE_EQ(stopped.stopMs, driver.lastPressMs);
    EXPECT_EQ(driver.machine.GetState(), TIMING_DONE);
    EXPECT_TRUE(driver.machine.IsBetweenAttempts());

    // A press whose stamp is unknown stops the clock at the frame.
    Driver unstamped(INSPECTION_OFF);
    unstamped.TapSpace();
    unstamped.Frame();
    TimingEvents events;
    events.dt = events.realDt = kFrame;
    events.pressedKey = KEY_D;
    events.pressedPlain = true;
    const TimingOutcome atFrame = unstamped.machine.Step(events);
    EXPECT_TRUE(atFrame.solveStopped);
    EXPECT_LT(atFrame.stopMs, 0.0);

    // Space after the result asks for the next scramble; Reset gives it.
    EXPECT_FALSE(driver.Press(KEY_D).newScramble);
    EXPECT_TRUE(driver.TapSpace().newScramble);
    driver.machine.Reset();
    EXPECT_EQ(driver.machine.GetState(), TIMING_SCRAMBLE);
}

TEST(TimingMachine, TheClassicInspectionBeepsThreeTimesAndRunsOutIntoTheClock) {
    Driver driver(INSPECTION_AUTO);
    driver.TapSpace();
    int beeps = 0;
    int frames = 0;
    TimingOutcome outcome;
    while (driver.machine.GetState() != TIMING_RUNNING && frames < 20 * 60) {
        outcome = driver.Frame();
        if (outcome.beep) {
            ++beeps;
            EXPECT_NEAR(driver.machine.GetInspection(), 4.0f - beeps, 0.05f) << "beep " << beeps;
        }
        ++frames;
    }
    EXPECT_EQ(beeps, 3);
    ASSERT_TRUE(outcome.solveStarted);
    EXPECT_LT(outcome.startMs, 0.0) << "no release started it: it starts at the frame";
    EXPECT_FALSE(outcome.startedLate);
    EXPECT_NEAR(frames * kFrame, CTimingMachine::kInspectionSeconds, 3 * kFrame);

    // A Space held when the countdown ran out does not restart the clock
    // when it comes up.
    Driver held(INSPECTION_AUTO);
    held.TapSpace();
    held.Frame(5.0f);
    held.PressSpace();
    ASSERT_EQ(held.machine.GetState(), TIMING_READY);
    const TimingOutcome ranOut = held.Frame(10.0f);
    EXPECT_TRUE(ranOut.solveStarted);
    EXPECT_LT(ranOut.startMs, 0.0);
    EXPECT_FALSE(held.ReleaseSpace().solveStarted);
}

TEST(TimingMachine, WcaInspectionGivesPlusTwoAfterFifteenSecondsAndDnfAfterSeventeen) {
    struct Case {
        const char* name;
        float waited;        // seconds of inspection before Space goes down
        bool stalled;        // the time passes in one stalled frame
        bool late;           // the start costs +2
        bool dnf;            // the attempt ends before the clock starts
    };
    const Case cases[] = {
        {"in time", 13.5f, false, false, false},
        {"in the +2 window", 16.0f, false, true, false},
        {"a stall into the +2 window", 16.0f, true, true, false},
        {"past 17 s", 17.5f, false, false, true},
        {"a stall past 17 s", 17.5f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(INSPECTION_WCA);
        driver.TapSpace();
        TimingOutcome waited;
        if (c.stalled) {
            waited = driver.Stall(c.waited);
        } else {
            for (float done = 0.0f; done < c.waited; done += 0.5f) {
                waited = driver.Frame(0.5f);
                if (waited.endedAsDnf) break;
                EXPECT_FALSE(waited.solveStarted) << "WCA inspection never starts the clock by itself";
            }
        }
        if (c.dnf) {
            EXPECT_TRUE(waited.endedAsDnf);
            EXPECT_EQ(driver.machine.GetState(), TIMING_DONE);
            EXPECT_FALSE(driver.PressSpace().solveStarted);
            continue;
        }
        EXPECT_EQ(driver.machine.InspectionText(), c.late ? "+2" : "2") << "one second and a bit left";
        driver.PressSpace();
        ASSERT_EQ(driver.machine.GetState(), TIMING_READY);
        const TimingOutcome started = driver.ReleaseSpace();
        EXPECT_TRUE(started.solveStarted);
        EXPECT_EQ(started.startedLate, c.late);
    }

    // Holding Space in the ready look past 17 s ends the attempt too.
    Driver holding(INSPECTION_WCA);
    holding.TapSpace();
    holding.PressSpace();
    TimingOutcome outcome;
    for (int i = 0; i < 40 && !outcome.endedAsDnf; ++i) outcome = holding.Frame(0.5f);
    EXPECT_TRUE(outcome.endedAsDnf);
    EXPECT_LE(holding.machine.GetInspection(), -CTimingMachine::kLateStartSeconds);
    EXPECT_EQ(holding.machine.GetState(), TIMING_DONE);
}

TEST(TimingMachine, AnOpenDialogFreezesTheCountdownAndStartsNothing) {
    for (InspectionMode mode : {INSPECTION_AUTO, INSPECTION_WCA}) {
        SCOPED_TRACE(Name(mode));
        Driver driver(mode);
        driver.TapSpace();
        driver.Frame(10.0f);
        const float left = driver.machine.GetInspection();
        for (int i = 0; i < 10; ++i) {
            const TimingOutcome frozen = driver.Frame(1.0f, true);
            EXPECT_FALSE(frozen.beep || frozen.solveStarted || frozen.endedAsDnf);
        }
        EXPECT_FLOAT_EQ(driver.machine.GetInspection(), left);
        EXPECT_EQ(driver.machine.GetState(), TIMING_INSPECT);
        // Once it closes the countdown goes on from where it stood.
        driver.Frame(1.0f);
        EXPECT_FLOAT_EQ(driver.machine.GetInspection(), left - 1.0f);
    }

    // Ready with Space up, the clock still waits for the dialog to close.
    Driver ready(INSPECTION_OFF);
    ready.PressSpace();
    ASSERT_EQ(ready.machine.GetState(), TIMING_READY);
    TimingEvents released;
    released.dt = released.realDt = kFrame;
    released.dialogOpen = true;
    released.spaceUp = true;
    released.spaceUpMs = ready.nowMs;
    EXPECT_FALSE(ready.machine.Step(released).solveStarted);
    released.dialogOpen = false;
    EXPECT_TRUE(ready.machine.Step(released).solveStarted);
}

}  // namespace
