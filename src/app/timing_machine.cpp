#include "app/timing_machine.h"

#include "engine/core/key_codes.h"
#include "session/human_time.h"

TimingOutcome CTimingMachine::Step(const TimingEvents& events) {
    TimingOutcome outcome;
    // A dialog's frames do not step the machine: the countdown waits for it.
    if (events.dialogOpen) return outcome;
    const bool space = events.pressedPlain && events.pressedKey == KEY_SPACE;
    switch (m_state) {
    case TIMING_SCRAMBLE:
        if (space && events.scrambleShown) BeginAttempt(events, outcome);
        break;
    case TIMING_INSPECT: Inspect(events, space, outcome); break;
    case TIMING_READY: Ready(events, outcome); break;
    case TIMING_RUNNING: Run(events, outcome); break;
    case TIMING_DONE:
        if (space) outcome.newScramble = true;
        break;
    }
    return outcome;
}

void CTimingMachine::BeginAttempt(const TimingEvents& events, TimingOutcome& outcome) {
    outcome.attemptBegan = true;
    m_inspection = kInspectionSeconds;
    m_beepCountdown = 1.0f;
    if (m_mode == INSPECTION_OFF) {
        // Straight to the ready look: releasing Space starts the clock.
        BecomeReady(events.pressedMs);
    } else {
        m_state = TIMING_INSPECT;
    }
}

void CTimingMachine::Inspect(const TimingEvents& events, bool space, TimingOutcome& outcome) {
    m_inspection -= InspectionStep(events);
    if (RanOutAsDnf(outcome)) return;
    if (m_inspection > 0.0f && !space) {
        if (m_inspection <= 4.0f) {
            m_beepCountdown -= events.dt;
            if (m_beepCountdown <= 0.0f) {
                m_beepCountdown = 1.0f;
                outcome.beep = true;
            }
        }
    } else if (space || m_mode != INSPECTION_WCA) {
        BecomeReady(space ? events.pressedMs : -1.0);
    }
    // Otherwise WCA inspection is past its end and Space has not come yet:
    // the +2 window, where nothing starts by itself.
}

void CTimingMachine::BecomeReady(double pressMs) {
    m_state = TIMING_READY;
    m_readyPressMs = pressMs;
    // The countdown's own end needs no hold.
    m_armed = m_holdToArmMs <= 0.0 || pressMs < 0.0;
}

bool CTimingMachine::Arming(const TimingEvents& events, TimingOutcome& outcome) {
    // Judged on the stamps: a release that a busy frame reports late was
    // still a short press.
    const double heldUntil = events.spaceUp ? events.spaceUpMs : events.nowMs;
    if (m_readyPressMs > 0.0 && heldUntil >= m_readyPressMs && heldUntil - m_readyPressMs >= m_holdToArmMs) {
        m_armed = true;
        return true;
    }
    if (events.spaceUp) {
        // Too short: nothing happened. Without inspection the scramble comes
        // back; with it, the countdown goes on.
        m_state = m_mode == INSPECTION_OFF ? TIMING_SCRAMBLE : TIMING_INSPECT;
        outcome.attemptWithdrawn = m_mode == INSPECTION_OFF;
    }
    return false;
}

void CTimingMachine::Ready(const TimingEvents& events, TimingOutcome& outcome) {
    if (m_mode != INSPECTION_OFF) m_inspection -= InspectionStep(events);
    if (RanOutAsDnf(outcome)) return;
    // Only the classic mode starts the clock when the countdown runs out.
    const bool ranOut = m_mode == INSPECTION_AUTO && m_inspection <= 0.0f;
    if (!ranOut && !m_armed && !Arming(events, outcome)) return;
    if (!events.spaceUp && !ranOut) return;
    m_state = TIMING_RUNNING;
    outcome.solveStarted = true;
    // Started by the release of the Space that made the timer ready: from
    // that release. By the countdown running out: from this frame.
    if (m_readyPressMs > 0.0 && events.spaceUp && events.spaceUpMs >= m_readyPressMs)
        outcome.startMs = events.spaceUpMs;
    outcome.startedLate = m_mode == INSPECTION_WCA && m_inspection <= 0.0f;
}

void CTimingMachine::Run(const TimingEvents& events, TimingOutcome& outcome) {
    if (events.pressedKey == 0 || IsMouseButton(events.pressedKey)) return;
    // The solve ends when the key went down, not when this frame saw it.
    outcome.solveStopped = true;
    if (events.pressedMs > 0.0) outcome.stopMs = events.pressedMs;
    m_state = TIMING_DONE;
}

bool CTimingMachine::RanOutAsDnf(TimingOutcome& outcome) {
    if (m_mode != INSPECTION_WCA || m_inspection > -kLateStartSeconds) return false;
    outcome.endedAsDnf = true;
    m_state = TIMING_DONE;
    return true;
}

float CTimingMachine::InspectionStep(const TimingEvents& events) const {
    // WCA inspection is judged on the time that really passed: a stalled
    // frame, which the frame delta counts as one short frame, must not let a
    // late start escape its +2 or DNF.
    return m_mode == INSPECTION_WCA ? events.realDt : events.dt;
}

std::string CTimingMachine::InspectionText() const {
    if (m_mode == INSPECTION_OFF) return CHumanTime().Format(0.0f);
    if (m_mode == INSPECTION_WCA && m_inspection <= 0.0f) return "+2";
    return std::to_string(static_cast<int>(m_inspection) + 1);
}
