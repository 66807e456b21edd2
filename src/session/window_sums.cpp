#include "session/window_sums.h"

#include <algorithm>
#include <limits>

namespace {

// Orders a DNF after every time.
int64_t OrderKey(int64_t value) {
    return value == kDnfValue ? std::numeric_limits<int64_t>::max() : value;
}

int64_t KeptMs(int64_t value) { return value == kDnfValue ? 0 : value; }

// The places (ranks) of the solves in a window, as bits: one bit per place,
// and one summary bit per word of 64 places, so that finding the next member
// skips empty stretches 4096 places at a time.
class RankSet {
public:
    explicit RankSet(size_t places)
        : m_words((places + 63) / 64, 0), m_summary((m_words.size() + 63) / 64, 0) {}

    void Insert(int32_t rank) {
        const size_t word = static_cast<size_t>(rank) >> 6;
        m_words[word] |= Bit(rank);
        m_summary[word >> 6] |= Bit(static_cast<int32_t>(word));
    }

    void Erase(int32_t rank) {
        const size_t word = static_cast<size_t>(rank) >> 6;
        m_words[word] &= ~Bit(rank);
        if (m_words[word] == 0) m_summary[word >> 6] &= ~Bit(static_cast<int32_t>(word));
    }

    // The smallest member at or above `rank`; -1 when there is none.
    int32_t NextFrom(int32_t rank) const {
        if (rank < 0) rank = 0;
        size_t word = static_cast<size_t>(rank) >> 6;
        if (word >= m_words.size()) return -1;
        const uint64_t here = m_words[word] & (~uint64_t(0) << (rank & 63));
        if (here) return Place(word, __builtin_ctzll(here));
        // The next word that holds a member, through the summary.
        ++word;
        size_t group = word >> 6;
        if (group >= m_summary.size()) return -1;
        uint64_t words = m_summary[group] & (~uint64_t(0) << (word & 63));
        while (!words) {
            if (++group >= m_summary.size()) return -1;
            words = m_summary[group];
        }
        word = (group << 6) + static_cast<size_t>(__builtin_ctzll(words));
        return Place(word, __builtin_ctzll(m_words[word]));
    }

    // The largest member at or below `rank`; -1 when there is none.
    int32_t PreviousFrom(int32_t rank) const {
        if (rank < 0) return -1;
        size_t word = static_cast<size_t>(rank) >> 6;
        if (word >= m_words.size()) {
            word = m_words.size() - 1;
            rank = static_cast<int32_t>(word * 64 + 63);
        }
        const uint64_t here = m_words[word] & (~uint64_t(0) >> (63 - (rank & 63)));
        if (here) return Place(word, 63 - __builtin_clzll(here));
        if (word == 0) return -1;
        --word;
        size_t group = word >> 6;
        uint64_t words = m_summary[group] & (~uint64_t(0) >> (63 - (word & 63)));
        while (!words) {
            if (group == 0) return -1;
            words = m_summary[--group];
        }
        word = (group << 6) + static_cast<size_t>(63 - __builtin_clzll(words));
        return Place(word, 63 - __builtin_clzll(m_words[word]));
    }

private:
    static uint64_t Bit(int32_t place) { return uint64_t(1) << (place & 63); }
    static int32_t Place(size_t word, int bit) { return static_cast<int32_t>(word * 64) + bit; }

    std::vector<uint64_t> m_words;
    std::vector<uint64_t> m_summary;
};

// The kept and dropped parts of a window's values.
struct Sums {
    int64_t ms = 0;
    int64_t centis = 0;
    void Add(int64_t ms) {
        this->ms += ms;
        centis += TruncatedCentis(ms);
    }
    void Remove(int64_t ms) {
        this->ms -= ms;
        centis -= TruncatedCentis(ms);
    }
};

WindowSums Kept(const Sums& all, const Sums& low, const Sums& high, int dnfs, int trimmed) {
    WindowSums sums;
    if (dnfs > trimmed) {
        sums.dnf = true;
        return sums;
    }
    // Every DNF of the window is among the dropped largest values.
    sums.ms = all.ms - low.ms - high.ms;
    sums.centis = all.centis - low.centis - high.centis;
    return sums;
}

// A mean of three or a single: nothing is dropped, so a running sum does.
void SumsOfEveryPlainWindow(const std::vector<int64_t>& values, int size,
                            std::vector<WindowSums>* windows) {
    Sums all;
    int dnfs = 0;
    for (size_t at = 0; at < values.size(); ++at) {
        all.Add(KeptMs(values[at]));
        dnfs += values[at] == kDnfValue;
        if (at >= static_cast<size_t>(size)) {
            const int64_t leaving = values[at - static_cast<size_t>(size)];
            all.Remove(KeptMs(leaving));
            dnfs -= leaving == kDnfValue;
        }
        if (at + 1 >= static_cast<size_t>(size))
            windows->push_back(Kept(all, Sums(), Sums(), dnfs, 0));
    }
}

}  // namespace

WindowSums SumsOfWindow(const int64_t* first, int size, int trimmed) {
    std::vector<int64_t> sorted(first, first + size);
    const int dnfs = static_cast<int>(std::count(sorted.begin(), sorted.end(), kDnfValue));
    if (dnfs > trimmed) {
        WindowSums sums;
        sums.dnf = true;
        return sums;
    }
    std::sort(sorted.begin(), sorted.end(),
              [](int64_t a, int64_t b) { return OrderKey(a) < OrderKey(b); });
    Sums kept;
    for (int at = trimmed; at < size - trimmed; ++at) kept.Add(sorted[static_cast<size_t>(at)]);
    return Kept(kept, Sums(), Sums(), 0, trimmed);
}

// A stable radix sort on the values, 11 bits at a time: ties keep the
// solves' order, and a session of any length sorts in a few passes whose
// count depends only on the longest time.
ValueRanking RankValues(const std::vector<int64_t>& values) {
    struct Entry {
        uint64_t key;
        int32_t solve;
    };
    uint64_t longest = 0;
    for (int64_t value : values)
        if (value != kDnfValue) longest = std::max(longest, static_cast<uint64_t>(value));
    const uint64_t dnfKey = longest + 1;  // after every time
    std::vector<Entry> order(values.size()), sorted(values.size());
    for (size_t at = 0; at < values.size(); ++at) {
        const int64_t value = values[at];
        order[at] = {value == kDnfValue ? dnfKey : static_cast<uint64_t>(value),
                     static_cast<int32_t>(at)};
    }
    const int kDigitBits = 11;
    const uint64_t kDigitMask = (uint64_t(1) << kDigitBits) - 1;
    for (int shift = 0; shift < 64 && (dnfKey >> shift) != 0; shift += kDigitBits) {
        std::vector<size_t> starts((size_t(1) << kDigitBits) + 1, 0);
        for (const Entry& entry : order) ++starts[((entry.key >> shift) & kDigitMask) + 1];
        for (size_t digit = 1; digit < starts.size(); ++digit) starts[digit] += starts[digit - 1];
        for (const Entry& entry : order)
            sorted[starts[(entry.key >> shift) & kDigitMask]++] = entry;
        order.swap(sorted);
    }

    ValueRanking ranking;
    ranking.rankOf.resize(values.size());
    ranking.msOfRank.resize(values.size());
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const size_t solve = static_cast<size_t>(order[rank].solve);
        ranking.rankOf[solve] = static_cast<int32_t>(rank);
        ranking.msOfRank[rank] = KeptMs(values[solve]);
    }
    return ranking;
}

// The window slides one solve at a time. Its members are kept as places in
// the value order; two edges mark the `trimmed`-th smallest and the
// `trimmed`-th largest member, and the sums of what lies beyond each edge
// (the dropped values) follow every move. A solve entering or leaving moves an
// edge by one member at most, so each step looks at a few words of bits.
void SumsOfEveryWindow(const std::vector<int64_t>& values, const ValueRanking& ranking, int size,
                       int trimmed, std::vector<WindowSums>* windows) {
    windows->clear();
    if (size <= 0 || values.size() < static_cast<size_t>(size)) return;
    windows->reserve(values.size() - static_cast<size_t>(size) + 1);
    if (trimmed <= 0) return SumsOfEveryPlainWindow(values, size, windows);
    if (2 * trimmed >= size) {
        // Nothing would be kept; no WCA window is like that.
        for (size_t first = 0; first + static_cast<size_t>(size) <= values.size(); ++first)
            windows->push_back(SumsOfWindow(&values[first], size, trimmed));
        return;
    }

    const std::vector<int64_t>& msOf = ranking.msOfRank;
    RankSet members(values.size());
    Sums all, low, high;  // low: the `trimmed` smallest members; high: the `trimmed` largest
    int dnfs = 0;
    for (size_t at = 0; at < static_cast<size_t>(size); ++at) {
        members.Insert(ranking.rankOf[at]);
        all.Add(KeptMs(values[at]));
        dnfs += values[at] == kDnfValue;
    }
    int32_t lowEdge = -1;
    for (int count = 0; count < trimmed; ++count) {
        lowEdge = members.NextFrom(lowEdge + 1);
        low.Add(msOf[static_cast<size_t>(lowEdge)]);
    }
    int32_t highEdge = static_cast<int32_t>(values.size());
    for (int count = 0; count < trimmed; ++count) {
        highEdge = members.PreviousFrom(highEdge - 1);
        high.Add(msOf[static_cast<size_t>(highEdge)]);
    }
    windows->push_back(Kept(all, low, high, dnfs, trimmed));

    for (size_t at = static_cast<size_t>(size); at < values.size(); ++at) {
        // The new solve comes in first: with one member more than the window
        // holds, each edge gives up at most one member.
        const int32_t entering = ranking.rankOf[at];
        members.Insert(entering);
        all.Add(KeptMs(values[at]));
        dnfs += values[at] == kDnfValue;
        if (entering < lowEdge) {
            low.Add(msOf[static_cast<size_t>(entering)]);
            low.Remove(msOf[static_cast<size_t>(lowEdge)]);
            lowEdge = members.PreviousFrom(lowEdge - 1);
        } else if (entering > highEdge) {
            high.Add(msOf[static_cast<size_t>(entering)]);
            high.Remove(msOf[static_cast<size_t>(highEdge)]);
            highEdge = members.NextFrom(highEdge + 1);
        }

        // Then the oldest goes; an edge that loses a member takes the next one in.
        const size_t leavingAt = at - static_cast<size_t>(size);
        const int32_t leaving = ranking.rankOf[leavingAt];
        members.Erase(leaving);
        all.Remove(KeptMs(values[leavingAt]));
        dnfs -= values[leavingAt] == kDnfValue;
        if (leaving <= lowEdge) {
            low.Remove(msOf[static_cast<size_t>(leaving)]);
            lowEdge = members.NextFrom(lowEdge + 1);
            low.Add(msOf[static_cast<size_t>(lowEdge)]);
        } else if (leaving >= highEdge) {
            high.Remove(msOf[static_cast<size_t>(leaving)]);
            highEdge = members.PreviousFrom(highEdge - 1);
            high.Add(msOf[static_cast<size_t>(highEdge)]);
        }
        windows->push_back(Kept(all, low, high, dnfs, trimmed));
    }
}
