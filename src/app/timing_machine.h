// CTimingMachine: how key presses become a timed attempt, from the scramble
// through inspection and the ready look to the running clock and the result.
// It is driven by what happened in a frame (the time that passed, a key going
// down, Space coming up, each with the stamp of its event, and whether a
// dialog holds the keys) and answers with what the attempt did; it touches
// neither the engine nor the session, so it can be tested on its own.
//
// The inspection mode decides how an attempt begins:
// - 15 s inspection: Space starts the countdown, Space again shows the ready
//   look, its release starts the clock; at the end of the countdown the clock
//   starts by itself.
// - WCA inspection: the same countdown on real seconds, but nothing starts by
//   itself; a start within 2 s after its end costs +2, and after that the
//   attempt ends as DNF.
// - No inspection: Space shows the ready look at once, its release starts the
//   clock.
// Any key stops the running clock (mouse buttons do not); Space after a
// result asks for the next scramble.
//
// Hold to arm (0 by default: off): the Space that would show the ready look
// must be held this long first; until then the timer is not ready, and a
// release before it does nothing (without inspection the scramble comes
// back, with inspection the countdown goes on). It keeps a brushed key from
// starting the clock.
#pragma once

#include <string>

#include "app/inspection_mode.h"

enum TimingState {
    TIMING_SCRAMBLE = 0,
    TIMING_INSPECT = 1,
    TIMING_READY = 2,
    TIMING_RUNNING = 3,
    TIMING_DONE = 4,
};

// One frame's events. Stamps are milliseconds on the monotonic clock that
// times solves.
struct TimingEvents {
    float dt = 0.0f;             // the frame on the engine's clock, which caps a stall
    float realDt = 0.0f;         // the same frame on the monotonic clock
    bool dialogOpen = false;     // a modal dialog holds the keys: every countdown stands still
    int pressedKey = 0;          // the key or mouse button that went down; 0: none
    bool pressedPlain = false;   // it came without Ctrl or Alt
    double pressedMs = 0.0;      // its stamp; 0 or less when not known
    bool spaceUp = true;         // Space is not held down (it may have come up long ago)
    double spaceUpMs = 0.0;      // the stamp of Space's last release
    bool scrambleShown = true;   // false while the scramble is still being written: no attempt begins
    double nowMs = 0.0;          // the clock at this frame; 0: unknown (a hold is then never long enough)
};

// What a step did, for the screen to carry out.
struct TimingOutcome {
    bool attemptBegan = false;   // the countdown or the ready look began
    bool beep = false;           // one of the last seconds of the countdown went by
    bool solveStarted = false;
    double startMs = -1.0;       // the release that started the clock; -1: this frame
    bool startedLate = false;    // WCA inspection: started after the countdown's end, +2
    bool solveStopped = false;
    double stopMs = -1.0;        // the press that stopped the clock; -1: this frame
    bool endedAsDnf = false;     // WCA inspection ran out before the clock started
    bool newScramble = false;    // Space after a result: the next attempt
    bool attemptWithdrawn = false;  // a press shorter than the hold to arm: back to the scramble
};

class CTimingMachine {
public:
    static constexpr float kInspectionSeconds = 15.0f;
    // WCA inspection: a start within this long after the countdown's end
    // costs +2; once it has passed, the attempt is a DNF.
    static constexpr float kLateStartSeconds = 2.0f;

    explicit CTimingMachine(InspectionMode mode = INSPECTION_AUTO) : m_mode(mode) {}

    TimingOutcome Step(const TimingEvents& events);
    // Back to the scramble, abandoning any attempt that has not started its
    // clock: a new scramble was asked for.
    void Reset() { m_state = TIMING_SCRAMBLE; }

    void SetMode(InspectionMode mode) { m_mode = mode; }
    // Seconds Space must be held before the timer is ready; 0 turns it off.
    void SetHoldToArm(float seconds) { m_holdToArmMs = seconds > 0.0f ? seconds * 1000.0 : 0.0; }
    float GetHoldToArm() const { return static_cast<float>(m_holdToArmMs / 1000.0); }
    // Ready and armed: the release of Space starts the clock.
    bool IsArmed() const { return m_state == TIMING_READY && m_armed; }
    InspectionMode GetMode() const { return m_mode; }
    TimingState GetState() const { return m_state; }
    // Seconds of inspection left; below zero past the countdown's end.
    float GetInspection() const { return m_inspection; }
    // Between attempts: a scramble is shown, or a result.
    bool IsBetweenAttempts() const { return m_state == TIMING_SCRAMBLE || m_state == TIMING_DONE; }
    // What the timer shows while an attempt begins: the seconds left, "+2"
    // in WCA inspection's late window, a zero time without inspection.
    std::string InspectionText() const;

private:
    void BeginAttempt(const TimingEvents& events, TimingOutcome& outcome);
    void Inspect(const TimingEvents& events, bool space, TimingOutcome& outcome);
    void Ready(const TimingEvents& events, TimingOutcome& outcome);
    // To the ready look, by the Space pressed at `pressMs` (-1: by the countdown).
    void BecomeReady(double pressMs);
    // While Space is held for the hold to arm: false when the step ends here.
    bool Arming(const TimingEvents& events, TimingOutcome& outcome);
    void Run(const TimingEvents& events, TimingOutcome& outcome);
    bool RanOutAsDnf(TimingOutcome& outcome);
    // How much of the inspection one frame uses up.
    float InspectionStep(const TimingEvents& events) const;

    InspectionMode m_mode;
    TimingState m_state = TIMING_SCRAMBLE;
    float m_inspection = 0.0f;
    float m_beepCountdown = 0.0f;
    double m_readyPressMs = -1.0;  // stamp of the Space press that made the timer ready; -1: none
    double m_holdToArmMs = 0.0;
    bool m_armed = true;
};
