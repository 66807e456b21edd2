/*
 * Stamp unwraps each server time and stores its lag in a ring of kWindow slots, then caps the
 * arrival at the bound. SmallestLag reads only the m_count filled slots.
 */
#include "engine/core/server_time.h"

#include <algorithm>
#include <cmath>

double ServerTimeMap::Stamp(uint32_t serverMs, double arrivalMs) {
    if (serverMs == 0 || !std::isfinite(arrivalMs)) return arrivalMs;
    // The unsigned difference cast to int32_t steps across a wrap: 4294967290 then 6 adds 12.
    m_unwrapped = m_started ? m_unwrapped + static_cast<int32_t>(serverMs - m_lastServer) : serverMs;
    m_lastServer = serverMs;
    m_started = true;
    const double lag = arrivalMs - static_cast<double>(m_unwrapped);
    if (m_count > 0 && lag < SmallestLag() - kStartOverMs) m_count = m_next = 0;
    m_lags[m_next] = lag;
    m_next = (m_next + 1) % kWindow;
    m_count = std::min(m_count + 1, kWindow);
    // The end of the event's millisecond, plus the quickest delivery seen.
    const double latest = static_cast<double>(m_unwrapped) + 1.0 + SmallestLag();
    return std::min(arrivalMs, latest);
}

double ServerTimeMap::SmallestLag() const { return *std::min_element(m_lags, m_lags + m_count); }
