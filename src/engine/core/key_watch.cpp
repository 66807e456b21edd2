#include "engine/core/key_watch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>

#include "platform/clock.h"

KeyWatch::~KeyWatch() { Stop(); }

bool KeyWatch::Start(const std::string& display, unsigned long window, std::string* why) {
    Stop();
    m_display = XOpenDisplay(display.c_str());
    if (!m_display) {
        if (why) *why = "cannot open a second connection to display " + display;
        return false;
    }
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0) {
        if (why) *why = "no eventfd for the watch";
        Stop();
        return false;
    }
    // Key events may be selected by any number of clients; SDL keeps its own.
    XSelectInput(m_display, window, KeyPressMask | KeyReleaseMask);
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(m_display, True, &detectable);
    XSync(m_display, False);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (Entry& entry : m_entries) entry = Entry{};
        m_next = 0;
        m_read = 0;
        m_map = ServerTimeMap{};
    }
    // Signals are for the main thread: its wait must be the one they end.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    m_thread = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return true;
}

void KeyWatch::Stop() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_stopFd >= 0) close(m_stopFd);
    m_stopFd = -1;
    if (m_display) XCloseDisplay(m_display);
    m_display = nullptr;
}

void KeyWatch::Run() {
    pthread_setname_np(pthread_self(), "key-watch");  // apart from the main thread in /proc and debuggers
    pollfd watched[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    for (;;) {
        // Blocks until the server writes or Stop asks; nothing runs meanwhile.
        if (poll(watched, 2, -1) < 0) continue;  // a signal; they are blocked here, but be safe
        if (watched[1].revents != 0) return;
        if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;  // the server went away
        const double arrival = platform::MonotonicMs();
        // XPending reads what the server wrote; the events it holds all
        // arrived with this read.
        int pending = XPending(m_display);
        if (pending <= 0) continue;
        std::lock_guard<std::mutex> hold(m_lock);
        while (pending-- > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != KeyPress && event.type != KeyRelease) continue;
            Entry& entry = m_entries[m_next];
            m_next = (m_next + 1) % kKept;
            entry.press = event.type == KeyPress;
            entry.taken = false;
            entry.keycode = event.xkey.keycode;
            entry.serverMs = static_cast<uint32_t>(event.xkey.time);
            entry.ms = m_map.Stamp(entry.serverMs, arrival);
            ++m_read;
        }
        m_arrived.notify_all();
    }
}

bool KeyWatch::FindEntry(bool press, unsigned keycode, uint32_t serverMs, double* ms) {
    for (Entry& entry : m_entries) {
        if (entry.taken || entry.press != press || entry.keycode != keycode || entry.serverMs != serverMs) continue;
        entry.taken = true;
        *ms = entry.ms;
        return true;
    }
    return false;
}

double KeyWatch::StampKey(bool press, unsigned keycode, uint32_t serverMs, double patienceMs) {
    std::unique_lock<std::mutex> hold(m_lock);
    double ms = 0.0;
    bool found = FindEntry(press, keycode, serverMs, &ms);
    if (!found && m_thread.joinable() && patienceMs > 0.0) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::microseconds(static_cast<int64_t>(patienceMs * 1000.0));
        while (!found && m_arrived.wait_until(hold, until) != std::cv_status::timeout)
            found = FindEntry(press, keycode, serverMs, &ms);
        if (!found) found = FindEntry(press, keycode, serverMs, &ms);
    }
    // Whichever came first: the thread's stamp, or the mapped server time as
    // of this moment (the thread may have been held up longer than SDL).
    const double mapped = m_map.Stamp(serverMs, platform::MonotonicMs());
    return found && ms < mapped ? ms : mapped;
}

double KeyWatch::StampOther(uint32_t serverMs, double arrivalMs) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_map.Stamp(serverMs, arrivalMs);
}

uint64_t KeyWatch::EventsRead() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_read;
}
