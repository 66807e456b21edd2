// The histogram of a session's times: bin width, placement and what is left out.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "session/time_histogram.h"

namespace {

Notch Solve(float seconds, int flag = FLAG_NONE) {
    Notch notch;
    notch.time = seconds;
    notch.flag = flag;
    return notch;
}

TEST(TimeHistogramTest, PicksTheNarrowestRoundWidthThatFits) {
    struct Case {
        std::vector<float> times;
        int maxBins;
        int64_t binMs, firstMs;
        std::vector<int32_t> bins;
    };
    const Case cases[] = {
        // 11.95 .. 13.40 in at most 9 bars: 0.2 s bins from 11.8; in 8, half seconds.
        {{11.95f, 12.0f, 12.31f, 13.4f}, 9, 200, 11800, {1, 1, 1, 0, 0, 0, 0, 0, 1}},
        {{11.95f, 12.0f, 12.31f, 13.4f}, 8, 500, 11500, {1, 2, 0, 1}},
        // The same times in at most 3 bars: 1 s bins from 11.
        {{11.95f, 12.0f, 12.31f, 13.4f}, 3, 1000, 11000, {1, 2, 1}},
        // One time: one bar of the narrowest width.
        {{7.5f}, 10, 10, 7500, {1}},
        // Minutes apart: whole minutes.
        {{30.0f, 200.0f, 400.0f}, 8, 60000, 0, {1, 0, 0, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Notch> notches;
        for (float t : c.times) notches.push_back(Solve(t));
        const TimeHistogram h = MakeTimeHistogram(notches, c.maxBins);
        EXPECT_EQ(h.binMs, c.binMs) << c.times.size() << " times, " << c.maxBins;
        EXPECT_EQ(h.firstMs, c.firstMs) << c.maxBins;
        EXPECT_EQ(h.bins, c.bins) << c.maxBins;
    }
}

TEST(TimeHistogramTest, CountsPlusTwoAtItsPenalisedTimeAndLeavesDnfsOut) {
    const std::vector<Notch> notches = {Solve(10.5f), Solve(10.5f, FLAG_PLUS2), Solve(9.0f, FLAG_DNF),
                                        Solve(std::numeric_limits<float>::infinity()), Solve(-3.0f)};
    const TimeHistogram h = MakeTimeHistogram(notches, 5);
    EXPECT_EQ(h.dnfs, 3);
    EXPECT_EQ(h.binMs, 500);
    EXPECT_EQ(h.firstMs, 10500);
    EXPECT_EQ(h.bins, (std::vector<int32_t>{1, 0, 0, 0, 1}));
    EXPECT_EQ(h.most, 1);
}

TEST(TimeHistogramTest, NoTimeGivesNoBars) {
    EXPECT_TRUE(MakeTimeHistogram({}, 10).bins.empty());
    const TimeHistogram h = MakeTimeHistogram({Solve(5.0f, FLAG_DNF)}, 10);
    EXPECT_TRUE(h.bins.empty());
    EXPECT_EQ(h.binMs, 0);
    EXPECT_EQ(h.dnfs, 1);
}

TEST(TimeHistogramTest, TimesBeyondTheWidestBinsShareTheLastBar) {
    // A damaged file's time of 1e30 s: capped, in the last of the bars.
    const TimeHistogram h = MakeTimeHistogram({Solve(1.0f), Solve(1e30f)}, 4);
    ASSERT_EQ(h.bins.size(), 4u);
    EXPECT_EQ(h.bins.front(), 1);
    EXPECT_EQ(h.bins.back(), 1);
}

}  // namespace
