// Event stamping: every window event SDL produces, with the monotonic time it
// reached the program, kept until the next event pass of the frame loop.
//
// Why: the frame loop sees input only once per pass, and a pass may wait for
// a frame, its drawing or a loaded machine. A solve is timed from its key
// events, so each event must carry the time it arrived, not the time a pass
// happened to look.
//
// How: SDL reads the X connection on an event thread of its own (the video
// subsystem is started with SDL_INIT_EVENTTHREAD; see
// QVX_main::StartVideoSubsystem) and calls the event filter installed here as
// each event arrives. The filter reads platform::MonotonicMs, appends the
// event to a bounded queue and keeps it from SDL's own queue. The event pass
// takes the whole queue at once (EventStamper::Take). Only events of our own
// window reach the filter; nothing global is read.
//
// Where no event thread runs (SDL could not start one), the filter is called
// on the main thread while the event pass pumps, and the stamps are the
// pump's time. Events placed with SDL_PushEvent never pass a filter; the
// event pass still reads them from SDL's queue and stamps them when it does.
//
// Bounds: the queue holds kCapacity events; consecutive mouse motions merge
// into one, so a moving mouse never fills it. Should it still be full, the
// filter lets the event into SDL's own queue, where the event pass finds it
// (stamped late, but not lost). The filter holds the lock only to append, and
// Take only to swap the queue out, so neither thread can hold up the other.
//
// This is the one place where input crosses threads: a later wish to wake the
// frame loop when an event arrives (rather than polling) belongs here too.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct StampedEvent {
    SDL_Event event;
    double ms;  // platform::MonotonicMs when the event reached the program
};

class EventStamper {
public:
    static constexpr size_t kCapacity = 4096;

    EventStamper();
    ~EventStamper();  // removes the filter if it is still installed
    EventStamper(const EventStamper&) = delete;
    EventStamper& operator=(const EventStamper&) = delete;

    // Installs the filter (SDL forgets filters whenever its video subsystem
    // starts, so call it after that). One stamper is installed at a time.
    void Install();
    void Remove();
    bool Installed() const;

    // Moves every queued event, oldest first, to the end of `out`, and copies
    // the key state table as it was right after the newest of them (`count`
    // bytes) into `keys`, so that the table agrees with the events taken: SDL's
    // own table may already show a key whose event is still on its way. With
    // no event since the last call, `keys` is left as it is.
    void Take(std::vector<StampedEvent>& out, uint8_t* keys, size_t count);

    // The filter's work, public for tests: queue `event` stamped `ms`.
    // False when the queue is full (the event then stays with SDL).
    bool Append(const SDL_Event& event, double ms);
    size_t Queued();

private:
    static int SDLCALL Filter(const SDL_Event* event);
    void KeepKeyTable(const SDL_Event& event);  // with m_lock held

    std::mutex m_lock;
    std::vector<StampedEvent> m_queue;  // capacity reserved once, never grows past kCapacity
    bool m_lastIsMotion = false;        // the newest queued event is a mouse motion
    // SDL's key state table as of the newest queued event; copied out by Take.
    static constexpr size_t kKeys = 323;  // SDL 1.2's SDLK_LAST
    uint8_t m_keys[kKeys] = {};
    bool m_keysFresh = false;
};
