/*
 * Implements the time list panel. The constructor loads the sprites, fonts, five buttons and the
 * scroll bar, takes the list rectangle from the row background sprite, and ends at the end of the
 * list. Each frame, Update turns button clicks, the Delete key, the wheel over the list and the
 * page keys into scrolling, a penalty or a deletion request. AfterInput then moves the last-solve
 * buttons to the last row and handles hover and right clicks, and Render draws the counter, the
 * controls and the visible rows. m_firstRow is the state they share, and every path that changes
 * it keeps it between 0 and MaxFirstRow.
 */
#include "app/panels/notches.h"

#include <algorithm>

#include "app/panels/notches_tooltip.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/gui_button.h"
#include "app/widgets/gui_scroll_bar.h"
#include "app/widgets/plain_key.h"
#include "engine/core/qvx.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"
#include "session/human_time.h"
#include "session/profile_data.h"

CNotches::CNotches()
    : m_engine(Engine_Acquire()),
      m_resources(std::make_unique<qvxResourceManager>("res/notches/resources")),
      m_controls(std::make_unique<qvxGUIManager>()),
      m_data(CProfileData::Instance()),
      m_confirmation(CDialogConfirmation::Instance()),
      m_tooltip(CNotchesTooltip::Instance()),
      m_comments(CComments::Instance()) {
    m_rowBackground = m_resources->GetSprite("sprNotchBg");
    m_strikeout = m_resources->GetSprite("sprStrikeout");
    m_rowFont = m_resources->GetFontX("fntTimer");
    m_countFont = m_resources->GetFontX("fntCount");
    // m_rowColors is indexed by solve flag: entry 0 takes the row font's colour, and entries 1 and
    // 2 both take the strikeout sprite's colour. A missing resource leaves its entries at their
    // default.
    if (m_rowFont) m_rowColors[0] = m_rowFont->GetColor();
    if (m_strikeout) m_rowColors[1] = m_rowColors[2] = m_strikeout->GetColor(0);
    if (m_rowBackground) {
        // The list rectangle is derived from the one row sprite: its position is the top-left, and
        // the bottom lies kRows rows down. With rows 18 pixels high, the bottom is top + 360.
        m_rowBackground->GetPosition(&m_left, &m_top);
        m_rowHeight = m_rowBackground->GetHeight();
        m_right = m_left + m_rowBackground->GetWidth();
        m_bottom = m_top + kRows * m_rowHeight;
    }

    const struct {
        const char* name;
        int id;
    } buttons[] = {{"btnPL2", kPlus2}, {"btnDNF", kDnf}, {"btnDEL", kDelete},
                   {"btnUp", kUp},     {"btnDn", kDown}};
    for (const auto& button : buttons)
        m_controls->AddControl(
            new CGUIButton(button.id, m_resources->GetAnimation(button.name), nullptr, nullptr));
    m_scrollBar = new CGUIScrollBar(kScroll, kTrackLength, m_resources->GetAnimation("btnScroll"), true);
    m_controls->AddControl(m_scrollBar);

    // Refresh uses m_scrollBar, so it can only run after the scroll bar is created.
    Refresh();
}

CNotches::~CNotches() {
    m_engine->Engine_Release();
    m_controls.reset();
    m_resources.reset();
}

// With 25 solves the last full view starts at row 5. With 12 solves it is 0, so a short list
// always starts at its first row.
int CNotches::MaxFirstRow() const { return std::max(m_data->GetCount() - kRows, 0); }

bool CNotches::DialogOpen() const { return m_confirmation->IsVisible() || m_comments->IsVisible(); }

void CNotches::Refresh() {
    int count = m_data->GetCount();
    m_firstRow = MaxFirstRow();
    m_scrollBar->SetRange(0, count - kRows);
    m_scrollBar->SetValue(m_firstRow);
}

void CNotches::KeepInRange() {
    m_scrollBar->SetRange(0, m_data->GetCount() - kRows);
    m_firstRow = std::clamp(m_firstRow, 0, MaxFirstRow());
    m_scrollBar->SetValue(m_firstRow);
}

void CNotches::Scroll(int rows) {
    m_firstRow += rows;
    m_firstRow = std::min(m_firstRow, m_data->GetCount() - kRows);
    m_firstRow = std::max(m_firstRow, 0);
    m_scrollBar->SetValue(m_firstRow);
}

bool CNotches::Update() {
    float dt = m_engine->Timer_FrameDelta();
    // Cleared before the dialog check, so the flag reports this frame only, even when a dialog
    // blocks all input.
    m_refusedPenalty = false;
    if (DialogOpen()) return false;

    int id = m_controls->Update(dt);
    // The Delete key takes the same path as the delete button and overrides any button reported
    // this frame.
    if (PlainPressedKey(*m_engine) == KEY_DELETE) id = kDelete;
    int wheel = m_engine->Input_WheelDelta();
    if (wheel != 0) {
        float x, y;
        m_engine->Input_GetCursor(&x, &y);
        // The wheel counts only over the list. A negative delta scrolls up, and it overrides a
        // button id from the same frame.
        if (qvxRect(m_left, m_top, m_right, m_bottom).TestPoint(x, y)) id = wheel < 0 ? kUp : kDown;
    }

    bool changed = false;
    switch (id) {
    case kUp: Scroll(-1); break;
    case kDown: Scroll(1); break;
    case kScroll:
        // Dragging the thumb scrolls the list. The value is kept within the
        // list as well, so the view never shows rows past the end.
        m_firstRow = std::clamp(m_scrollBar->GetValue(), 0, MaxFirstRow());
        break;
    case kPlus2:
    case kDnf:
        if (!m_data->IsSolving() && m_data->GetCount() > 0) {
            // The check looks at the last notch, the one the penalty buttons belong to.
            if (HasNoSolveTime(m_data->GetSession()->notches.back())) {
                m_refusedPenalty = true;
                break;
            }
            m_data->SetFlag(id == kPlus2 ? FLAG_PLUS2 : FLAG_DNF);
            changed = true;
        }
        break;
    case kDelete:
        // This only asks for confirmation; nothing is removed here.
        if (!m_data->IsSolving() && m_data->GetCount() > 0) m_confirmation->Show(0, "Delete notch?");
        break;
    default: break;
    }

    // Page keys are read after the switch, so a page key and a button in the same frame both take
    // effect.
    int key = PlainPressedKey(*m_engine);
    if (key == KEY_PAGEUP) Scroll(-kRows);
    if (key == KEY_PAGEDOWN) Scroll(kRows);
    return changed;
}

void CNotches::PlaceLastSolveButtons(int count) {
    // Example: 25 solves starting at row 5 gives 5 + 20 >= 25, so the buttons show at top + 19 row
    // heights. Starting at row 0 gives 20 < 25, so they are hidden and disabled.
    bool onScreen = m_firstRow + kRows >= count;
    float offsetY = m_top + (count - m_firstRow - 1) * m_rowHeight;
    for (int id : {kPlus2, kDnf, kDelete}) {
        m_controls->ShowControl(id, onScreen);
        m_controls->EnableControl(id, onScreen);
        if (auto* button = static_cast<CGUIButton*>(m_controls->FindControl(id)))
            button->SetOffset(0.0f, offsetY);
    }
}

void CNotches::Render() {
    int count = m_data->GetCount();
    const PuzzleSession* session = m_data->GetSession();
    if (count > 0 && session) {
        if (m_countFont) m_countFont->RenderTextF(717.0f, 80.0f, 2, "%d", count);
        m_controls->Render();

        CHumanTime human;
        // Fewer than kRows rows when the list is short: 12 solves from row 0 draw 12 rows.
        const int rows = std::min(kRows, count - m_firstRow);
        // The rows are drawn in passes (backgrounds, then times, then
        // strikeouts) rather than row by row. Each row's pieces stay inside
        // its own row, so the picture is the same, but each pass is one run
        // of a single texture and blend mode: a full list costs the renderer
        // three draw calls instead of two or three per row.
        if (m_rowBackground) {
            for (int i = 0; i < rows; ++i) m_rowBackground->RenderAt(m_left, m_top + i * m_rowHeight);
        }
        if (m_rowFont) {
            for (int i = 0; i < rows; ++i) {
                const Notch& notch = session->notches[m_firstRow + i];
                // A flag no reader knows takes the colour of the nearest one.
                m_rowFont->SetColor(m_rowColors[std::clamp(notch.flag, 0, 2)]);
                m_rowFont->RenderText(m_left + (m_right - m_left) / 2.0f, m_top + i * m_rowHeight, 2,
                                      human.Format(PenalisedTime(notch)).c_str());
            }
        }
        for (int i = 0; i < rows; ++i) {
            // Only a DNF row is struck out; a +2 shows only through its colour and penalised time.
            const bool struckOut = std::clamp(session->notches[m_firstRow + i].flag, 0, 2) == FLAG_DNF;
            const float y = m_top + i * m_rowHeight;
            if (struckOut && m_strikeout) m_strikeout->RenderAt(m_left + 7.0f, y + m_rowHeight / 2.0f);
        }
    }
}

void CNotches::AfterInput() {
    // Reset at the start of every call, so a right click is reported for one frame only.
    m_rightClicked = -1;
    const int count = m_data->GetCount();
    if (count <= 0 || !m_data->GetSession()) return;
    // Placed before the dialog check, so the buttons follow the end of the list even while a
    // dialog is open.
    PlaceLastSolveButtons(count);
    if (DialogOpen()) return;
    float mouseX, mouseY;
    m_engine->Input_GetCursor(&mouseX, &mouseY);
    const int rows = std::min(kRows, count - m_firstRow);
    for (int i = 0; i < rows; ++i) {
        const int index = m_firstRow + i;
        const float y = m_top + i * m_rowHeight;
        if (!qvxRect(m_left, y, m_right, y + m_rowHeight).TestPoint(mouseX, mouseY)) continue;
        // Requested every frame the cursor rests on the row; the tooltip fades out once these
        // requests stop.
        m_tooltip->Show(index, true);
        // Not during a solve: the open menu would swallow the key meant to
        // stop the clock.
        if (m_engine->Input_PressedKey() == KEY_MOUSE_RIGHT && !m_data->IsSolving()) m_rightClicked = index;
    }
}
