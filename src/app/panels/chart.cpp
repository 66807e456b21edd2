#include "app/panels/chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/panels/notches_tooltip.h"
#include "app/panels/statistics_view.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/widget_resources.h"
#include "engine/core/qvx.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"
#include "session/human_time.h"
#include "session/profile_data.h"
#include "session/wca_statistics.h"

namespace {

constexpr const char* kScript = "res/chart/resources";

constexpr uint32_t kAxisColor = 0x9BFFFFFF;
constexpr uint32_t kTimeLineColor = 0xFF5AFF5A;
constexpr uint32_t kGuideColor = 0x9BFFFF00;
constexpr uint32_t kDotColor = 0xFFFFFFFF;
constexpr uint32_t kDnfDotColor = 0xFFFF0000;
constexpr float kLineZ = 0.5f;
constexpr float kOverhang = 10.0f;    // axis and guide lines reach past the area on both sides
constexpr float kLabelGap = 4.0f;     // between a scale label and the axis line it names
// Digits fill the lower part of a text line: their middle lies about this
// share of the line height below the line's top.
constexpr float kDigitMiddle = 0.7f;
constexpr float kEndDotScale = 1.5f;  // the first and the last solve of the list

}  // namespace

CChart::CChart()
    : m_engine(Engine_Acquire()),
      m_resources(std::make_unique<qvxResourceManager>(kScript)),
      m_data(CProfileData::Instance()),
      m_tooltip(CNotchesTooltip::Instance()),
      m_confirmation(CDialogConfirmation::Instance()),
      m_comments(CComments::Instance()) {
    m_font = WidgetFont(*m_resources, kScript, "fntFont");
    m_dot = WidgetSprite(*m_resources, kScript, "sprDot");
    m_square = WidgetSprite(*m_resources, kScript, "sprSquare");
    WidgetBox area = WidgetLayoutBox(*m_resources, kScript, "posChart");
    m_x = area.x;
    m_y = area.y;
    m_width = area.width;
    m_height = area.height;
    m_verticalScale = m_height;
    m_pointSpacing = m_width / 20.0f;
    if (m_pointSpacing < kMinSpacing) m_pointSpacing = kMinSpacing;
    m_controls = std::make_unique<qvxGUIManager>();
    Refresh();
}

CChart::~CChart() {
    m_engine->Engine_Release();
    m_controls.reset();
    m_resources.reset();
}

float CChart::PointX(int i) const { return std::floor(m_x + i * m_pointSpacing); }

int CChart::PointsInView() const {
    // The estimate is corrected by the very test the drawing makes, so the
    // two never disagree by a point at the edge.
    const float right = m_x + m_width;
    int fit = static_cast<int>(std::fmax(m_width, 0.0f) / m_pointSpacing) + 1;
    while (fit > 1 && PointX(fit - 1) > right) --fit;
    while (PointX(fit) <= right) ++fit;
    return fit;
}

int CChart::LastFirstPoint() const { return std::max(m_data->GetCount() - PointsInView(), 0); }

void CChart::Refresh() { m_firstPoint = LastFirstPoint(); }

void CChart::KeepInRange() { m_firstPoint = std::clamp(m_firstPoint, 0, LastFirstPoint()); }

bool CChart::DialogOpen() const { return m_confirmation->IsVisible() || m_comments->IsVisible(); }

void CChart::Update() {
    if (DialogOpen()) return;
    m_controls->Update(m_engine->Timer_FrameDelta());

    int wheel = m_engine->Input_WheelDelta();
    if (wheel == 0) return;

    if (m_engine->Input_IsDown(KEY_ANY_SHIFT)) {
        // A view that shows the newest solve keeps showing it: wider spacing
        // fits fewer points, and the view would otherwise lose it off the
        // right edge.
        const bool newestInView = m_firstPoint >= LastFirstPoint();
        m_pointSpacing += wheel < 0 ? -1.0f : 1.0f;
        if (m_pointSpacing < kMinSpacing) m_pointSpacing = kMinSpacing;
        if (newestInView) m_firstPoint = LastFirstPoint();
        m_firstPoint = std::clamp(m_firstPoint, 0, LastFirstPoint());
        return;
    }

    float cx = 0.0f, cy = 0.0f;
    m_engine->Input_GetCursor(&cx, &cy);
    if (!qvxRect(m_x, m_y, m_x + m_width, m_y + m_height).TestPoint(cx, cy)) return;
    m_firstPoint = std::clamp(m_firstPoint + (wheel < 0 ? -1 : 1), 0, LastFirstPoint());
}

float CChart::PlottedTime(int index) const {
    return PenalisedTime(m_data->GetSession()->notches[static_cast<size_t>(index)]);
}

bool CChart::HasTime(int index) const {
    return !HasNoSolveTime(m_data->GetSession()->notches[static_cast<size_t>(index)]);
}

// An attempt without a time sits on the top line, above every time: at its
// 0 s it would dive to the bottom as if it were the fastest solve.
float CChart::PointYOf(int index, float scale) const {
    return HasTime(index) ? PointY(PlottedTime(index), scale) : m_y;
}

template <typename Visit>
void CChart::ForEachPointInView(int count, float scale, Visit visit) const {
    const float areaRight = m_x + m_width;
    for (int index = m_firstPoint, i = 0; index < count; ++index, ++i) {
        const float px = PointX(i);
        if (px > areaRight) break;
        visit(index, px, PointYOf(index, scale));
    }
}

float CChart::PointY(float time, float scale) const {
    return std::floor(m_y + m_verticalScale * (scale - time) / scale);
}

float CChart::TopScale(int count) const {
    float top = m_data->GetStat(STAT_WORST);
    if (top == -1.0f) top = m_data->GetStat(STAT_BEST);
    float scale = std::ceil(top);
    if (scale > 0.0f) return scale;

    // No worst or best time to scale by: every solve is a DNF, or the first
    // solve of the list has just started at 0. Dividing by the -1 or 0 here
    // would throw the points far off the chart or to infinity, so the chart
    // scales to the slowest point it shows instead, at least one second.
    scale = 1.0f;
    for (int index = m_firstPoint, i = 0; index < count; ++index, ++i) {
        if (PointX(i) > m_x + m_width) break;
        scale = std::fmax(scale, std::ceil(PlottedTime(index)));
    }
    return scale;
}

void CChart::AfterInput() {
    m_hovered = -1;
    m_rightClicked = -1;
    const int count = m_data->GetCount();
    if (count <= 0 || !m_data->GetSession() || DialogOpen()) return;
    float cx = 0.0f, cy = 0.0f;
    m_engine->Input_GetCursor(&cx, &cy);
    ForEachPointInView(count, TopScale(count), [&](int index, float px, float py) {
        // Only the first point within reach counts.
        if (m_hovered >= 0 || std::hypot(cx - px, cy - py) >= kHoverRadius) return;
        m_hovered = index;
        m_tooltip->Show(index, false);
        // While a solve runs every key must reach the timer to stop it; an
        // open menu would swallow them and the clock would run on, so the
        // menu waits until the solve ends.
        if (m_engine->Input_PressedKey() == KEY_MOUSE_RIGHT && !m_data->IsSolving()) m_rightClicked = index;
    });
}

void CChart::RenderTrends(int count, float scale) {
    const CWcaStatistics& wca = m_data->GetWca();
    m_engine->Render_SetLineWidth(2.0f);
    const struct {
        int window;
        uint32_t colour;
    } trends[] = {{WCA_AO5, CStatisticsView::kAo5Colour}, {WCA_AO12, CStatisticsView::kAo12Colour}};
    for (const auto& trend : trends) {
        // A window that is DNF, or not full yet, leaves a gap in its line.
        bool previous = false;
        float prevX = 0.0f, prevY = 0.0f;
        ForEachPointInView(count, scale, [&](int index, float px, float) {
            const WcaValue value = wca.At(trend.window, index);
            if (!value.IsTime()) {
                previous = false;
                return;
            }
            const float py = PointY(static_cast<float>(value.Millis()) / 1000.0f, scale);
            if (previous) m_engine->Render_Line(prevX, prevY, px, py, trend.colour, kLineZ);
            previous = true;
            prevX = px;
            prevY = py;
        });
    }
}

void CChart::Render() {
    int count = m_data->GetCount();
    if (count > 0 && m_data->GetSession()) {
        float scale = TopScale(count);
        float left = m_x - kOverhang, right = m_x + m_width + kOverhang;
        float bottom = m_y + m_verticalScale;

        m_engine->Render_SetLineWidth(1.0f);
        m_engine->Render_Line(left, m_y, right, m_y, kAxisColor, kLineZ);
        m_engine->Render_Line(left, bottom, right, bottom, kAxisColor, kLineZ);

        // The scale labels sit left of the plot, level with their axis
        // lines: inside it, the line and the points covered them.
        if (m_font) {
            std::string top = CHumanTime().Format(scale);
            const float labelRight = left - kLabelGap;
            const float raise = kDigitMiddle * m_font->GetBoxHeight(0.0f, 0.0f, 1000.0f, 0, "0");
            m_font->RenderBox(labelRight, m_y - raise, 1.0f, 1.0f, ALIGN_RIGHT, top.c_str());
            m_font->RenderBox(labelRight, bottom - raise, 1.0f, 1.0f, ALIGN_RIGHT, "00.00");
        }

        m_engine->Render_SetLineWidth(3.0f);
        // The line joins the solves with a time; an attempt without one is
        // only its DNF mark.
        bool previous = false;
        float prevX = 0.0f, prevY = 0.0f;
        ForEachPointInView(count, scale, [&](int index, float px, float py) {
            if (!HasTime(index)) return;
            if (previous) m_engine->Render_Line(prevX, prevY, px, py, kTimeLineColor, kLineZ);
            previous = true;
            prevX = px;
            prevY = py;
        });

        if (m_trends) RenderTrends(count, scale);

        const std::vector<Notch>& notches = m_data->GetSession()->notches;
        if (m_dot) {
            ForEachPointInView(count, scale, [&](int index, float px, float py) {
                bool dnf = notches[static_cast<size_t>(index)].flag == FLAG_DNF;
                m_dot->SetColor(dnf ? kDnfDotColor : kDotColor);
                bool end = index == 0 || index == count - 1;
                m_dot->RenderTransformed(px, py, 0.0f, end ? kEndDotScale : 1.0f);
            });
        }

        if (m_hovered >= m_firstPoint && m_hovered < count) {
            const float hoverX = PointX(m_hovered - m_firstPoint);
            const float hoverY = PointYOf(m_hovered, scale);
            m_engine->Render_SetLineWidth(1.0f);
            m_engine->Render_Line(left, hoverY, right, hoverY, kGuideColor, kLineZ);
            if (m_square) m_square->RenderAt(hoverX, hoverY);
        }
    }
    m_controls->Render();
}
