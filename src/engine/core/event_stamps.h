// Event stamping: every window event SDL produces, with the monotonic time it
// reached the program, kept until the next event pass of the frame loop.
//
// Why: the frame loop sees input only once per pass, and a pass may wait for
// a frame, its drawing or a loaded machine. A solve is timed from its key
// events, so each must carry the time it arrived, not the time a pass
// happened to look.
//
// How: SDL reads the window on the main thread, in the event pass, and calls
// the filter installed here for each event it makes. SDL 1.2 keeps the X
// form of the events it translates to itself, so just before SDL reads, the
// pass reads what the server has written into Xlib's queue and notes the
// key and button events there, in order, with the server's time of each.
// SDL translates that queue in the same order, so each SDL key or button
// event finds its X event among the notes. A key event then gets the stamp
// the key watch (key_watch.h) took for that very X event on its own thread
// when it arrived; a button event gets the server's time of its X event
// brought onto our clock; anything else, and an event that arrived while SDL
// was reading (so just now), the time of the pass. The filter then appends
// the event to a bounded queue and keeps it from SDL's own; the event pass
// takes the whole queue at once (EventStamper::Take).
// Only events of our own window reach the filter; nothing global is read.
// Events placed with SDL_PushEvent never pass a filter; the event pass still
// reads them from SDL's queue and stamps them when it does.
//
// Bounds: the queue holds kCapacity events; consecutive mouse motions merge
// into one, so a moving mouse never fills it. Should it still be full, the
// filter lets the event into SDL's own queue, where the event pass finds it
// (stamped late, but not lost).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class KeyWatch;
struct _XDisplay;  // Xlib's Display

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

    // Where key events' stamps come from; null (the default): the time of
    // the pass. Not owned; it must outlive the stamper's use of it.
    void SetKeyWatch(KeyWatch* watch) { m_watch = watch; }

    // Before SDL reads the window: notes the key and button events waiting
    // on SDL's connection `display` (read from it now), in their order.
    // Null forgets the notes.
    void NoteQueuedXEvents(_XDisplay* display);

    // The filter's work, public for tests.
    // A waiting X event: its type (KeyPress, ...), key code or button, and
    // the server's time. Each pass's notes start afresh.
    void NoteXEvent(int xType, unsigned detail, uint32_t serverMs);
    // The stamp of `event`, which reached the program at `nowMs` or, when it
    // was translated from a noted X event, when that event arrived.
    double StampFor(const SDL_Event& event, double nowMs);
    // Queues `event` stamped `ms`. False when the queue is full (the event
    // then stays with SDL).
    bool Append(const SDL_Event& event, double ms);
    size_t Queued();

    // How long a key event's lookup waits for the key watch's thread, which
    // reads the same event from its own connection at the same moment.
    static constexpr double kPatienceMs = 5.0;

private:
    static int SDLCALL Filter(const SDL_Event* event);
    struct NotedXEvent {
        int type;
        unsigned detail;
        uint32_t serverMs;
    };
    void KeepKeyTable(const SDL_Event& event);  // with m_lock held

    std::mutex m_lock;
    std::vector<StampedEvent> m_queue;  // capacity reserved once, never grows past kCapacity
    bool m_lastIsMotion = false;        // the newest queued event is a mouse motion
    // SDL's key state table as of the newest queued event; copied out by Take.
    static constexpr size_t kKeys = 323;  // SDL 1.2's SDLK_LAST
    uint8_t m_keys[kKeys] = {};
    bool m_keysFresh = false;
    KeyWatch* m_watch = nullptr;
    // The event pass's notes and the next one to match; main thread only.
    std::vector<NotedXEvent> m_noted;
    size_t m_nextNoted = 0;
};
