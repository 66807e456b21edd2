// CHumanTime: the text of a solve duration or of a calendar date, as every
// screen element and the HTML export show them.
#pragma once

#include <ctime>
#include <string>

struct Notch;

class CHumanTime {
public:
    CHumanTime() = default;
    explicit CHumanTime(float seconds) { Format(seconds); }
    virtual ~CHumanTime() = default;

    // "--:--.--" for -1 (no value); "ss.hh" below a minute, "mm:ss.hh" from
    // a minute on (minutes widen past 60, there is no hours field). Every
    // field is truncated, never rounded: 12.999 reads 12.99. The digits cut
    // are those of the shortest decimal that reads back as the same float,
    // so 3.8 reads 03.80 although the float holds 3.7999999523.
    std::string Format(float seconds);

    // A calendar time in local time through strftime directives, for
    // example "%d.%m.%Y %H:%M" giving 06.12.2026 13:45.
    std::string FormatDate(std::time_t timestamp, const char* pattern);

    std::string GetText() const { return m_text; }          // last duration text
    std::string GetDateText() const { return m_dateText; }  // last date text

private:
    float m_seconds = 0.0f;
    std::time_t m_timestamp = 0;  // 64-bit in memory, whatever the files hold
    std::string m_text;
    std::string m_dateText;
};

// A solve's time as the screen names it to the user (the big timer, the
// solve menu, its question): the +2 included, "DNF" for a DNF.
std::string SolveTimeText(const Notch& notch);
