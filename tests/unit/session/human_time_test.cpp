// Durations and dates as the program shows them.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/human_time.h"
#include "session_test_support.h"

namespace {

TEST(HumanTime, DurationsAreTruncatedNotRounded) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {-1.0f, "--:--.--"}, {0.0f, "00.00"},     {7.456f, "07.45"},    {12.999f, "12.99"},
        {59.999f, "59.99"},  {60.0f, "01:00.00"}, {75.5f, "01:15.50"},  {1.009f, "01.00"},
        {4500.0f, "75:00.00"},  // no hours field: minutes widen
        {6000.25f, "100:00.25"},
    };
    for (const Case& c : cases) {
        CHumanTime formatter;
        EXPECT_EQ(formatter.Format(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(formatter.GetText(), c.text);
        EXPECT_EQ(CHumanTime(c.seconds).GetText(), c.text);
    }
}

TEST(HumanTime, ValuesNoSolveProducesDoNotCrash) {
    CHumanTime formatter;
    EXPECT_EQ(formatter.Format(std::numeric_limits<float>::quiet_NaN()), "--:--.--");
    EXPECT_EQ(formatter.Format(std::numeric_limits<float>::infinity()), "--:--.--");
    EXPECT_EQ(formatter.Format(3e38f), "--:--.--");
    // Negative values other than -1 take the seconds branch.
    EXPECT_EQ(formatter.Format(-5.0f), "-5.00");
}

TEST(HumanTime, DatesAreLocalTime) {
    struct Case {
        const char* zone;
        long long timestamp;
        const char* pattern;
        const char* text;
    } cases[] = {
        {"UTC", 0, "%d.%m.%Y %H:%M", "01.01.1970 00:00"},
        {"UTC", 1781000000, "%d.%m.%Y %H:%M", "09.06.2026 10:13"},
        {"UTC", 1781000000, "%Y.%m.%d-%H%M", "2026.06.09-1013"},
        {"XYZ-3", 0, "%d.%m.%Y %H:%M", "01.01.1970 03:00"},  // three hours east of UTC
        {"UTC", 4102444800LL, "%d.%m.%Y %H:%M", "01.01.2100 00:00"},  // past 2038: 64-bit in memory
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        CHumanTime formatter;
        EXPECT_EQ(formatter.FormatDate(static_cast<std::time_t>(c.timestamp), c.pattern), c.text);
        EXPECT_EQ(formatter.GetDateText(), c.text);
    }
}

TEST(HumanTime, DurationAndDateTextsAreKeptApart) {
    ScopedTimeZone zone("UTC");
    CHumanTime formatter;
    EXPECT_EQ(formatter.GetText(), "");
    EXPECT_EQ(formatter.GetDateText(), "");
    formatter.Format(7.5f);
    formatter.FormatDate(0, "%Y");
    EXPECT_EQ(formatter.GetText(), "07.50");
    EXPECT_EQ(formatter.GetDateText(), "1970");
}

}  // namespace
