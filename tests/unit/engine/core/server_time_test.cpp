#include "engine/core/server_time.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ServerTimeMap, ATimelyArrivalKeepsItsPrecisionAndALateOneIsBroughtBack) {
    struct Step {
        const char* what;
        uint32_t server;
        double arrival, stamp;
    };
    // The server's clock is ours here, as on one machine; the quickest
    // delivery seen is 0.3 ms into the event's millisecond.
    const Step steps[] = {
        {"the first event: nothing to go by but its arrival", 1000u, 1000.3, 1000.3},
        {"on time, later in its millisecond", 1500u, 1500.9, 1500.9},
        {"read 8 ms late: the end of its millisecond plus the quickest delivery", 2000u, 2008.0, 2001.3},
        {"read 500 ms late (a stalled thread)", 3000u, 3500.0, 3001.3},
        {"on time again", 4000u, 4000.6, 4000.6},
        {"a quicker delivery than any before: the arrival, and the bound tightens", 5000u, 5000.1, 5000.1},
        {"late again, against the tighter bound", 6000u, 6004.0, 6001.1},
        {"no server time (CurrentTime): the arrival", 0u, 7003.0, 7003.0},
    };
    ServerTimeMap map;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const double stamp = map.Stamp(step.server, step.arrival);
        EXPECT_NEAR(step.stamp, stamp, 1e-9);
        EXPECT_LE(stamp, step.arrival) << "never later than the arrival";
    }
}

TEST(ServerTimeMap, TheServersClockMayWrapAndStandApartFromOurs) {
    // A server clock 2^32 - 16 ms when ours reads 50,000 ms: the wrap comes
    // 16 ms later and changes nothing.
    ServerTimeMap map;
    const uint32_t start = 0xFFFFFFF0u;
    EXPECT_NEAR(50000.2, map.Stamp(start, 50000.2), 1e-6);
    EXPECT_NEAR(50032.5, map.Stamp(start + 32u, 50032.5), 1e-6);          // past the wrap, on time
    EXPECT_NEAR(50041.2, map.Stamp(start + 40u, 50060.0), 1e-6);          // past the wrap, late
}

TEST(ServerTimeMap, AServerClockSetForwardStartsTheRelationOver) {
    ServerTimeMap map;
    map.Stamp(1000u, 1000.2);
    map.Stamp(2000u, 2000.2);
    // The server's clock jumps 10 s ahead: against the old relation this
    // event would seem to arrive 10 s before it happened.
    EXPECT_NEAR(3000.4, map.Stamp(13000u, 3000.4), 1e-6);
    // From now on the new relation holds: a late read is brought back by it.
    EXPECT_NEAR(4001.4, map.Stamp(14000u, 4009.0), 1e-6);
}

}  // namespace
