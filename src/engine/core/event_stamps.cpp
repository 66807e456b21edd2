#include "engine/core/event_stamps.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/key_watch.h"
#include "platform/clock.h"

namespace {
// SDL's filter is a plain function without a user pointer; this says which
// stamper it feeds. Set and cleared by Install / Remove, read by the filter.
std::atomic<EventStamper*> g_installed{nullptr};
}  // namespace

EventStamper::EventStamper() {
    m_queue.reserve(kCapacity);
    m_noted.reserve(kCapacity);
}

EventStamper::~EventStamper() { Remove(); }

void EventStamper::Install() {
    g_installed.store(this);
    SDL_SetEventFilter(&EventStamper::Filter);
}

void EventStamper::Remove() {
    EventStamper* self = this;
    if (!g_installed.compare_exchange_strong(self, nullptr)) return;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetEventFilter(nullptr);
}

bool EventStamper::Installed() const { return g_installed.load() == this; }

int SDLCALL EventStamper::Filter(const SDL_Event* event) {
    EventStamper* stamper = g_installed.load();
    if (!stamper || !event) return 1;
    // 0 keeps the event out of SDL's queue: it is in ours now.
    return stamper->Append(*event, stamper->StampFor(*event, platform::MonotonicMs())) ? 0 : 1;
}

namespace {
// XCheckIfEvent's predicate: notes every key and button event it is shown
// and takes none, so the queue stays as SDL will read it.
Bool NoteQueued(Display*, XEvent* event, XPointer stamper) {
    auto* self = reinterpret_cast<EventStamper*>(stamper);
    switch (event->type) {
    case KeyPress:
    case KeyRelease: self->NoteXEvent(event->type, event->xkey.keycode, static_cast<uint32_t>(event->xkey.time)); break;
    case ButtonPress:
    case ButtonRelease:
        self->NoteXEvent(event->type, event->xbutton.button, static_cast<uint32_t>(event->xbutton.time));
        break;
    default: break;
    }
    return False;
}
}  // namespace

void EventStamper::NoteQueuedXEvents(_XDisplay* display) {
    m_noted.clear();
    m_nextNoted = 0;
    if (!display) return;
    // What the server has written so far joins Xlib's queue, in the order
    // SDL will translate it; the walk reads each event's X form.
    XEventsQueued(display, QueuedAfterReading);
    XEvent none;
    XCheckIfEvent(display, &none, NoteQueued, reinterpret_cast<XPointer>(this));
}

void EventStamper::NoteXEvent(int xType, unsigned detail, uint32_t serverMs) {
    if (m_noted.size() >= kCapacity) return;  // the rest are stamped when the pass reads them
    m_noted.push_back({xType, detail, serverMs});
}

double EventStamper::StampFor(const SDL_Event& event, double nowMs) {
    int xType = 0;
    unsigned detail = 0;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        xType = event.type == SDL_KEYDOWN ? KeyPress : KeyRelease;
        detail = event.key.keysym.scancode;  // SDL 1.2 passes the X key code on as the scancode
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        xType = event.type == SDL_MOUSEBUTTONDOWN ? ButtonPress : ButtonRelease;
        detail = event.button.button;
        break;
    default: return nowMs;
    }
    // SDL translates the queue in order, so the X event of this SDL event is
    // the first noted one of its kind and code; those before it SDL made
    // nothing of (a held key's repeated presses) and are passed over. An
    // event that came in while SDL read the window is not noted: it arrived
    // just now.
    while (m_nextNoted < m_noted.size()) {
        const NotedXEvent noted = m_noted[m_nextNoted++];
        if (noted.type != xType || noted.detail != detail) continue;
        if (!m_watch) return nowMs;
        if (xType == KeyPress || xType == KeyRelease)
            return m_watch->StampKey(xType == KeyPress, detail, noted.serverMs, kPatienceMs);
        return m_watch->StampOther(noted.serverMs, nowMs);
    }
    return nowMs;
}

bool EventStamper::Append(const SDL_Event& event, double ms) {
    std::lock_guard<std::mutex> hold(m_lock);
    bool motion = event.type == SDL_MOUSEMOTION;
    if (motion && m_lastIsMotion && !m_queue.empty()) {
        // Only the newest position matters to the input state.
        SDL_MouseMotionEvent& last = m_queue.back().event.motion;
        last.state = event.motion.state;
        last.x = event.motion.x;
        last.y = event.motion.y;
        last.xrel = static_cast<Sint16>(last.xrel + event.motion.xrel);
        last.yrel = static_cast<Sint16>(last.yrel + event.motion.yrel);
        m_queue.back().ms = ms;
        KeepKeyTable(event);
        return true;
    }
    if (m_queue.size() >= kCapacity) return false;
    m_queue.push_back({event, ms});
    m_lastIsMotion = motion;
    KeepKeyTable(event);
    return true;
}

void EventStamper::KeepKeyTable(const SDL_Event& event) {
    // The key table as this event leaves it, whether SDL updates its own table
    // before or after calling the filter.
    int available = 0;
    const Uint8* state = SDL_GetKeyState(&available);
    const size_t copied = state && available > 0 ? std::min(kKeys, static_cast<size_t>(available)) : 0;
    if (copied > 0) std::memcpy(m_keys, state, copied);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        const size_t sym = static_cast<size_t>(event.key.keysym.sym);
        if (sym < kKeys) m_keys[sym] = event.type == SDL_KEYDOWN ? 1 : 0;
    }
    m_keysFresh = true;
}

size_t EventStamper::Queued() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_queue.size();
}

void EventStamper::Take(std::vector<StampedEvent>& out, uint8_t* keys, size_t count) {
    std::lock_guard<std::mutex> hold(m_lock);
    out.insert(out.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();  // keeps the reserved capacity
    m_lastIsMotion = false;
    if (keys && count > 0 && m_keysFresh) {
        const size_t copied = std::min(count, kKeys);
        std::memcpy(keys, m_keys, copied);
        if (copied < count) std::memset(keys + copied, 0, count - copied);
    }
    m_keysFresh = false;
}
