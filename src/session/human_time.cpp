#include "session/human_time.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <locale>
#include <sstream>

#include "session/session_records.h"

namespace {

// A duration as the decimal it stands for: the whole seconds and the first
// two digits after the point, both truncated toward zero and carrying the
// value's sign.
struct DecimalDuration {
    long long whole = 0;
    int hundredths = 0;
};

// Cut the shortest decimal that reads back as the same float, not the
// float's binary value: 3.8 is held as 3.7999999523, and cutting that would
// show 03.79 for a time the user recorded as 3.80. Truncation stays the rule
// (12.999 shows 12.99); only the float's representation error is left out.
DecimalDuration ToDecimal(float seconds) {
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed);
    DecimalDuration decimal;
    if (result.ec != std::errc()) return decimal;  // the caller keeps values far inside the buffer

    const char* at = digits;
    const bool negative = *at == '-';
    if (negative) ++at;
    for (; at < result.ptr && *at != '.'; ++at) decimal.whole = decimal.whole * 10 + (*at - '0');
    if (at < result.ptr) ++at;  // the point
    for (int place = 0; place < 2; ++place) {
        decimal.hundredths *= 10;
        if (at < result.ptr) decimal.hundredths += *at++ - '0';
    }
    if (negative) {
        decimal.whole = -decimal.whole;
        decimal.hundredths = -decimal.hundredths;
    }
    return decimal;
}

}  // namespace

std::string CHumanTime::Format(float seconds) {
    m_seconds = seconds;
    // Besides the -1 marker, guard values that no solve produces but a bad
    // file could hold: they have no minutes field that fits an int.
    if (seconds == -1.0f || !std::isfinite(seconds) || std::fabs(seconds) / 60 >= INT_MAX) {
        m_text = "--:--.--";
        return m_text;
    }
    // Integer division truncates toward zero, like every field here; a
    // negative value (never a solve) therefore stays in the seconds branch.
    const DecimalDuration decimal = ToDecimal(seconds);
    const long long minutes = decimal.whole / 60;
    const long long whole = decimal.whole - minutes * 60;
    char buffer[64];
    if (minutes <= 0)
        std::snprintf(buffer, sizeof buffer, "%02lld.%.2d", whole, decimal.hundredths);
    else
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%.2d", minutes, whole, decimal.hundredths);
    m_text = buffer;
    return m_text;
}

std::string CHumanTime::FormatDate(std::time_t timestamp, const char* pattern) {
    m_timestamp = timestamp;
    std::tm local{};
    if (!localtime_r(&timestamp, &local)) {
        m_dateText.clear();
        return m_dateText;
    }
    std::mktime(&local);  // normalises the fields once more, as the display always did
    std::ostringstream out;
    out.imbue(std::locale());
    const std::string format = pattern ? pattern : "";
    const auto& facet = std::use_facet<std::time_put<char>>(out.getloc());
    facet.put(std::ostreambuf_iterator<char>(out), out, ' ', &local, format.data(),
              format.data() + format.size());
    m_dateText = out.str();
    return m_dateText;
}

std::string SolveTimeText(const Notch& notch) {
    if (notch.flag == FLAG_DNF) return "DNF";
    return CHumanTime().Format(PenalisedTime(notch));
}
