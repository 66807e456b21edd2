#include "session/profile_data.h"

#include <cfloat>

void CProfileData::Attach(PuzzleSession* session) {
    m_session = session;
    m_solving = false;
    m_wcaStale = true;
    m_totalsFresh = false;
}

int CProfileData::GetCount() const {
    return m_session ? static_cast<int>(m_session->notches.size()) : 0;
}

float CProfileData::GetStat(unsigned int kind) const {
    if (!m_session) return 0.0f;
    const SessionStats& stats = m_session->stats;
    switch (kind) {
        case STAT_LAST: return m_session->notches.empty() ? 0.0f : m_session->notches.back().time;
        case STAT_BEST: return stats.best;
        case STAT_WORST: return stats.worst;
        case STAT_AVG5: return stats.averages[0];
        case STAT_AVG10: return stats.averages[1];
        case STAT_AVG15: return stats.averages[2];
        case STAT_AVG30: return stats.averages[3];
        case STAT_AVERAGE: return stats.average;
        default: return 0.0f;
    }
}

void CProfileData::Recalculate() {
    RecalculateClassic();
    m_wcaStale = true;
}

// A DNF counts with its recorded time wherever it takes part. Sums are float
// on purpose: each addition rounds to single precision, which is what the
// shown statistics have always been; the totals take the notches in their
// order whether counted afresh or one at a time, so both ways round alike.
// Comparisons are strict, so the earliest of equal times keeps the best or
// worst index.
void CProfileData::RecalculateClassic() {
    m_totals = ClassicTotals();
    m_totalsFresh = m_session != nullptr;
    if (!m_session) return;
    const std::vector<Notch>& notches = m_session->notches;
    for (size_t i = 0; i < notches.size(); ++i) AddToTotals(notches[i], static_cast<int32_t>(i));
    WriteClassic();
}

void CProfileData::AddToTotals(const Notch& notch, int32_t index) {
    ClassicTotals& totals = m_totals;
    ++totals.count;
    if (HasNoSolveTime(notch)) return;
    ++totals.counted;
    const float t = PenalisedTime(notch);
    if (notch.flag == FLAG_DNF) {
        ++totals.dnfs;
    } else {
        totals.sum += t;
        if (totals.bestIndex < 0 || t < totals.best) {
            totals.best = t;
            totals.bestIndex = index;
        }
    }
    // A DNF competes for the worst time with its recorded time.
    if (t > totals.worst) {
        totals.worst = t;
        totals.worstIndex = index;
    }
}

void CProfileData::WriteClassic() {
    SessionStats& stats = m_session->stats;
    stats = SessionStats();
    const std::vector<Notch>& notches = m_session->notches;
    const int n = m_totals.counted;
    if (n == 0) return;
    if (n == 1) {
        if (m_totals.bestIndex >= 0) {
            stats.best = m_totals.best;
            stats.bestIndex = m_totals.bestIndex;
        }
        return;
    }
    stats.bestIndex = m_totals.bestIndex;
    stats.worstIndex = m_totals.worstIndex;

    // Trimmed mean: the window without its single best and single worst.
    // Once a window holds two DNFs it is spoilt and stops collecting.
    for (size_t k = 0; k < kAverageWindows.size(); ++k) {
        const int size = kAverageWindows[k];
        const int32_t start = StartOfLast(size);
        if (start < 0) continue;
        AverageWindow window = {0.0f, FLT_MAX, 0.0f, 0};
        for (size_t i = static_cast<size_t>(start); i < notches.size() && window.dnfs <= 1; ++i) {
            if (HasNoSolveTime(notches[i])) continue;
            const float t = PenalisedTime(notches[i]);
            if (notches[i].flag == FLAG_DNF) ++window.dnfs;
            window.sum += t;
            if (t < window.min) window.min = t;
            if (t > window.max) window.max = t;
        }
        if (window.dnfs <= 1)
            stats.averages[k] = (window.sum - (window.min + window.max)) / static_cast<float>(size - 2);
    }

    if (m_totals.dnfs >= n) return;  // all DNF: best, worst and average stay -1
    stats.average = m_totals.sum / static_cast<float>(n - m_totals.dnfs);
    stats.worst = m_totals.worst;
    stats.best = m_totals.best;
}

// Walks back over the attempts without a time; a session of ordinary
// solves takes `size` steps.
int32_t CProfileData::StartOfLast(int size) const {
    const std::vector<Notch>& notches = m_session->notches;
    if (size > m_totals.counted) return -1;
    int found = 0;
    for (size_t i = notches.size(); i-- > 0;) {
        if (HasNoSolveTime(notches[i])) continue;
        if (++found == size) return static_cast<int32_t>(i);
    }
    return -1;
}

void CProfileData::SetFlag(int value) {
    if (!m_session || m_session->notches.empty()) return;
    if (value != -1 && value != FLAG_PLUS2 && value != FLAG_DNF) return;  // would store a flag no reader knows
    if (HasNoSolveTime(m_session->notches.back())) return;  // no time to give it
    const int32_t flag = m_session->notches.back().flag;
    ChangeFlag(m_session->notches.size() - 1, value == -1 ? (flag + 1) % 3 : value & ~flag);
}

bool CProfileData::SetFlagAt(int index, int32_t flag) {
    if (!m_session || index < 0 || static_cast<size_t>(index) >= m_session->notches.size()) return false;
    if (flag != FLAG_NONE && flag != FLAG_PLUS2 && flag != FLAG_DNF) return false;
    const Notch& notch = m_session->notches[static_cast<size_t>(index)];
    if (notch.flag == flag || (HasNoSolveTime(notch) && flag != FLAG_DNF)) return false;
    ChangeFlag(static_cast<size_t>(index), flag);
    return true;
}

void CProfileData::ChangeFlag(size_t index, int32_t flag) {
    m_session->notches[index].flag = flag;
    RecalculateClassic();
    if (m_wcaStale) return;
    const bool last = index + 1 == m_session->notches.size();
    if (!last || m_wca.Count() != CountedNotches()) {
        m_wcaStale = true;
    } else if (!m_solving) {  // a running solve's penalty counts when it stops
        m_wca.RemoveLast();
        m_wca.Append(m_session->notches.back());
    }
}

bool CProfileData::DeleteLast() {
    if (!m_session || m_session->notches.empty()) return false;
    m_session->notches.pop_back();
    RecalculateClassic();
    if (m_wcaStale) return true;
    if (m_wca.Count() == CountedNotches() + 1)
        m_wca.RemoveLast();
    else if (m_wca.Count() != CountedNotches())
        m_wcaStale = true;
    return true;
}

bool CProfileData::DeleteAt(int index) {
    if (!m_session || index < 0 || static_cast<size_t>(index) >= m_session->notches.size()) return false;
    if (static_cast<size_t>(index) + 1 == m_session->notches.size()) return DeleteLast();
    m_session->notches.erase(m_session->notches.begin() + index);
    RecalculateClassic();
    // Every window from the deleted solve on now holds other solves.
    m_wcaStale = true;
    return true;
}

void CProfileData::SolveAdded() {
    const size_t count = m_session ? m_session->notches.size() : 0;
    if (m_totalsFresh && count > 0 && static_cast<size_t>(m_totals.count) + 1 == count) {
        AddToTotals(m_session->notches.back(), m_totals.count);
        WriteClassic();
    } else {
        RecalculateClassic();
    }
    if (m_wcaStale || !m_session) return;
    if (m_wca.Count() + 1 == CountedNotches())
        m_wca.Append(m_session->notches.back());
    else
        m_wcaStale = true;  // not one solve more than counted: count them again
}

const CWcaStatistics& CProfileData::GetWca() const {
    if (!m_wcaStale) return m_wca;
    m_wca.Rebuild(m_session ? m_session->notches : std::vector<Notch>());
    // The running solve is the last notch; it counts once it stops.
    if (CountedNotches() < m_wca.Count()) m_wca.RemoveLast();
    m_wcaStale = false;
    return m_wca;
}

int32_t CProfileData::CountedNotches() const {
    const int32_t count = GetCount();
    return m_solving && count > 0 ? count - 1 : count;
}
