#include "engine/core/event_stamps.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/clock.h"

namespace {
// SDL's filter is a plain function without a user pointer; this says which
// stamper it feeds. Set and cleared by Install / Remove on the main thread,
// read by the filter on SDL's event thread.
std::atomic<EventStamper*> g_installed{nullptr};
}  // namespace

EventStamper::EventStamper() { m_queue.reserve(kCapacity); }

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
    return stamper->Append(*event, platform::MonotonicMs()) ? 0 : 1;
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
