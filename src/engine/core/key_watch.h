// KeyWatch: a thread that stamps every key press and release of our window
// the moment the X server delivers it, without polling.
//
// Why: the frame loop reads the window's events only when it runs a pass,
// and a pass may wait for a frame, its drawing or a loaded machine; a solve
// is timed from its key events, so each must carry the time it arrived. SDL
// 1.2 can read the window on a thread of its own, but that thread polls the
// connection every millisecond, at rest too, and it shares SDL's connection
// with the drawing on the main thread.
//
// How: a second connection to the same display, of our own, selects key
// presses and releases on our window (any number of clients may; only button
// presses are kept to one client, SDL). The thread blocks in poll() on that
// connection and on a stop descriptor; when the server writes, it reads
// every event, stamps it with platform::MonotonicMs, and keeps it with the
// server's own time in a small ring. SDL still reads its own connection on
// the main thread; the event stamper (event_stamps.h) sees each key event's
// X form there and asks this watch for the stamp of the same event: same key
// code, same kind, same server time, since the server sends one event to
// every client that selected it.
//
// Which stamp: the arrival here, corrected by the server's time of the event
// (server_time.h) when the thread read it late. The server stamps an event
// when it makes it, so a late read is brought back to within about a
// millisecond of the truth; a timely one keeps the arrival's precision.
//
// Nothing global: the connection selects events on our window only; the
// server's key auto-repeat is made detectable on it, so a held key adds
// presses, not release-and-press pairs. The thread holds the lock only to
// append, and a lookup only to search, so neither can hold up the other.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/server_time.h"

struct _XDisplay;  // Xlib's Display

class KeyWatch {
public:
    static constexpr size_t kKept = 256;  // recent key events, oldest replaced first

    KeyWatch() = default;
    ~KeyWatch();  // stops the thread and closes the connection
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

    // Opens a connection to `display` (the name SDL's connection was opened
    // with), selects key events on `window` and starts the thread. False,
    // with the reason in `why`, when any step fails; nothing is left open.
    bool Start(const std::string& display, unsigned long window, std::string* why);
    void Stop();
    bool Running() const { return m_thread.joinable(); }

    // The stamp of the key event of that kind, key code and server time,
    // which SDL has just read from its own connection. The thread reads the
    // same event at the same moment; it is waited for up to `patienceMs`.
    // Without it (the thread held up longer, or not running) the server's
    // time of the event is mapped as of now. Each event is handed out once.
    double StampKey(bool press, unsigned keycode, uint32_t serverMs, double patienceMs);
    // Events the thread does not see (buttons): the server's time mapped,
    // the event having reached the program at `arrivalMs`.
    double StampOther(uint32_t serverMs, double arrivalMs);

    // How many key events the thread has read since it started.
    uint64_t EventsRead();

private:
    struct Entry {
        bool press = false;
        bool taken = true;  // handed out (or empty)
        unsigned keycode = 0;
        uint32_t serverMs = 0;
        double ms = 0.0;
    };
    void Run();
    bool FindEntry(bool press, unsigned keycode, uint32_t serverMs, double* ms);  // with m_lock held

    _XDisplay* m_display = nullptr;  // ours alone; only the thread uses it while it runs
    int m_stopFd = -1;               // eventfd: readable once Stop wants the thread to end
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    Entry m_entries[kKept];
    size_t m_next = 0;
    uint64_t m_read = 0;
    ServerTimeMap m_map;  // under m_lock: the thread and the lookups both feed it
};
