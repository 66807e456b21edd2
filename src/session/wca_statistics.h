// The statistics cubers quote, by the WCA's rules as csTimer and Twisty Timer
// apply them: best and current single, mo3, ao5, ao12, ao50, ao100 and
// ao1000, the mean, the deviation and the counts of a puzzle's session.
//
// A solve counts for its time in whole milliseconds, +2 s for a +2; a DNF has
// no value and is worse than any time. An aoN drops ceil(N / 20) values at
// each end and means the rest; more DNFs than it drops make it DNF. mo3 is
// the plain mean of three, DNF with any DNF in it.
//
// Every value keeps the sums it came from, so both ways of showing it are
// exact: the screen and the page show each single truncated to hundredths
// and their mean rounded half up to the hundredth (as the WCA does), the
// JSON the mean of the milliseconds rounded half up to the millisecond.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/session_records.h"
#include "session/window_sums.h"

enum WcaWindow {
    WCA_SINGLE = 0,
    WCA_MO3,
    WCA_AO5,
    WCA_AO12,
    WCA_AO50,
    WCA_AO100,
    WCA_AO1000,
    WCA_WINDOW_COUNT,
};

// Solves in each window, by WcaWindow.
constexpr std::array<int, WCA_WINDOW_COUNT> kWcaWindowSizes = {1, 3, 5, 12, 50, 100, 1000};

// "single", "mo3", "ao5", "ao12", "ao50", "ao100", "ao1000" (the JSON keys);
// "" outside the enumeration.
const char* WcaWindowKey(int window);

// Values dropped at each end of a window: ceil(N / 20) for an average, none
// for a single or a mean of three.
int WcaTrimmed(int window);

// A solve's value in milliseconds, the +2 included; -1 for a DNF.
int64_t WcaSolveMs(const Notch& notch);

struct WcaValue {
    enum class Kind {
        None,  // too few solves
        Dnf,
        Time,
    };
    Kind kind = Kind::None;
    int64_t sumMs = 0;      // of the counted solves
    int64_t sumCentis = 0;  // of the counted solves, each truncated to hundredths
    int32_t counted = 0;    // solves the sums are of
    int32_t first = -1;     // index of the window's first solve in the session; -1 for None

    bool IsTime() const { return kind == Kind::Time; }
    // Rounded half up; only for a time.
    int64_t Millis() const;
    int64_t Centis() const;
};

struct WcaSummary {
    int32_t solves = 0;
    int32_t dnfs = 0;
    WcaValue mean;                // of the solves that are not DNF; None when every solve is
    double deviationMs = -1.0;    // sample standard deviation of those; -1 below two of them
    std::array<WcaValue, WCA_WINDOW_COUNT> best;     // the best window of the session
    std::array<WcaValue, WCA_WINDOW_COUNT> current;  // the last window
};

// The statistics of one list of solves, kept current by small steps as the
// list grows at its end, loses its last solve or changes its last penalty;
// any other change takes a Rebuild.
class CWcaStatistics {
public:
    CWcaStatistics() = default;

    // From scratch: one sort of the values, then one pass per window size;
    // 100,000 solves take about ten milliseconds (bench_statistics).
    void Rebuild(const std::vector<Notch>& notches);
    // The list gained `notch` at its end.
    void Append(const Notch& notch);
    // The list lost its last solve; nothing happens on an empty list.
    void RemoveLast();

    int32_t Count() const { return m_summary.solves; }
    const WcaSummary& Summary() const { return m_summary; }
    // The window of `window`'s size that ends at solve `last` (None before
    // the window fills, or outside the list). The chart's trend lines read it.
    WcaValue At(int window, int32_t last) const;

private:
    // Per window size: entry k is the window that starts at solve k (so it
    // ends at solve k + size - 1), and bestSoFar[k] the entry of the best
    // window among entries 0..k. A few tens of bytes per solve and size.
    struct Track {
        std::vector<WindowSums> endings;
        std::vector<int32_t> bestSoFar;
    };

    void AddToTotals(int64_t value, int sign);
    // Appends a window to the track of `window` and keeps its best.
    void PushEnding(int window, const WindowSums& sums);
    WcaValue ValueOf(int window, int32_t entry) const;
    void Summarise();

    std::vector<int64_t> m_values;  // per solve: WcaSolveMs
    std::array<Track, WCA_WINDOW_COUNT> m_tracks;
    // Of the solves that are not DNF; integers, so that any order of steps
    // gives the same deviation as a Rebuild.
    int64_t m_sumMs = 0;
    int64_t m_sumCentis = 0;
    __extension__ unsigned __int128 m_sumSquares = 0;
    int32_t m_dnfs = 0;
    WcaSummary m_summary;
};

// A value as the screen and the page show it: "DNF", "--:--.--" for None,
// else the hundredths as "ss.hh" or "mm:ss.hh", as every time is shown.
std::string FormatWcaValue(const WcaValue& value);
