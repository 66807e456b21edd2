#include "app/human_time.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <locale>
#include <sstream>

std::string CHumanTime::Format(float seconds) {
    m_seconds = seconds;
    const long double value = seconds;
    // Besides the -1 marker, guard values that no solve produces but a bad
    // file could hold: converting them to int would be undefined.
    if (seconds == -1.0f || !std::isfinite(value) || std::fabs(value) / 60 >= INT_MAX) {
        m_text = "--:--.--";
        return m_text;
    }
    // Each conversion truncates toward zero; the digits shown are decided by
    // these truncations, not by rounding.
    const int minutes = static_cast<int>(value / 60);
    const int whole = static_cast<int>(value - minutes * 60.0L);
    const int hundredths = static_cast<int>((value - (minutes * 60.0L + whole)) * 100);
    char buffer[64];
    if (minutes <= 0)
        std::snprintf(buffer, sizeof buffer, "%02d.%.2d", whole, hundredths);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d.%.2d", minutes, whole, hundredths);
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
