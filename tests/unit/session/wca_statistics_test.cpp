// The WCA statistics: the rules on worked cases, a long generated history
// against a plain model of the rules written here, and the small steps
// against a count from scratch.
#include "session/wca_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/wca_test_support.h"

namespace {

// Checks CWcaStatistics, which Rebuild fills from a list of notches and which Append and
// RemoveLast then grow or shrink at the end. Hand-worked cases pin down each window's kind, JSON
// milliseconds, screen text and first solve, plus the session mean, DNF count and deviation. A
// seeded 1200-solve history is then compared at every window and every end with ModelWindow, a
// sort-based restatement of the rules. The last test applies Append and RemoveLast at random and
// compares each step's Summary and At values with a fresh Rebuild of the same list. N, P and D
// abbreviate the three flags so the tables stay short.
const int N = FLAG_NONE, P = FLAG_PLUS2, D = FLAG_DNF;
using Kind = WcaValue::Kind;

// A time in seconds with its flag; Notches copies only these two fields into each Notch, so every
// other field keeps the value a default-constructed Notch gives it.
struct Solve {
    float seconds;
    int flag;
};

std::vector<Notch> Notches(const std::vector<Solve>& solves) {
    std::vector<Notch> notches;
    for (const Solve& solve : solves) {
        Notch notch;
        notch.time = solve.seconds;
        notch.flag = solve.flag;
        notches.push_back(notch);
    }
    return notches;
}

// Repeats one solve, e.g. Times(5, {20, N}) is five plain 20 s solves; Join concatenates such runs
// in order to build the long ao100 histories.
std::vector<Solve> Times(int count, Solve solve) { return std::vector<Solve>(static_cast<size_t>(count), solve); }

std::vector<Solve> Join(std::initializer_list<std::vector<Solve>> parts) {
    std::vector<Solve> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Rebuild is the count from scratch; each call builds a new instance, so no state carries over
// between cases.
CWcaStatistics StatisticsOf(const std::vector<Notch>& notches) {
    CWcaStatistics statistics;
    statistics.Rebuild(notches);
    return statistics;
}

// One hand-worked expectation. millis and shown can differ: five 10.019 s solves give a 10019 ms
// ao5, but each single truncated to 1001 hundredths shows 10.01. first is -1 when no window exists
// yet.
struct RuleCase {
    const char* name;
    std::vector<Solve> solves;
    int window;
    bool best;          // the best window, else the current one
    Kind kind;
    int64_t millis;     // the JSON's: the mean of the milliseconds, half up
    const char* shown;  // the screen's: singles truncated to hundredths, their mean half up
    int32_t first;      // the window's first solve
};

// Worked by hand from the rules.
std::vector<RuleCase> RuleCases() {
    // Example for the +2 case: 10, 12+2=14, 12.5, 13 and 11 drop 10 and 14, so (12.5+13+11)/3 =
    // 12.1667 gives 12167 ms. For the shown half-up case the ao12 keeps nine 10 s and 10.05 s:
    // 10005 ms, and 9000+1005 hundredths over 10 is 1000.5, shown as 10.01. The 3.8f case expects
    // 03.80 although 3.8f lies just below 3.8.
    return {
        {"ao5 drops the best and the worst", {{10, N}, {11, N}, {12, N}, {13, N}, {14, N}}, WCA_AO5, false,
         Kind::Time, 12000, "12.00", 0},
        {"one DNF in an ao5 is its dropped worst", {{10, N}, {11, N}, {12, D}, {13, N}, {14, N}}, WCA_AO5, false,
         Kind::Time, 12667, "12.67", 0},
        {"two DNFs make an ao5 DNF", {{10, N}, {11, D}, {12, N}, {13, D}, {14, N}}, WCA_AO5, false, Kind::Dnf, 0,
         "DNF", 0},
        {"fewer solves than the window", {{10, N}, {11, N}, {12, N}, {13, N}}, WCA_AO5, false, Kind::None, 0,
         "--:--.--", -1},
        {"only the last five make the current ao5", {{50, D}, {50, D}, {10, N}, {11, N}, {12, N}, {13, N}, {14, N}},
         WCA_AO5, false, Kind::Time, 12000, "12.00", 2},
        {"a +2 on the worst solve is dropped with it", {{10, N}, {11, N}, {12, N}, {13, N}, {14, P}}, WCA_AO5, false,
         Kind::Time, 12000, "12.00", 0},
        {"a +2 on a kept solve counts", {{10, N}, {11, P}, {12, N}, {14, N}, {15, N}}, WCA_AO5, false, Kind::Time,
         13000, "13.00", 0},
        {"a +2 can make a solve the dropped worst", {{10, N}, {12, P}, {12.5f, N}, {13, N}, {11, N}}, WCA_AO5, false,
         Kind::Time, 12167, "12.17", 0},
        {"mo3 means all three", {{10, N}, {11, N}, {12.5f, N}}, WCA_MO3, false, Kind::Time, 11167, "11.17", 0},
        {"a DNF makes a mo3 DNF", {{10, N}, {11, D}, {12, N}}, WCA_MO3, false, Kind::Dnf, 0, "DNF", 0},
        // 5 of 5 s dropped as the best, the DNFs as the worst: 89 x 20 s and 30 s kept.
        {"ao100 with as many DNFs as it drops",
         Join({Times(5, {5, N}), Times(45, {20, N}), Times(5, {9, D}), Times(44, {20, N}), {{30, N}}}), WCA_AO100,
         false, Kind::Time, 20111, "20.11", 0},
        {"ao100 with fewer DNFs also drops its worst times",
         Join({Times(5, {5, N}), Times(89, {20, N}), {{40, N}}, Times(4, {9, D}), {{30, N}}}), WCA_AO100, false,
         Kind::Time, 20111, "20.11", 0},
        {"ao100 with one DNF more than it drops",
         Join({Times(5, {5, N}), Times(89, {20, N}), Times(6, {9, D})}), WCA_AO100, false, Kind::Dnf, 0, "DNF", 0},
        // 10.019 is 10.01 on screen: the truncated singles decide, not the
        // exact mean (10.019 would show 10.02 rounded).
        {"singles are truncated before the mean", Times(5, {10.019f, N}), WCA_AO5, false, Kind::Time, 10019, "10.01",
         0},
        {"the shown mean is rounded half up",
         Join({{{9, N}}, Times(9, {10, N}), {{10.05f, N}, {11, N}}}), WCA_AO12, false, Kind::Time, 10005, "10.01", 0},
        {"the JSON mean is rounded half up to the millisecond",
         Join({{{9, N}}, Times(9, {10, N}), {{10.005f, N}, {11, N}}}), WCA_AO12, false, Kind::Time, 10001, "10.00",
         0},
        {"a single shows its truncated hundredths", {{12.349f, N}}, WCA_SINGLE, false, Kind::Time, 12349, "12.34", 0},
        {"a time held just below its hundredths", {{3.8f, N}}, WCA_SINGLE, false, Kind::Time, 3800, "03.80", 0},
        {"from a minute on the minutes show", {{62.05f, N}}, WCA_SINGLE, false, Kind::Time, 62050, "01:02.05", 0},
        {"a DNF single", {{5, D}}, WCA_SINGLE, false, Kind::Dnf, 0, "DNF", 0},
        {"the best single is the first of equal times", {{12, N}, {10, N}, {11, N}, {10, N}}, WCA_SINGLE, true,
         Kind::Time, 10000, "10.00", 1},
        {"a DNF is never the best single", {{5, D}, {12, N}}, WCA_SINGLE, true, Kind::Time, 12000, "12.00", 1},
        {"the best ao5 is the first of equal windows", {{20, N}, {10, N}, {11, N}, {12, N}, {13, N}, {14, N}, {30, N}},
         WCA_AO5, true, Kind::Time, 12000, "12.00", 0},
        {"the best mo3 passes over a DNF window", {{9, D}, {10, N}, {11, N}, {12, N}}, WCA_MO3, true, Kind::Time,
         11000, "11.00", 1},
        {"when every window is DNF the best is DNF", {{9, D}, {10, N}, {11, N}, {9, D}}, WCA_MO3, true, Kind::Dnf, 0,
         "DNF", 0},
        {"no best before the window fills", {{10, N}, {11, N}}, WCA_MO3, true, Kind::None, 0, "--:--.--", -1},
    };
}

// Picks summary.best or summary.current by the case's flag, indexed by window; kinds are compared
// through WcaKindName so a failure prints names, not numbers.
TEST(WcaStatistics, FollowTheRules) {
    for (const RuleCase& c : RuleCases()) {
        const CWcaStatistics statistics = StatisticsOf(Notches(c.solves));
        const WcaSummary& summary = statistics.Summary();
        const WcaValue& value = (c.best ? summary.best : summary.current)[static_cast<size_t>(c.window)];
        EXPECT_STREQ(WcaKindName(value.kind), WcaKindName(c.kind)) << c.name;
        EXPECT_EQ(value.Millis(), c.millis) << c.name;
        EXPECT_EQ(FormatWcaValue(value), c.shown) << c.name;
        EXPECT_EQ(value.first, c.first) << c.name;
    }
}

// summary.solves counts every solve, DNFs included, while mean and deviation use only timed ones.
// First case: 10, 12 and 14+2=16 s give 38/3 = 12.667 s; squared gaps 7.11+0.44+11.11 over n-1=2
// is 28/3. deviationMs is -1 below two timed solves.
TEST(WcaStatistics, CountsMeanAndDeviation) {
    struct Case {
        const char* name;
        std::vector<Solve> solves;
        int32_t dnfs;
        Kind mean;
        int64_t meanMillis;
        const char* meanShown;
        double deviationMs;  // -1 below two timed solves
    } cases[] = {
        // 10, 12 and 16 s: sample variance 28/3 s^2.
        {"a DNF is left out and a +2 counts", {{10, N}, {12, D}, {12, N}, {14, P}}, 1, Kind::Time, 12667, "12.67",
         std::sqrt(28.0 / 3.0) * 1000.0},
        {"every solve DNF", {{10, D}, {11, D}}, 2, Kind::None, 0, "--:--.--", -1.0},
        {"one timed solve has no deviation", {{10, N}, {11, D}}, 1, Kind::Time, 10000, "10.00", -1.0},
        {"no solve", {}, 0, Kind::None, 0, "--:--.--", -1.0},
    };
    for (const Case& c : cases) {
        const WcaSummary summary = StatisticsOf(Notches(c.solves)).Summary();
        EXPECT_EQ(summary.solves, static_cast<int32_t>(c.solves.size())) << c.name;
        EXPECT_EQ(summary.dnfs, c.dnfs) << c.name;
        EXPECT_STREQ(WcaKindName(summary.mean.kind), WcaKindName(c.mean)) << c.name;
        EXPECT_EQ(summary.mean.Millis(), c.meanMillis) << c.name;
        EXPECT_EQ(FormatWcaValue(summary.mean), c.meanShown) << c.name;
        EXPECT_NEAR(summary.deviationMs, c.deviationMs, 1e-6) << c.name;
    }
}

TEST(WcaStatistics, AveragesTrimATwentiethAtEachEnd) {
    // Averages of five or more drop ceil(size/20) at each end: 5 and 12 drop 1, 50 drops 3 (2.5
    // up), 100 drops 5, 1000 drops 50; single and mo3 drop none.
    const int trimmed[WCA_WINDOW_COUNT] = {0, 0, 1, 1, 3, 5, 50};
    const char* keys[WCA_WINDOW_COUNT] = {"single", "mo3", "ao5", "ao12", "ao50", "ao100", "ao1000"};
    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        EXPECT_EQ(WcaTrimmed(window), trimmed[window]) << window;
        EXPECT_STREQ(WcaWindowKey(window), keys[window]);
    }
    // Window indexes outside 0..WCA_WINDOW_COUNT-1 give an empty key rather than an error.
    EXPECT_STREQ(WcaWindowKey(WCA_WINDOW_COUNT), "");
    EXPECT_STREQ(WcaWindowKey(-1), "");
}

// No file gives these, but a solve in memory could hold them: they get a
// value the sums can carry instead of an overflow.
TEST(WcaStatistics, ImpossibleTimesGetASafeValue) {
    Notch huge;
    huge.time = std::numeric_limits<float>::max();
    Notch notANumber;
    notANumber.time = std::numeric_limits<float>::quiet_NaN();
    Notch negative;
    negative.time = -3.0f;
    // Huge times are capped at 1e12 ms, NaN becomes -1 and a negative time 0.
    EXPECT_EQ(WcaSolveMs(huge), 1000000000000LL);
    EXPECT_EQ(WcaSolveMs(notANumber), -1);
    EXPECT_EQ(WcaSolveMs(negative), 0);

    std::vector<Notch> notches = Notches(Times(5, {10, N}));
    notches[1] = huge;
    notches[3] = huge;
    const WcaSummary summary = StatisticsOf(notches).Summary();
    // The ao5 is 10, cap, 10, cap, 10: it drops one 10 s and one cap, keeps 10000+10000+1e12 =
    // 1000000020000 ms, and a third of that is 333333340000.
    EXPECT_EQ(summary.current[WCA_AO5].Millis(), 333333340000LL) << "(10 s + 10 s + the longest) / 3";
    EXPECT_GT(summary.deviationMs, 0.0);
}

// ---- A plain model of the rules: every window on its own, sorted.

int64_t ModelMs(const Notch& notch) {
    // -1 marks a DNF; a +2 adds 2000 ms after the time is rounded to whole milliseconds.
    if (notch.flag == FLAG_DNF) return -1;
    return std::llround(static_cast<double>(notch.time) * 1000.0) + (notch.flag == FLAG_PLUS2 ? 2000 : 0);
}

// (size+19)/20 is size/20 rounded up, e.g. 12 gives 31/20 = 1 and 50 gives 69/20 = 3.
int ModelTrim(int size) { return size < 5 ? 0 : (size + 19) / 20; }

// Returns a default value (kind None) when the window would start before solve 0; otherwise it
// records first, the index of the window's oldest solve.
WcaValue ModelWindow(const std::vector<int64_t>& ms, int last, int size) {
    WcaValue value;
    const int first = last - size + 1;
    if (first < 0) return value;
    value.first = first;
    std::vector<int64_t> times;
    for (int at = first; at <= last; ++at)
        if (ms[static_cast<size_t>(at)] >= 0) times.push_back(ms[static_cast<size_t>(at)]);
    const int trim = ModelTrim(size);
    const int dnfs = size - static_cast<int>(times.size());
    // More DNFs than the worst-end trim can absorb make the whole window DNF; trim 0 means any DNF
    // does so, as in mo3.
    if (dnfs > trim) {
        value.kind = Kind::Dnf;
        return value;
    }
    std::sort(times.begin(), times.end());
    // The DNFs take the place of the worst times dropped.
    value.kind = Kind::Time;
    // Keeps sorted times from index trim up to size-trim-(trim-dnfs): the DNFs already fill dnfs
    // worst slots. An ao5 with one DNF has 4 times and keeps indexes 1..3. sumCentis adds each
    // single truncated to hundredths, which the screen text uses.
    for (size_t at = static_cast<size_t>(trim); at < times.size() - static_cast<size_t>(trim - dnfs); ++at) {
        value.sumMs += times[at];
        value.sumCentis += times[at] / 10;
        ++value.counted;
    }
    return value;
}

// A seeded history: times on a 0.1 s grid half the time, so that equal
// values and equal windows occur; more DNFs in its first 200 solves, so that
// every average has DNF windows and timed ones.
std::vector<Notch> GeneratedHistory(uint32_t seed, int count) {
    // Dates step by 60 s from a fixed base; times fall in 7..25 s.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> ms(7000, 25000);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<Notch> notches;
    for (int at = 0; at < count; ++at) {
        Notch notch;
        notch.date = 1700000000 + 60 * at;
        int value = ms(random);
        // Half the solves are rounded down to a 0.1 s grid so that equal singles and equal windows
        // occur.
        if (percent(random) < 50) value = value / 100 * 100;
        notch.time = static_cast<float>(value / 1000.0);
        const int roll = percent(random);
        const int dnfPercent = at < 200 ? 15 : 4;
        // A roll below dnfPercent gives a DNF, the next six percent a +2, the rest none; the first
        // 200 solves use 15 percent DNFs, the rest 4.
        notch.flag = roll < dnfPercent ? FLAG_DNF : roll < dnfPercent + 6 ? FLAG_PLUS2 : FLAG_NONE;
        notches.push_back(notch);
    }
    return notches;
}

// Each window is checked at every end index. The expected best keeps the first strictly smaller
// sumMs; comparing sums is enough because every timed window of one size counts size-2*trim
// solves.
TEST(WcaStatistics, AGeneratedHistoryAgreesWithThePlainModel) {
    const std::vector<Notch> notches = GeneratedHistory(2024, 1200);
    const CWcaStatistics statistics = StatisticsOf(notches);
    std::vector<int64_t> ms;
    for (const Notch& notch : notches) ms.push_back(ModelMs(notch));
    const int last = static_cast<int>(ms.size()) - 1;

    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        const int size = kWcaWindowSizes[static_cast<size_t>(window)];
        WcaValue best;
        int dnfWindows = 0, timedWindows = 0;
        for (int end = 0; end <= last; ++end) {
            const WcaValue model = ModelWindow(ms, end, size);
            ExpectSameWcaValue(statistics.At(window, end), model,
                               std::string(WcaWindowKey(window)) + " ending at " + std::to_string(end));
            if (model.kind == Kind::None) continue;
            (model.kind == Kind::Dnf ? dnfWindows : timedWindows) += 1;
            const bool better = best.kind == Kind::None ||
                                (model.kind == Kind::Time && (best.kind == Kind::Dnf || model.sumMs < best.sumMs));
            if (better) best = model;
        }
        // Stops after per-window mismatches so the summary checks do not repeat the same fault.
        if (HasFailure()) return;
        EXPECT_GT(timedWindows, 0) << WcaWindowKey(window);
        if (window != WCA_SINGLE) {
            EXPECT_GT(dnfWindows, 0) << WcaWindowKey(window) << ": the history must test DNFs";
        }
        ExpectSameWcaValue(statistics.Summary().best[static_cast<size_t>(window)], best,
                           std::string("best ") + WcaWindowKey(window));
        ExpectSameWcaValue(statistics.Summary().current[static_cast<size_t>(window)], ModelWindow(ms, last, size),
                           std::string("current ") + WcaWindowKey(window));
    }
    // An end beyond the last solve, or a window index past the last, gives kind None.
    EXPECT_EQ(statistics.At(WCA_AO5, last + 1).kind, Kind::None);
    EXPECT_EQ(statistics.At(WCA_WINDOW_COUNT, last).kind, Kind::None);

    // Mean and deviation in long double, two passes.
    long double sum = 0;
    int64_t centis = 0;
    int timed = 0;
    for (int64_t value : ms) {
        if (value < 0) continue;
        sum += value;
        centis += value / 10;
        ++timed;
    }
    const long double mean = sum / timed;
    long double squares = 0;
    for (int64_t value : ms)
        if (value >= 0) squares += (value - mean) * (value - mean);
    const WcaSummary& summary = statistics.Summary();
    EXPECT_EQ(summary.solves, 1200);
    EXPECT_EQ(summary.dnfs, 1200 - timed);
    EXPECT_EQ(summary.mean.sumMs, static_cast<int64_t>(sum));
    EXPECT_EQ(summary.mean.sumCentis, centis);
    EXPECT_EQ(summary.mean.counted, timed);
    EXPECT_NEAR(summary.deviationMs, std::sqrt(static_cast<double>(squares / (timed - 1))), 1e-6);
}

// Solves added, removed and re-penalised at the end, in a random order,
// around the sizes where windows fill: after every step the statistics are
// those of a count from scratch of the same list.
TEST(WcaStatistics, SmallStepsGiveWhatARebuildGives) {
    // Each step appends the next source solve, removes the last, or re-flags the last via
    // RemoveLast then Append. Phases start empty and at 990 solves, so small windows and the
    // ao1000 window fill and empty during the steps.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> roll(0, 99);
    const std::vector<Notch> source = GeneratedHistory(7, 4000);
    size_t next = 0;
    struct Phase {
        size_t start;  // solves in the list to begin with
        int steps;
        int appendPercent, removePercent;  // the rest change the last penalty
    } phases[] = {{0, 400, 40, 40}, {990, 1200, 40, 40}};
    for (const Phase& phase : phases) {
        std::vector<Notch> list(source.begin(), source.begin() + static_cast<long>(phase.start));
        next = phase.start;
        CWcaStatistics stepped;
        stepped.Rebuild(list);
        for (int step = 0; step < phase.steps && !HasFailure(); ++step) {
            const int what = roll(random);
            std::string did;
            if (what < phase.appendPercent) {
                // The source index wraps modulo its size, so a long phase reuses earlier solves.
                list.push_back(source[next++ % source.size()]);
                stepped.Append(list.back());
                did = "append";
            } else if (what < phase.appendPercent + phase.removePercent) {
                if (!list.empty()) list.pop_back();
                // RemoveLast runs even when the list is already empty; the rebuild of the empty
                // list is then the expected result.
                stepped.RemoveLast();
                did = "remove";
            } else if (!list.empty()) {
                stepped.RemoveLast();
                // The new flag is a value from 0 to 2 taken from the same seeded generator, so
                // every run repeats the same steps.
                list.back().flag = roll(random) % 3;
                stepped.Append(list.back());
                did = "penalty";
            }
            const CWcaStatistics rebuilt = StatisticsOf(list);
            const std::string where = did + " at step " + std::to_string(step) + ", " + std::to_string(list.size()) +
                                      " solves";
            ExpectSameWcaSummary(stepped.Summary(), rebuilt.Summary(), where);
            const int32_t last = static_cast<int32_t>(list.size()) - 1;
            // A second index from 0 to size-1 checks an earlier window as well; with an empty list
            // last is -1 and somewhere 0, and both At results must still match the rebuild.
            const int32_t somewhere = list.empty() ? 0 : static_cast<int32_t>(roll(random) * list.size() / 100);
            for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
                ExpectSameWcaValue(stepped.At(window, last), rebuilt.At(window, last), where);
                ExpectSameWcaValue(stepped.At(window, somewhere), rebuilt.At(window, somewhere), where);
            }
        }
    }
}

}  // namespace
