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
// The X server stamps every key and button event with its own millisecond
// clock when it makes the event. Where SDL hands that stamp over (its
// window-manager events, enabled here and taken by the filter, come just
// before the key or button event they belong to), the stamp used is the
// server's, moved onto platform::MonotonicMs by the smallest difference
// between arrival and server time seen so far: then how long the event took
// to reach the program, and how late a loaded machine let the event thread
// run, no longer count. Events without a server stamp keep their arrival.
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
    // SDL's key state table (`count` bytes) into `keys` in the same locked
    // step, so that the table agrees with the events taken.
    void Take(std::vector<StampedEvent>& out, uint8_t* keys, size_t count);

    // The filter's work, public for tests: queue `event` that arrived at
    // `ms` (stamped with the server's time instead when the last noted
    // server event is its own). False when the queue is full (the event then
    // stays with SDL).
    bool Append(const SDL_Event& event, double ms);
    // The server's stamp of the next key or button event: `sdlType` is the
    // SDL event type it becomes, `detail` its key code (SDL's scancode) or
    // button, `serverMs` the server's time.
    void NoteServerEvent(Uint8 sdlType, unsigned detail, uint32_t serverMs, double arrivedMs);
    size_t Queued();

private:
    static int SDLCALL Filter(const SDL_Event* event);

    std::mutex m_lock;
    std::vector<StampedEvent> m_queue;  // capacity reserved once, never grows past kCapacity
    bool m_lastIsMotion = false;        // the newest queued event is a mouse motion
    // The server's stamp waiting for its SDL event; used once, and only by the
    // event that matches it (SDL drops some X events, such as its key repeats).
    bool m_serverPending = false;
    Uint8 m_serverType = 0;
    unsigned m_serverDetail = 0;
    double m_serverStampMs = 0.0;       // already on the monotonic clock
    // Monotonic ms minus server ms, the smallest seen; unknown until the first.
    bool m_offsetKnown = false;
    double m_offsetMs = 0.0;
};
