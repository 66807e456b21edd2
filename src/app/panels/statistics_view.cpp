/*
 * Builds and draws a full-page statistics screen from the profile's WCA statistics and the
 * attached session. Open takes a snapshot of everything at once: MakeTable turns the summary into
 * text rows, the counted notches become a time histogram, and MakeTrends turns each solve's
 * single, ao5 and ao12 into pixel polylines and bands. Render then only draws these stored
 * results, so nothing is recomputed per frame. Update and Render do nothing until Open sets
 * m_open, and Update clears it again. Missing fonts or sprites skip the text or picture they would
 * draw.
 */
#include "app/panels/statistics_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/widgets/gui_button.h"
#include "app/widgets/plain_key.h"
#include "engine/core/qvx.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"
#include "resources/resource_manager.h"
#include "session/human_time.h"
#include "session/profile_data.h"
#include "session/wca_statistics.h"

namespace {

constexpr const char* kScript = "res/statistics/resources";
constexpr int kClose = 1;

// Row r of the table is drawn at the table's top plus 22 * r, so row 9 sits 198 pixels down.
constexpr float kRowHeight = 22.0f;
constexpr int kWindowRows = WCA_WINDOW_COUNT;  // single .. ao1000, from the table's second row
// Row 0 holds the column heads and window k goes on row k + 1. With the seven labelled windows,
// rows 1 to 7 are used, row 8 stays empty and the counts start at row 9.
constexpr int kCountsFirstRow = 9;             // mean, deviation, solves, DNF; a gap row before them
constexpr float kCurrentX = 170.0f, kBestX = 255.0f;  // column centres from the table's left
constexpr float kHeadRight = 734.0f, kHeadY = 18.0f;  // the title bar's text, from the page's right / top

// The most bins the histogram builder is asked for. Each bin gets an equal share of the histogram
// box's width.
constexpr int kMostBars = 14;
constexpr float kBarGap = 2.0f;
constexpr float kCountRoom = 14.0f;  // above the tallest bar, for its count
constexpr float kLabelRoom = 6.0f;   // between the bars and their labels
// Colours are 0xAARRGGBB. The time colour has alpha 0x80, which the legend raises to 0xFF for its
// swatch.
constexpr uint32_t kBarColour = 0xFF3DDC97;
constexpr uint32_t kTimeColour = 0x805AFF5A;
constexpr uint32_t kAxisColour = 0x60FFFFFF;
constexpr float kLineZ = 0.5f;

const char* const kWindowLabels[kWindowRows] = {"single", "mo3", "ao5", "ao12", "ao50", "ao100", "ao1000"};

std::string Seconds(double seconds) { return CHumanTime().Format(static_cast<float>(seconds)); }

// Gives NaN for a value that is not a time (a DNF, or a window not yet filled). MakeTrends tests
// for this with isnan to skip a point or break a line.
double ValueSeconds(const WcaValue& value) {
    return value.IsTime() ? static_cast<double>(value.Millis()) / 1000.0 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// This 1 x 1 sprite has no texture. Bar tints it and stretches it for every histogram bar, time
// band and single-point line piece.
CStatisticsView::CStatisticsView()
    : m_engine(Engine_Acquire()),
      m_resources(std::make_unique<qvxResourceManager>(kScript)),
      m_buttons(std::make_unique<qvxGUIManager>()),
      m_bar(std::make_unique<qvxSprite>(nullptr, 0.0f, 0.0f, 1.0f, 1.0f)) {
    // Each lookup may return null when the pack lacks the entry, and the render methods test the
    // fonts and sprites before using them.
    m_black = WidgetSprite(*m_resources, kScript, "sprBlack");
    m_panel = WidgetSprite(*m_resources, kScript, "sprPanel");
    m_head = WidgetFont(*m_resources, kScript, "fntHead");
    m_value = WidgetFont(*m_resources, kScript, "fntValue");
    m_label = WidgetFont(*m_resources, kScript, "fntLabel");
    m_small = WidgetFont(*m_resources, kScript, "fntSmall");
    m_table = WidgetLayoutBox(*m_resources, kScript, "posTable");
    m_histogramBox = WidgetLayoutBox(*m_resources, kScript, "posHistogram");
    m_trend = WidgetLayoutBox(*m_resources, kScript, "posTrend");
    m_buttons->AddControl(new CGUIButton(kClose, m_resources->GetAnimation("btnClose"), nullptr, nullptr));
}

// The bar sprite, the buttons and the resources that own the fonts and sprites are all released
// before the engine reference is given back.
CStatisticsView::~CStatisticsView() {
    m_bar.reset();
    m_buttons.reset();
    m_resources.reset();
    m_engine->Engine_Release();
}

void CStatisticsView::Open(const std::string& puzzle) {
    const CWcaStatistics& wca = CProfileData::Instance()->GetWca();
    // For example, puzzle "3x3" with 12 counted solves gives "3x3, 12 solves"; exactly one solve
    // gives the singular.
    m_title = puzzle + ", " + std::to_string(wca.Count()) + (wca.Count() == 1 ? " solve" : " solves");
    MakeTable();
    const PuzzleSession* session = CProfileData::Instance()->GetSession();
    // With no session an empty list stands in, so the reference below always binds to a vector
    // that lives until the function returns.
    std::vector<Notch> none;
    const std::vector<Notch>& notches = session ? session->notches : none;
    // A running solve is not one of the statistics' solves yet.
    const size_t counted = std::min(notches.size(), static_cast<size_t>(wca.Count()));
    // For example, 13 notches with 12 counted solves send only the first 12 to the histogram.
    m_histogram = MakeTimeHistogram(std::vector<Notch>(notches.begin(), notches.begin() + counted), kMostBars);
    MakeTrends();
    m_open = true;
}

// Builds one row per window with its current and best value, then four rows with an empty best,
// which RenderTable leaves out of the second column.
void CStatisticsView::MakeTable() {
    const WcaSummary& summary = CProfileData::Instance()->GetWca().Summary();
    m_rows.clear();
    for (int window = 0; window < kWindowRows; ++window)
        m_rows.push_back({kWindowLabels[window], FormatWcaValue(summary.current[static_cast<size_t>(window)]),
                          FormatWcaValue(summary.best[static_cast<size_t>(window)])});
    m_rows.push_back({"Mean", FormatWcaValue(summary.mean), ""});
    // A negative deviation is passed on as -1 seconds instead of being scaled, so every negative
    // value is formatted alike.
    m_rows.push_back({"Deviation", summary.deviationMs < 0.0 ? Seconds(-1.0) : Seconds(summary.deviationMs / 1000.0), ""});
    m_rows.push_back({"Solves", std::to_string(summary.solves), ""});
    m_rows.push_back({"DNF", std::to_string(summary.dnfs), ""});
}

void CStatisticsView::MakeTrends() {
    m_times.clear();
    m_ao5.clear();
    m_ao12.clear();
    m_timeBands.clear();
    const CWcaStatistics& wca = CProfileData::Instance()->GetWca();
    const int count = wca.Count();
    if (count <= 0 || m_trend.width <= 0.0f || m_trend.height <= 0.0f) return;

    // The scale: whole seconds around every time.
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    for (int i = 0; i < count; ++i) {
        const double t = ValueSeconds(wca.At(WCA_SINGLE, i));
        if (std::isnan(t)) continue;
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    if (!std::isfinite(lowest)) return;  // every solve a DNF: nothing to draw
    // The scale widens to whole seconds and always spans at least one, so the y mapping never
    // divides by zero. Times from 11.3 to 14.8 give 11 to 15; times all at 12.0 give 12 to 13.
    m_trendBottom = static_cast<float>(std::floor(lowest));
    m_trendTop = std::max(static_cast<float>(std::ceil(highest)), m_trendBottom + 1.0f);

    const float left = m_trend.x, width = m_trend.width;
    const float bottom = m_trend.y + m_trend.height;
    const float span = m_trendTop - m_trendBottom;
    // Solve i's pixel column is the box's middle when there is one solve, else spread evenly from
    // the left to the right edge and floored, so neighbouring solves can share a column. With
    // width 500 and 11 solves, solve 5 lands at left + 250.
    auto column = [&](int i) {
        return count == 1 ? std::floor(left + width / 2) : std::floor(left + width * static_cast<float>(i) / static_cast<float>(count - 1));
    };
    // m_trendBottom maps to the box's bottom and m_trendTop to its top. With 11 to 15 seconds and
    // height 200, 13 s sits 100 pixels above the bottom.
    auto y = [&](double seconds) { return bottom - static_cast<float>(seconds - m_trendBottom) / span * m_trend.height; };

    // One point per pixel column and series: the last value that falls in it.
    // A value that is missing (a DNF) breaks the line.
    auto addPoint = [](std::vector<Polyline>& lines, bool& broken, float x, float py) {
        // A break, or the very first point, opens a new piece. A point in the same pixel column as
        // the piece's last point replaces that point's y.
        if (broken || lines.empty()) lines.emplace_back();
        broken = false;
        Polyline& line = lines.back();
        if (!line.empty() && line.back()[0] == x)
            line.back()[1] = py;
        else
            line.push_back({x, py});
    };
    // With more solves than pixel columns, the times become a band per column
    // from its fastest to its slowest solve; the averages stay lines.
    const bool bands = static_cast<float>(count) > width / 2;
    // All three series start broken, so each one's first point opens a piece.
    bool timeBroken = true, ao5Broken = true, ao12Broken = true;
    float bandX = -1.0f, bandTop = 0.0f, bandBottom = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float x = column(i);
        const double t = ValueSeconds(wca.At(WCA_SINGLE, i));
        // Band mode starts once there are fewer than two pixels per solve; a 500-pixel box
        // switches at 251 solves. Each column then collects the smallest and largest y of its
        // times, and DNFs leave it untouched.
        if (bands) {
            // Entering a new column closes the previous band. bandX starts at -1, so nothing is
            // pushed before the first column.
            if (x != bandX && bandX >= 0.0f) m_timeBands.push_back({bandX, bandTop, bandX, bandBottom});
            if (x != bandX) {
                bandX = x;
                bandTop = std::numeric_limits<float>::infinity();
                bandBottom = -bandTop;
            }
            if (!std::isnan(t)) {
                bandTop = std::min(bandTop, y(t));
                bandBottom = std::max(bandBottom, y(t));
            }
        } else if (std::isnan(t)) {
            timeBroken = true;
        } else {
            addPoint(m_times, timeBroken, x, y(t));
        }
        const double a5 = ValueSeconds(wca.At(WCA_AO5, i));
        const double a12 = ValueSeconds(wca.At(WCA_AO12, i));
        // Before index window size - 1 the window cannot be full, so a missing average there does
        // not mark a break. From that index on, a missing average is a DNF and starts a new piece.
        if (std::isnan(a5)) ao5Broken = i >= kWcaWindowSizes[WCA_AO5] - 1; else addPoint(m_ao5, ao5Broken, x, y(a5));
        if (std::isnan(a12)) ao12Broken = i >= kWcaWindowSizes[WCA_AO12] - 1; else addPoint(m_ao12, ao12Broken, x, y(a12));
    }
    // The last column's band is closed here, since no later column change closes it.
    if (bands && bandX >= 0.0f) m_timeBands.push_back({bandX, bandTop, bandX, bandBottom});
    // A band of no time (a column of DNFs only) is no band.
    m_timeBands.erase(std::remove_if(m_timeBands.begin(), m_timeBands.end(),
                                     [](const std::array<float, 4>& b) { return !std::isfinite(b[1]); }),
                      m_timeBands.end());
}

void CStatisticsView::Update(float dt) {
    if (!m_open) return;
    const int clicked = m_buttons->Update(dt);
    const int key = PlainPressedKey(*m_engine);
    if (clicked == kClose || key == KEY_ESCAPE || key == KEY_T || key == KEY_RETURN) m_open = false;
}

// Tints the untextured sprite and stretches it over the rectangle from (x1, y1) to (x2, y2).
void CStatisticsView::Bar(float x1, float y1, float x2, float y2, uint32_t colour) {
    m_bar->SetColor(colour);
    m_bar->RenderStretched(x1, y1, x2, y2);
}

void CStatisticsView::RenderTable() {
    const float x = m_table.x, top = m_table.y;
    if (m_label) {
        m_label->RenderText(x + kCurrentX, top, ALIGN_CENTER, "Current");
        m_label->RenderText(x + kBestX, top, ALIGN_CENTER, "Best");
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Entries below kWindowRows go to rows 1 onward, and the counts go from kCountsFirstRow.
        // With seven windows, entry 7 (Mean) lands on row 9 and entry 10 (DNF) on row 12.
        const int row = i < kWindowRows ? static_cast<int>(i) + 1 : kCountsFirstRow + static_cast<int>(i) - kWindowRows;
        const float y = top + kRowHeight * static_cast<float>(row);
        if (m_label) m_label->RenderText(x, y, ALIGN_LEFT, m_rows[i].label.c_str());
        if (!m_value) continue;
        m_value->RenderText(x + kCurrentX, y, ALIGN_CENTER, m_rows[i].current.c_str());
        if (!m_rows[i].best.empty()) m_value->RenderText(x + kBestX, y, ALIGN_CENTER, m_rows[i].best.c_str());
    }
}

void CStatisticsView::RenderHistogram() {
    const TimeHistogram& h = m_histogram;
    const float left = m_histogramBox.x, top = m_histogramBox.y;
    const float bottom = top + m_histogramBox.height;
    if (m_histogramBox.width < 1.0f) return;  // a pack without the view's layout
    if (h.bins.empty() || h.most <= 0) {
        if (m_label) m_label->RenderText(left + m_histogramBox.width / 2, top + m_histogramBox.height / 2, ALIGN_CENTER, "No times yet");
        return;
    }
    // The tallest bar leaves kCountRoom pixels above it for its count.
    const float pitch = m_histogramBox.width / static_cast<float>(h.bins.size());
    const float tallest = m_histogramBox.height - kCountRoom;
    // Labels under every bar when they fit, else under every few.
    const int labelEvery = std::max(1, static_cast<int>(std::ceil(44.0f / pitch)));
    m_engine->Render_SetLineWidth(1.0f);
    m_engine->Render_Line(left, bottom + 0.5f, left + m_histogramBox.width, bottom + 0.5f, kAxisColour, kLineZ);
    for (size_t k = 0; k < h.bins.size(); ++k) {
        // Each bar is kBarGap narrower than its bin and centred in it, leaving 1 pixel free on
        // each side.
        const float x1 = left + pitch * static_cast<float>(k) + kBarGap / 2;
        const float x2 = x1 + pitch - kBarGap;
        // Heights scale to the fullest bin, which reaches exactly `tallest`. An empty bin draws
        // neither a bar nor a count, and counts need bins at least 16 pixels wide.
        const float height = std::round(tallest * static_cast<float>(h.bins[k]) / static_cast<float>(h.most));
        if (h.bins[k] > 0) Bar(x1, bottom - height, x2, bottom, kBarColour);
        if (m_small && h.bins[k] > 0 && pitch >= 16.0f)
            m_small->RenderTextF((x1 + x2) / 2, bottom - height - 13.0f, ALIGN_CENTER, "%d", h.bins[k]);
        if (m_small && k % static_cast<size_t>(labelEvery) == 0) {
            // A bin's label is its lower edge: firstMs plus k bin widths, shown in seconds.
            const double start = static_cast<double>(h.firstMs + h.binMs * static_cast<int64_t>(k)) / 1000.0;
            m_small->RenderText(x1, bottom + kLabelRoom, ALIGN_LEFT, Seconds(start).c_str());
        }
    }
    // DNFs have no bin, so their count is written above the box's right end.
    if (m_small && h.dnfs > 0)
        m_small->RenderTextF(left + m_histogramBox.width, top - 26.0f, ALIGN_RIGHT, "DNF (not shown): %d", h.dnfs);
}

void CStatisticsView::RenderTrends() {
    const float left = m_trend.x, right = m_trend.x + m_trend.width;
    const float top = m_trend.y, bottom = m_trend.y + m_trend.height;
    m_engine->Render_SetLineWidth(1.0f);
    m_engine->Render_Line(left, top, right, top, kAxisColour, kLineZ);
    m_engine->Render_Line(left, bottom, right, bottom, kAxisColour, kLineZ);
    // The two scale labels are skipped while the top and bottom are still both zero.
    if (m_small && m_trendTop > m_trendBottom) {
        m_small->RenderText(left - 6.0f, top - 6.0f, ALIGN_RIGHT, Seconds(m_trendTop).c_str());
        m_small->RenderText(left - 6.0f, bottom - 6.0f, ALIGN_RIGHT, Seconds(m_trendBottom).c_str());
    }
    // A band is one pixel wide and reaches half a pixel past its top and bottom y, so a column
    // with a single time still shows a dot.
    for (const auto& band : m_timeBands)
        Bar(band[0], band[1] - 0.5f, band[2] + 1.0f, band[3] + 0.5f, kTimeColour);
    auto draw = [this](const std::vector<Polyline>& lines, uint32_t colour) {
        for (const Polyline& line : lines) {
            // A piece with one point cannot form a segment, so it is drawn as a 2 x 2 square.
            if (line.size() == 1) Bar(line[0][0] - 1.0f, line[0][1] - 1.0f, line[0][0] + 1.0f, line[0][1] + 1.0f, colour);
            for (size_t i = 1; i < line.size(); ++i)
                m_engine->Render_Line(line[i - 1][0], line[i - 1][1], line[i][0], line[i][1], colour, kLineZ);
        }
    };
    draw(m_times, kTimeColour);
    // Single times are drawn at line width 1, and the two averages at width 2.
    m_engine->Render_SetLineWidth(2.0f);
    draw(m_ao5, kAo5Colour);
    draw(m_ao12, kAo12Colour);

    // The legend, above the plot's right end.
    if (!m_small) return;
    const struct {
        const char* name;
        uint32_t colour;
    } legend[] = {{"ao12", kAo12Colour}, {"ao5", kAo5Colour}, {"time", kTimeColour | 0xFF000000}};
    // Entries are laid out leftwards from the plot's right edge: a name, then 6 pixels, then a
    // 14-pixel swatch. The next name ends 14 pixels left of that swatch.
    float x = right;
    for (const auto& entry : legend) {
        x -= m_small->GetTextWidth(entry.name, false);
        m_small->RenderText(x, top - 26.0f, ALIGN_LEFT, entry.name);
        x -= 20.0f;
        m_engine->Render_SetLineWidth(2.0f);
        m_engine->Render_Line(x, top - 19.0f, x + 14.0f, top - 19.0f, entry.colour, kLineZ);
        x -= 14.0f;
    }
}

void CStatisticsView::Render() {
    if (!m_open) return;
    // Draws back to front: the dimmer from the screen's origin, the page, the title right-aligned
    // at x 734 near the page's top, then the table, histogram, trends and the Close button.
    if (m_black) m_black->RenderAt(0.0f, 0.0f);
    if (m_panel) m_panel->RenderAtPosition();
    if (m_head && m_panel) {
        float px, py;
        m_panel->GetPosition(&px, &py);
        m_head->RenderText(kHeadRight, py + kHeadY - 8.0f, ALIGN_RIGHT, m_title.c_str());
    }
    RenderTable();
    RenderHistogram();
    RenderTrends();
    m_buttons->Render();
}
