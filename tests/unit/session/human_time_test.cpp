// Durations and dates as the program shows them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "session/human_time.h"
#include "support/session_test_support.h"

namespace {

TEST(HumanTime, DurationsAreTruncatedNotRounded) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        // Whole hundredths whose float lies just below them still show their digits.
        {3.8f, "03.80"},     {9.87f, "09.87"},    {4.6f, "04.60"},      {5.7f, "05.70"},
        {12.999f, "12.99"},  {1.009f, "01.00"},   {59.999f, "59.99"},   {60.0f, "01:00.00"},
        {75.5f, "01:15.50"}, {7.456f, "07.45"},   {0.0f, "00.00"},      {-1.0f, "--:--.--"},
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

// A whole hundredth as a profile or an import stores it: its text read
// into the nearest float.
float StoredHundredths(long hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
    return std::strtof(text, nullptr);
}

// The number of hundredths a duration text shows: "ss.hh" or "mm:ss.hh".
long ShownHundredths(const std::string& text) {
    long minutes = 0, seconds = 0, hundredths = 0;
    if (std::sscanf(text.c_str(), "%ld:%ld.%ld", &minutes, &seconds, &hundredths) != 3) {
        minutes = 0;
        if (std::sscanf(text.c_str(), "%ld.%ld", &seconds, &hundredths) != 2) return -1;
    }
    return (minutes * 60 + seconds) * 100 + hundredths;
}

TEST(HumanTime, EveryWholeHundredthUpToTenMinutesShowsItsOwnDigits) {
    CHumanTime formatter;
    for (long k = 0; k <= 60000; ++k) {
        const long seconds = k / 100;
        char expected[32];
        if (seconds < 60)
            std::snprintf(expected, sizeof expected, "%02ld.%02ld", seconds, k % 100);
        else
            std::snprintf(expected, sizeof expected, "%02ld:%02ld.%02ld", seconds / 60, seconds % 60, k % 100);
        ASSERT_EQ(formatter.Format(StoredHundredths(k)), expected) << k;
    }
}

// Times from the clock have more digits than a hundredth. They must show
// what the float's own value truncates to, except when the float is the very
// one a whole hundredth is stored as: then that hundredth, one more than
// the binary value gave. The floats on both sides of each whole hundredth's
// float are the close calls: they belong to the hundredth below or to the
// one itself, never moved up.
TEST(HumanTime, TimesWithMoreDigitsKeepTheirHundredths) {
    CHumanTime formatter;
    int raised = 0;
    auto check = [&](float value) {
        const long binary = static_cast<long>(std::floor(static_cast<long double>(value) * 100));
        const long shown = ShownHundredths(formatter.Format(value));
        if (shown == binary + 1 && StoredHundredths(shown) == value) {
            ++raised;
            return;
        }
        ASSERT_EQ(shown, binary) << formatter.GetText() << " for " << value;
    };
    for (long k = 1; k <= 60000; ++k) {
        const float stored = StoredHundredths(k);
        check(std::nextafter(stored, 0.0f));
        check(stored);
        check(std::nextafter(stored, 1000.0f));
    }
    // A spread of arbitrary floats up to ten minutes, by bit pattern.
    std::uint32_t last;
    const float limit = 600.0f;
    std::memcpy(&last, &limit, sizeof last);
    for (std::uint32_t bits = 0; bits <= last; bits += 997) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        check(value);
    }
    // About half of the whole hundredths are held just below their value.
    EXPECT_GT(raised, 20000);
    EXPECT_LT(raised, 40000);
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
