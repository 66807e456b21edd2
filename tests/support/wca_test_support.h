// Comparing WCA statistics field by field, for the tests that check one way
// of reaching them against another.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "session/wca_statistics.h"

inline const char* WcaKindName(WcaValue::Kind kind) {
    switch (kind) {
        case WcaValue::Kind::None: return "None";
        case WcaValue::Kind::Dnf: return "DNF";
        case WcaValue::Kind::Time: return "Time";
    }
    return "?";
}

inline void ExpectSameWcaValue(const WcaValue& got, const WcaValue& want, const std::string& where) {
    EXPECT_EQ(WcaKindName(got.kind), std::string(WcaKindName(want.kind))) << where;
    EXPECT_EQ(got.sumMs, want.sumMs) << where;
    EXPECT_EQ(got.sumCentis, want.sumCentis) << where;
    EXPECT_EQ(got.counted, want.counted) << where;
    EXPECT_EQ(got.first, want.first) << where;
}

// The deviation is compared exactly: it comes from integer sums.
inline void ExpectSameWcaSummary(const WcaSummary& got, const WcaSummary& want, const std::string& where) {
    EXPECT_EQ(got.solves, want.solves) << where;
    EXPECT_EQ(got.dnfs, want.dnfs) << where;
    ExpectSameWcaValue(got.mean, want.mean, where + ", mean");
    EXPECT_EQ(got.deviationMs, want.deviationMs) << where;
    for (int window = 0; window < WCA_WINDOW_COUNT; ++window) {
        ExpectSameWcaValue(got.best[window], want.best[window], where + ", best " + WcaWindowKey(window));
        ExpectSameWcaValue(got.current[window], want.current[window], where + ", current " + WcaWindowKey(window));
    }
}
