#include "engine/core/event_stamps.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstring>

#include "engine/core/platform.h"

namespace {
// SDL's filter is a plain function without a user pointer; this says which
// stamper it feeds. Set and cleared by Install / Remove on the main thread,
// read by the filter on SDL's event thread.
std::atomic<EventStamper*> g_installed{nullptr};
}  // namespace

EventStamper::EventStamper() { m_queue.reserve(kCapacity); }

EventStamper::~EventStamper() { Remove(); }

// An event that seems to have taken longer than this to arrive restarts the
// offset: the server's clock jumped back (it wraps after 49.7 days), or the
// event thread was held up so long that the arrival is the better stamp.
constexpr double kOffsetJumpMs = 1000.0;

void EventStamper::Install() {
    g_installed.store(this);
    SDL_SetEventFilter(&EventStamper::Filter);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // carries the server's stamps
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
    const double now = platform::MonotonicMs();
    if (event->type == SDL_SYSWMEVENT) {
        // Read for its stamp, then dropped: nothing else uses these.
        const SDL_SysWMmsg* msg = event->syswm.msg;
        if (!msg || msg->subsystem != SDL_SYSWM_X11) return 0;
        const XEvent& x = msg->event.xevent;
        switch (x.type) {
        case KeyPress: stamper->NoteServerEvent(SDL_KEYDOWN, x.xkey.keycode, static_cast<uint32_t>(x.xkey.time), now); break;
        case KeyRelease: stamper->NoteServerEvent(SDL_KEYUP, x.xkey.keycode, static_cast<uint32_t>(x.xkey.time), now); break;
        case ButtonPress:
            stamper->NoteServerEvent(SDL_MOUSEBUTTONDOWN, x.xbutton.button, static_cast<uint32_t>(x.xbutton.time), now);
            break;
        case ButtonRelease:
            stamper->NoteServerEvent(SDL_MOUSEBUTTONUP, x.xbutton.button, static_cast<uint32_t>(x.xbutton.time), now);
            break;
        default: break;
        }
        return 0;
    }
    // 0 keeps the event out of SDL's queue: it is in ours now.
    return stamper->Append(*event, now) ? 0 : 1;
}

void EventStamper::NoteServerEvent(Uint8 sdlType, unsigned detail, uint32_t serverMs, double arrivedMs) {
    std::lock_guard<std::mutex> hold(m_lock);
    const double server = static_cast<double>(serverMs);
    const double offset = arrivedMs - server;
    if (!m_offsetKnown || offset < m_offsetMs || offset > m_offsetMs + kOffsetJumpMs) {
        m_offsetMs = offset;
        m_offsetKnown = true;
    }
    m_serverPending = true;
    m_serverType = sdlType;
    m_serverDetail = detail;
    m_serverStampMs = server + m_offsetMs;  // never after the arrival
}

bool EventStamper::Append(const SDL_Event& event, double ms) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_serverPending) {
        m_serverPending = false;
        bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
        bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
        unsigned detail = key ? event.key.keysym.scancode : button ? event.button.button : ~0u;
        if (event.type == m_serverType && detail == m_serverDetail) ms = m_serverStampMs;
    }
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
        return true;
    }
    if (m_queue.size() >= kCapacity) return false;
    m_queue.push_back({event, ms});
    m_lastIsMotion = motion;
    return true;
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
    if (keys && count > 0) {
        int available = 0;
        const Uint8* state = SDL_GetKeyState(&available);
        size_t copied = 0;
        if (state && available > 0) {
            copied = static_cast<size_t>(available) < count ? static_cast<size_t>(available) : count;
            std::memcpy(keys, state, copied);
        }
        if (copied < count) std::memset(keys + copied, 0, count - copied);
    }
}
