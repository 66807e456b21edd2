/*
 * Writes a session as one HTML page through a single owned output stream. Open is called first,
 * then WriteHead, then per puzzle WritePuzzleHead, one WriteRow per notch and WritePuzzleFoot, and
 * finally Close, which adds the page foot. Every writer goes through Write, which drops text while
 * no file is open. Durations and dates are formatted by a fresh CHumanTime each time, and free
 * text is escaped with Escape.
 */
#include "session/export_html.h"

#include "session/human_time.h"
#include "session/wca_statistics.h"

namespace {

// Day.month.year, then hours:minutes in local time.
const char* const kDatePattern = "%d.%m.%Y %H:%M";

std::string FormatDuration(float seconds) { return CHumanTime().Format(seconds); }

std::string FormatDate(int64_t date) {
    return CHumanTime().FormatDate(static_cast<std::time_t>(date), kDatePattern);
}

// An unflagged solve gets a non-breaking space so its table cell is not empty; an unknown flag
// gives an empty cell.
const char* FlagText(int flag) {
    switch (flag) {
        case FLAG_NONE: return "&nbsp;";
        case FLAG_PLUS2: return "+2";
        case FLAG_DNF: return "DNF";
        default: return "";
    }
}

}  // namespace

CExportHtml::CExportHtml() : m_stream(std::make_unique<std::ofstream>()) {}

CExportHtml::~CExportHtml() { Close(); }

// An open stream is refused rather than reopened, so Close must come before the next Open; binary
// mode writes the "\n" line ends unchanged.
bool CExportHtml::Open(const std::string& path) {
    if (m_stream->is_open()) return false;
    m_stream->open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    return m_stream->is_open();
}

// Text written while no file is open is silently dropped, which is what lets every writer skip its
// own check.
void CExportHtml::Write(const std::string& text) {
    if (m_stream->is_open()) m_stream->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void CExportHtml::WriteHead(int64_t sessionStart) {
    const std::string start = FormatDate(sessionStart);
    Write("<html><head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>Session " +
          start + "</title>\n</head>\n<body>\n\t<h2>Session started at " + start + "</h2>\n");
}

void CExportHtml::WritePuzzleHead(const char* name, const SessionStats& stats) {
    WriteHeadWithLines(name, {
                                 {"Best time", FormatDuration(stats.best)},
                                 {"Worst time", FormatDuration(stats.worst)},
                                 {"Average overall", FormatDuration(stats.average)},
                                 {"Average 5", FormatDuration(stats.averages[0])},
                                 {"Average 10", FormatDuration(stats.averages[1])},
                                 {"Average 15", FormatDuration(stats.averages[2])},
                                 {"Average 30", FormatDuration(stats.averages[3])},
                             });
}

// A negative deviationMs is mapped to -1 so that Format prints its "--:--.--" placeholder.
void CExportHtml::WritePuzzleHead(const char* name, const WcaSummary& summary) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"Solves", std::to_string(summary.solves)},
        {"DNF", std::to_string(summary.dnfs)},
        {"Mean", FormatWcaValue(summary.mean)},
        {"Deviation", summary.deviationMs < 0.0 ? FormatDuration(-1.0f)
                                                : FormatDuration(static_cast<float>(summary.deviationMs / 1000.0))},
    };
    // A window longer than the session has neither a best nor a current value.
    for (int window = WCA_SINGLE; window < WCA_WINDOW_COUNT; ++window) {
        // The single is always listed, even when it has no value; longer windows are listed only
        // when they have a best.
        if (window == WCA_SINGLE || summary.best[window].kind != WcaValue::Kind::None)
            lines.push_back({std::string("Best ") + WcaWindowKey(window), FormatWcaValue(summary.best[window])});
    }
    // Current values start at mo3, so the single never gets a "Current" line.
    for (int window = WCA_MO3; window < WCA_WINDOW_COUNT; ++window) {
        if (summary.current[window].kind != WcaValue::Kind::None)
            lines.push_back({std::string("Current ") + WcaWindowKey(window), FormatWcaValue(summary.current[window])});
    }
    WriteHeadWithLines(name, lines);
}

void CExportHtml::WriteHeadWithLines(const char* name,
                                     const std::vector<std::pair<std::string, std::string>>& lines) {
    // A null name gives an empty title; the statistics cell spans all six columns of the solves'
    // table.
    std::string text = "<hr align=center>\n<h3 align=center>" + std::string(name ? name : "") + "</h3>\n" +
                       "<p align=center>" + "\t<table border=1 cellspacing=0 cellpadding=3 width=95%>\n" +
                       "\t\t<tr><td colspan=6>";
    for (const auto& [label, value] : lines) text += label + ":<b> " + value + "</b><br>\n";
    text += "</td></tr>\n";
    text += "\t\t<tr><td><b>\xE2\x84\x96</b></td><td><b>DATE</b></td><td><b>TIME</b></td><td><b>FLAG</b></td>"
            "<td><b>SCRAMBLE</b></td><td><b>COMMENTS</b></td></tr>\n";
    Write(text);
}

void CExportHtml::WriteRow(int number, const Notch& notch) {
    // An empty comment becomes a non-breaking space so the cell keeps its border.
    const std::string comment = notch.comments.empty() ? "&nbsp;" : Escape(notch.comments.str());
    // The time is the raw notch time, so a +2 shows only in the FLAG column; the scramble is
    // escaped like the comment.
    Write("\t\t<tr><td>" + std::to_string(number) + "</td><td>" + FormatDate(notch.date) + "</td><td>" +
          FormatDuration(notch.time) + "</td><td>" + FlagText(notch.flag) + "</td><td>" + Escape(notch.scramble.str()) +
          "</td><td>" + comment + "</td></tr>\n");
}

void CExportHtml::WritePuzzleFoot() { Write("\t</table></p>\n\n"); }

// Returns false when nothing is open, which makes a second call, and the destructor's call after
// an explicit Close, do nothing.
bool CExportHtml::Close() {
    if (!m_stream->is_open()) return false;
    Write("</body>\n</html>\n");
    m_stream->flush();
    m_stream->close();
    // The fail bit is read after close, so an error during the final flush or close still counts
    // as an incomplete page.
    const bool complete = !m_stream->fail();
    // Clearing the state keeps an earlier failure from marking a later, unrelated file as failed.
    m_stream->clear();  // the next Open starts afresh
    return complete;
}

// Each of the four characters becomes its reference, for example a<b"c becomes a&lt;b&quot;c;
// apostrophes and all other bytes, including UTF-8 sequences, pass through unchanged.
std::string CExportHtml::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}
