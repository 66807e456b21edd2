#include "app/panels/statistics_column.h"

#include "app/panels/notches_tooltip.h"
#include "app/panels/window_card.h"
#include "app/widgets/tooltip.h"
#include "engine/core/qvx.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"
#include "session/human_time.h"
#include "session/profile_data.h"
#include "session/wca_statistics.h"

namespace {

// Where the column sits on the 800 x 600 picture; the art draws the panel
// and, in the classic form, the labels at these rows.
constexpr float kValuesX = 607.0f;                                  // values, centred
constexpr float kLabelsRight = 556.0f;                              // labels, right-aligned
constexpr float kLabelsDown = 3.0f;  // the smaller labels share the values' baseline
constexpr float kFirstY = 370.0f, kRowHeight = 20.0f;
constexpr float kHoverLeft = 567.0f, kHoverRight = 657.0f, kHoverHeight = 18.0f;
constexpr float kPanelLeft = 464.0f, kPanelTop = 356.0f, kPanelRight = 650.0f, kPanelBottom = 518.0f;

constexpr const char* kHint = "All statistics: click, or T";
constexpr float kHintAfterSeconds = 0.6f;  // of the pointer resting on the panel

// The classic rows are the statistic kinds from best to the average.
constexpr int kClassicFirstKind = STAT_BEST;

// The WCA rows: a window, and whether the row is its best or its current value.
struct WcaRow {
    const char* label;
    int window;  // WcaWindow; -1: the mean
    bool best;
};
constexpr WcaRow kWcaRows[CStatisticsColumn::kRows] = {
    {"Best", WCA_SINGLE, true}, {"ao5", WCA_AO5, false},      {"ao12", WCA_AO12, false},
    {"ao100", WCA_AO100, false}, {"Best ao5", WCA_AO5, true}, {"Best ao12", WCA_AO12, true},
    {"Mean", -1, false},
};

const WcaValue& RowValue(const WcaSummary& summary, const WcaRow& row) {
    if (row.window < 0) return summary.mean;
    return row.best ? summary.best[static_cast<size_t>(row.window)] : summary.current[static_cast<size_t>(row.window)];
}

}  // namespace

CStatisticsColumn::CStatisticsColumn(qvxFontX* values, qvxFontX* labels, qvxSprite* plainPanel)
    : m_engine(Engine_Acquire()),
      m_data(CProfileData::Instance()),
      m_solveCard(CNotchesTooltip::Instance()),
      m_tooltip(CTooltip::Instance()),
      m_windowCard(std::make_unique<CWindowCard>()),
      m_values(values),
      m_labels(labels),
      m_plainPanel(plainPanel) {}

CStatisticsColumn::~CStatisticsColumn() {
    m_windowCard.reset();
    m_engine->Engine_Release();
}

void CStatisticsColumn::BeginFrame(float dt) {
    m_windowCard->Update(dt);
    // The hint waits for the pointer to rest: one passing over the panel
    // on its way elsewhere is not asking for it.
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    const bool resting = x == m_lastX && y == m_lastY && CursorOnPanel();
    m_restSeconds = resting ? m_restSeconds + dt : 0.0f;
    m_lastX = x;
    m_lastY = y;
}

bool CStatisticsColumn::IsSettled() const {
    return m_windowCard->IsSettled() && !(CursorOnPanel() && m_restSeconds < kHintAfterSeconds);
}

bool CStatisticsColumn::CursorOnPanel() const {
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    return qvxRect(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom).TestPoint(x, y);
}

bool CStatisticsColumn::Clicked() const {
    return m_engine->Input_PressedKey() == KEY_MOUSE_LEFT && CursorOnPanel();
}

int CStatisticsColumn::HoveredRow() const {
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    for (int row = 0; row < kRows; ++row) {
        const float top = kFirstY + kRowHeight * static_cast<float>(row);
        if (qvxRect(kHoverLeft, top, kHoverRight, top + kHoverHeight).TestPoint(x, y)) return row;
    }
    return -1;
}

void CStatisticsColumn::AfterInput(bool dialogOpen) {
    const PuzzleSession* session = m_data->GetSession();
    if (dialogOpen || !session) return;
    const int row = HoveredRow();
    bool card = false;
    if (!m_wca) {
        // The best and the worst value are solves of the list.
        const int kind = kClassicFirstKind + row;
        if (row >= 0 && (kind == STAT_BEST || kind == STAT_WORST)) {
            const int index = kind == STAT_BEST ? session->stats.bestIndex : session->stats.worstIndex;
            if (index >= 0) {
                m_solveCard->Show(index, true);
                card = true;
            }
        }
    } else if (row >= 0 && kWcaRows[row].window >= 0) {
        const WcaRow& wcaRow = kWcaRows[row];
        const WcaValue& value = RowValue(m_data->GetWca().Summary(), wcaRow);
        if (value.first >= 0 && wcaRow.window == WCA_SINGLE) {
            m_solveCard->Show(value.first, true);
            card = true;
        } else if (value.first >= 0) {
            m_windowCard->Show(wcaRow.window, value, wcaRow.label);
            card = true;
        }
    }
    if (!card && m_restSeconds >= kHintAfterSeconds) m_tooltip->Show(kHint);
}

std::string CStatisticsColumn::Label(int row) const {
    if (row < 0 || row >= kRows) return "";
    // The classic labels are part of the background art.
    return m_wca ? kWcaRows[row].label : "";
}

std::string CStatisticsColumn::Value(int row) const {
    if (row < 0 || row >= kRows) return "";
    if (!m_wca) return CHumanTime().Format(m_data->GetStat(static_cast<unsigned>(kClassicFirstKind + row)));
    return FormatWcaValue(RowValue(m_data->GetWca().Summary(), kWcaRows[row]));
}

void CStatisticsColumn::Render() {
    if (m_wca && m_plainPanel) m_plainPanel->RenderAtPosition();
    for (int row = 0; row < kRows; ++row) {
        const float y = kFirstY + kRowHeight * static_cast<float>(row);
        if (m_wca && m_labels) m_labels->RenderText(kLabelsRight, y + kLabelsDown, ALIGN_RIGHT, kWcaRows[row].label);
        if (m_values) m_values->RenderText(kValuesX, y, ALIGN_CENTER, Value(row).c_str());
    }
}

void CStatisticsColumn::RenderCards() { m_windowCard->Render(); }
