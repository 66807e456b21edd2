// CStatisticsView: every statistic of the current puzzle's session on one
// page over the dimmed screen, for a cuber who would rather look than read:
// the table of the current and best single, mo3, ao5, ao12, ao50, ao100 and
// ao1000 with the mean, the deviation and the counts; a histogram of the
// times; and the times along the session with their ao5 and ao12 trend
// lines. It shows the session as it was when it opened: while it is open it
// holds the keys, so nothing changes the session under it. Escape, T, Return
// or its Close button close it.
//
// Resources, from "res/statistics/resources": the dimmer "sprBlack", the page
// "sprPanel", the layout rectangles "posTable", "posHistogram" and
// "posTrend", the fonts "fntHead", "fntValue", "fntLabel" and "fntSmall",
// and the button "btnClose".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/widget_resources.h"
#include "session/time_histogram.h"

class QVX;
class qvxResourceManager;
class qvxGUIManager;
class qvxSprite;
class qvxFontX;

class CStatisticsView {
public:
    // The trend lines' colours (0xAARRGGBB), shared with the time-table chart.
    static constexpr uint32_t kAo5Colour = 0xFFFFB347;
    static constexpr uint32_t kAo12Colour = 0xFF5AA9FF;

    CStatisticsView();
    ~CStatisticsView();
    CStatisticsView(const CStatisticsView&) = delete;
    CStatisticsView& operator=(const CStatisticsView&) = delete;

    // Takes the attached session's statistics as they are now. `puzzle`
    // names the puzzle in the title bar.
    void Open(const std::string& puzzle);
    bool IsOpen() const { return m_open; }
    // Once a frame while open: the keys and the Close button.
    void Update(float dt);
    void Render();

    // The table as shown: a label and the current and best value per row
    // (the counts have their value in the first column).
    struct Row {
        std::string label, current, best;
    };
    const std::vector<Row>& GetRows() const { return m_rows; }
    const TimeHistogram& GetHistogram() const { return m_histogram; }

private:
    // Pieces of a trend line in screen pixels: a break in the line (a DNF,
    // a window that is DNF) starts a new piece.
    using Polyline = std::vector<std::array<float, 2>>;
    void MakeTable();
    void MakeTrends();
    void RenderTable();
    void RenderHistogram();
    void RenderTrends();
    void Bar(float x1, float y1, float x2, float y2, uint32_t colour);

    QVX* m_engine;  // own reference, released in the destructor
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<qvxGUIManager> m_buttons;
    std::unique_ptr<qvxSprite> m_bar;  // untextured: the histogram's bars
    bool m_open = false;
    std::string m_title;
    std::vector<Row> m_rows;
    TimeHistogram m_histogram;
    std::vector<Polyline> m_times, m_ao5, m_ao12;
    std::vector<std::array<float, 4>> m_timeBands;  // x, top, x, bottom: many solves to a pixel column
    float m_trendTop = 0.0f, m_trendBottom = 0.0f;  // seconds at the plot's top and bottom edges
    // Owned by m_resources; null when the pack lacks them.
    qvxSprite* m_black = nullptr;
    qvxSprite* m_panel = nullptr;
    qvxFontX* m_head = nullptr;
    qvxFontX* m_value = nullptr;
    qvxFontX* m_label = nullptr;
    qvxFontX* m_small = nullptr;
    WidgetBox m_table, m_histogramBox, m_trend;
};
