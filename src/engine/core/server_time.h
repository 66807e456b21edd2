// ServerTimeMap: the X server's own time of an input event, brought onto the
// monotonic clock that times solves (platform::MonotonicMs).
//
// Why: the moment an event reaches the program is its generation plus the
// time until a thread of ours was scheduled to read it. On a calm machine
// that is a fraction of a millisecond, the same at both ends of a solve; on
// a loaded one, or while the reading thread waits for a core, it is
// milliseconds, and different at each end. The server stamps every key and
// button event when it makes it, in whole milliseconds of its own clock;
// that stamp owes nothing to our scheduling.
//
// How: each event gives a lag, its arrival minus its server time. The
// smallest lag of the recent events is the clocks' offset plus the quickest
// delivery seen. An event happened within the millisecond its server time
// names, so it reached the program no later than that millisecond's end plus
// the quickest delivery: the stamp is the arrival, or that bound when the
// arrival came later. On a calm machine the arrival stands (sub-millisecond);
// a late read is brought back to within about a millisecond of the truth.
// A stamp is never later than the arrival.
//
// Server times are 32-bit and wrap (every 49.7 days); they are unwrapped
// event by event. A lag well below all those seen means the relation of the
// clocks moved (a server whose clock was set forward): the window starts over.
// Time 0 (CurrentTime) is no server time: the arrival stands.
#pragma once

#include <cstddef>
#include <cstdint>

class ServerTimeMap {
public:
    static constexpr size_t kWindow = 64;        // recent lags kept
    static constexpr double kStartOverMs = 2.0;  // a lag this far below the smallest: start over

    // The stamp of an event the server timed `serverMs` that reached the
    // program at `arrivalMs`; the event's lag joins the window.
    double Stamp(uint32_t serverMs, double arrivalMs);

private:
    double SmallestLag() const;

    bool m_started = false;
    uint32_t m_lastServer = 0;
    int64_t m_unwrapped = 0;  // m_lastServer with its wraps counted
    double m_lags[kWindow] = {};
    size_t m_count = 0, m_next = 0;
};
