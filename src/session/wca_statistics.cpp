/*
 * Computes WCA-style statistics for a session. Each notch becomes whole milliseconds, with a DNF
 * marked as kDnfValue. Totals for the mean and the deviation are kept alongside per-window tracks,
 * which hold the sums of every window ending plus the index of the best one so far. Rebuild
 * recomputes everything from the start, while Append and RemoveLast only change the end. Each of
 * the three finishes with Summarise, which refreshes the best and current values. All of them rely
 * on one rule: once a track has an ending, it has one for every later solve.
 */
#include "session/wca_statistics.h"

#include <cmath>
#include <cstdio>

namespace {

// Far past any solve (some 31 years), yet low enough that the sums of a
// session, their doubles and their squares stay exact in 64 and 128 bits.
const int64_t kMaxSolveMs = 1000000000000LL;
const int64_t kPlusTwoMs = 2000;

const char* const kWindowKeys[WCA_WINDOW_COUNT] = {"single", "mo3",   "ao5",   "ao12",
                                                   "ao50",   "ao100", "ao1000"};

bool ValidWindow(int window) { return window >= 0 && window < WCA_WINDOW_COUNT; }

int WindowSize(int window) { return kWcaWindowSizes[static_cast<size_t>(window)]; }

// Later windows must be strictly better: on equal sums the earlier one stays.
bool Better(const WindowSums& candidate, const WindowSums& best) {
    // A DNF never wins, and any time beats a DNF. Equal sums do not win, so the earlier window
    // stays best.
    return !candidate.dnf && (best.dnf || candidate.ms < best.ms);
}

// Half up, for sums that are never negative.
int64_t RoundedMean(int64_t sum, int32_t count) {
    // For example, a sum of 5 over 2 gives (10 + 2) / 4 = 3, so 2.5 rounds up.
    return count > 0 ? (2 * sum + count) / (2 * int64_t(count)) : 0;
}

}  // namespace

const char* WcaWindowKey(int window) { return ValidWindow(window) ? kWindowKeys[window] : ""; }

int WcaTrimmed(int window) {
    if (!ValidWindow(window) || window == WCA_SINGLE || window == WCA_MO3) return 0;
    // The ceiling of a twentieth per side: ao5 and ao12 trim 1 from each end, ao50 trims 3, ao100
    // trims 5 and ao1000 trims 50.
    return (WindowSize(window) + 19) / 20;
}

int64_t WcaSolveMs(const Notch& notch) {
    if (notch.flag == FLAG_DNF) return kDnfValue;
    // No file or import gives these; a time that is no number counts as no
    // value, and the others are held to what a solve can take.
    if (std::isnan(notch.time)) return kDnfValue;
    const double ms = static_cast<double>(notch.time) * 1000.0;
    int64_t value = kMaxSolveMs;
    // Zero or less, negative infinity included, becomes 0. Values at or above the cap, including
    // infinity, become the cap.
    if (ms <= 0.0)
        value = 0;
    else if (ms < static_cast<double>(kMaxSolveMs))
        value = std::llround(ms);
    // The penalty is added after the clamp, so a +2 solve can reach the cap plus 2000.
    if (notch.flag == FLAG_PLUS2) value += kPlusTwoMs;
    return value;
}

int64_t WcaValue::Millis() const { return IsTime() ? RoundedMean(sumMs, counted) : 0; }

int64_t WcaValue::Centis() const { return IsTime() ? RoundedMean(sumCentis, counted) : 0; }

void CWcaStatistics::Rebuild(const std::vector<Notch>& notches) {
    m_values.clear();
    m_values.reserve(notches.size());
    m_sumMs = m_sumCentis = 0;
    m_sumSquares = 0;
    m_dnfs = 0;
    for (const Notch& notch : notches) {
        m_values.push_back(WcaSolveMs(notch));
        AddToTotals(m_values.back(), +1);
    }

    // The averages all trim; they share one ranking of the values.
    ValueRanking ranking;
    // Below the ao5 size no ranking is built, and an empty one is passed for every window.
    if (m_values.size() >= static_cast<size_t>(WindowSize(WCA_AO5))) ranking = RankValues(m_values);
    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        Track& track = m_tracks[static_cast<size_t>(window)];
        SumsOfEveryWindow(m_values, ranking, WindowSize(window), WcaTrimmed(window),
                          &track.endings);
        track.bestSoFar.resize(track.endings.size());
        int32_t best = 0;
        // bestSoFar[i] is the index of the best ending among endings 0 through i. It starts at 0,
        // and the strict Better keeps the first of any equal endings.
        for (size_t entry = 0; entry < track.endings.size(); ++entry) {
            if (Better(track.endings[entry], track.endings[static_cast<size_t>(best)]))
                best = static_cast<int32_t>(entry);
            track.bestSoFar[entry] = best;
        }
    }
    Summarise();
}

void CWcaStatistics::Append(const Notch& notch) {
    m_values.push_back(WcaSolveMs(notch));
    AddToTotals(m_values.back(), +1);
    const size_t count = m_values.size();
    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        const size_t size = static_cast<size_t>(WindowSize(window));
        // A window gets its first ending when the count reaches its size. After that it gets one
        // per solve, which keeps each track at count - size + 1 endings.
        if (count < size) continue;
        PushEnding(window, SumsOfWindow(&m_values[count - size], static_cast<int>(size),
                                        WcaTrimmed(window)));
    }
    Summarise();
}

void CWcaStatistics::RemoveLast() {
    if (m_values.empty()) return;
    // The totals are reversed while the value is still there to read.
    AddToTotals(m_values.back(), -1);
    m_values.pop_back();
    // A track has one window per solve once it has any: the last solve ended
    // its last window.
    for (Track& track : m_tracks) {
        if (track.endings.empty()) continue;
        track.endings.pop_back();
        // Each remaining bestSoFar entry only looks back, so dropping the last one leaves the rest
        // correct.
        track.bestSoFar.pop_back();
    }
    Summarise();
}

WcaValue CWcaStatistics::At(int window, int32_t last) const {
    if (!ValidWindow(window) || last < 0 || static_cast<size_t>(last) >= m_values.size())
        return WcaValue();
    // A window that ends at solve `last` starts size - 1 solves earlier. For ao5, last 3 gives
    // entry -1 and so an empty value, while last 4 gives entry 0.
    const int32_t entry = last - WindowSize(window) + 1;
    if (entry < 0) return WcaValue();
    return ValueOf(window, entry);
}

void CWcaStatistics::AddToTotals(int64_t value, int sign) {
    if (value == kDnfValue) {
        m_dnfs += sign;
        return;
    }
    // The square is subtracted only after the same square was added earlier, so the unsigned total
    // never goes below zero.
    const unsigned __int128 square =
        static_cast<unsigned __int128>(value) * static_cast<unsigned __int128>(value);
    m_sumMs += sign * value;
    m_sumCentis += sign * TruncatedCentis(value);
    if (sign > 0)
        m_sumSquares += square;
    else
        m_sumSquares -= square;
}

void CWcaStatistics::PushEnding(int window, const WindowSums& sums) {
    Track& track = m_tracks[static_cast<size_t>(window)];
    // The new ending is the best unless it fails to beat the current best. This follows Rebuild's
    // loop, so both paths give the same indices.
    int32_t best = static_cast<int32_t>(track.endings.size());
    if (!track.bestSoFar.empty() &&
        !Better(sums, track.endings[static_cast<size_t>(track.bestSoFar.back())]))
        best = track.bestSoFar.back();
    track.endings.push_back(sums);
    track.bestSoFar.push_back(best);
}

WcaValue CWcaStatistics::ValueOf(int window, int32_t entry) const {
    const WindowSums& sums =
        m_tracks[static_cast<size_t>(window)].endings[static_cast<size_t>(entry)];
    WcaValue value;
    value.first = entry;
    if (sums.dnf) {
        value.kind = WcaValue::Kind::Dnf;
        return value;
    }
    value.kind = WcaValue::Kind::Time;
    value.sumMs = sums.ms;
    value.sumCentis = sums.centis;
    // The number of solves left after trimming: ao5 counts 3 and ao12 counts 10.
    value.counted = WindowSize(window) - 2 * WcaTrimmed(window);
    return value;
}

void CWcaStatistics::Summarise() {
    WcaSummary summary;
    summary.solves = static_cast<int32_t>(m_values.size());
    summary.dnfs = m_dnfs;
    const int32_t timed = summary.solves - m_dnfs;
    if (timed > 0) {
        summary.mean.kind = WcaValue::Kind::Time;
        summary.mean.sumMs = m_sumMs;
        summary.mean.sumCentis = m_sumCentis;
        summary.mean.counted = timed;
        summary.mean.first = 0;
    }
    if (timed >= 2) {
        // n * sum of squares - sum^2 is n^2 times the population variance,
        // exact in integers; only the last division and root are rounded.
        const unsigned __int128 n = static_cast<unsigned __int128>(timed);
        const unsigned __int128 sum = static_cast<unsigned __int128>(m_sumMs);
        // Values 10 and 20 give spread 2 * 500 - 30 * 30 = 100. Dividing by 2 * 1 gives 50, the
        // sample variance, and the deviation is about 7.07.
        const unsigned __int128 spread = n * m_sumSquares - sum * sum;
        const double variance = static_cast<double>(spread) /
                                (static_cast<double>(timed) * static_cast<double>(timed - 1));
        summary.deviationMs = std::sqrt(variance);
    }
    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        const Track& track = m_tracks[static_cast<size_t>(window)];
        if (track.endings.empty()) continue;
        // best is the window that bestSoFar names, and current is the window that ends at the last
        // solve.
        summary.best[static_cast<size_t>(window)] = ValueOf(window, track.bestSoFar.back());
        summary.current[static_cast<size_t>(window)] =
            ValueOf(window, static_cast<int32_t>(track.endings.size()) - 1);
    }
    m_summary = summary;
}

std::string FormatWcaValue(const WcaValue& value) {
    if (value.kind == WcaValue::Kind::Dnf) return "DNF";
    // Any kind other than Dnf or Time shows as the placeholder.
    if (value.kind != WcaValue::Kind::Time) return "--:--.--";
    // The rounded mean of the truncated centiseconds: 7512 gives "01:15.12" and 1234 gives
    // "12.34". The minutes are zero-padded and appear only when there is at least one.
    const long long centis = static_cast<long long>(value.Centis());
    const long long minutes = centis / 6000;
    const long long seconds = centis / 100 % 60;
    const long long hundredths = centis % 100;
    char text[64];
    if (minutes == 0)
        std::snprintf(text, sizeof text, "%02lld.%02lld", seconds, hundredths);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", minutes, seconds, hundredths);
    return text;
}
