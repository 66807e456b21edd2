// CExportHtml: writes a session as one HTML page, piece by piece: the page
// head, then per puzzle a head with its statistics, one row per notch and a
// foot, then the page foot. CProfile::ExportHtml drives it.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/session_records.h"

struct WcaSummary;

// Which statistics a puzzle's head lists.
enum class ExportStatistics {
    Classic,  // best, worst, the average and the trimmed averages of 5 to 30
    Wca,      // counts, mean, deviation, and the best and current of every window
};

class CExportHtml {
public:
    CExportHtml();
    virtual ~CExportHtml();  // Close()
    CExportHtml(const CExportHtml&) = delete;
    CExportHtml& operator=(const CExportHtml&) = delete;

    // Opens `path` for writing, truncating it. False when already open or
    // when the file cannot be created.
    bool Open(const std::string& path);

    // Every writer does nothing while the file is not open.
    void WriteHead(int64_t sessionStart);
    void WritePuzzleHead(const char* name, const SessionStats& stats);
    void WritePuzzleHead(const char* name, const WcaSummary& summary);
    void WriteRow(int number, const Notch& notch);  // number counts from 1
    void WritePuzzleFoot();
    // Writes the page foot and closes the file; a second call does nothing.
    // False when anything written since Open failed to reach the file (a
    // full disk, an I/O error), so a cut page is never taken as complete.
    bool Close();

    // `text` with &, <, > and " as character references, so that a page
    // shows what was typed.
    static std::string Escape(const std::string& text);

private:
    void Write(const std::string& text);
    // The puzzle's title, its statistic lines (label and value, each line
    // "label:<b> value</b><br>") and the head row of the solves' table.
    void WriteHeadWithLines(const char* name, const std::vector<std::pair<std::string, std::string>>& lines);

    std::unique_ptr<std::ofstream> m_stream;
};
