/*
 * Runs the settings table as a modal dialog on a CDialogFrame. The constructor lays out one row
 * per SettingsRow and adds a back and a forward arrow button for each, moved down by the row
 * pitch. Update reads the frame's buttons and the plain key, closes on Escape, Return, the toggle
 * key or Close, and otherwise moves the chosen row or steps a value. Render draws the chosen row's
 * mark, labels and values. m_shown is rebuilt by Refresh from each row's current() before a step
 * and after every Update, and each step goes through the row's choose().
 */
#include "app/widgets/settings_dialog.h"

#include <algorithm>
#include <utility>

#include "app/widgets/dialog_frame.h"
#include "app/widgets/gui_button.h"
#include "app/widgets/plain_key.h"
#include "engine/core/qvx.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"

namespace {

constexpr const char* kScript = "res/settings/resources";
// Row r's arrows have the ids kFirstArrow + 2r (back) and kFirstArrow + 2r + 1
// (forward), clear of the Close button's.
constexpr int kFirstArrow = 10;
// An arrow that leads nowhere keeps its place but fades.
constexpr uint32_t kDimmed = 0x50FFFFFF;

}  // namespace

// m_shown starts at -1 for each row, so GetValueText and CanStep treat every row as valueless
// until the first Refresh.
CSettingsDialog::CSettingsDialog(std::vector<SettingsRow> rows, int toggleKey)
    : m_engine(Engine_Acquire()),
      m_rows(std::move(rows)),
      m_toggleKey(toggleKey),
      m_shown(m_rows.size(), -1),
      m_frame(std::make_unique<CDialogFrame>(kScript, "btnClose", nullptr)) {
    qvxResourceManager& resources = m_frame->GetResources();
    m_chosenMark = WidgetSprite(resources, kScript, "sprChosen");
    m_valueFont = WidgetFont(resources, kScript, "fntValue");
    m_valueBox = WidgetLayoutBox(resources, kScript, "posValue");
    const WidgetBox& label = m_frame->GetTextBox();
    // The mark covers a whole row; without it the label's box stands for one.
    m_rowLeft = label.x;
    m_firstRowTop = label.y;
    m_rowWidth = label.width;
    m_pitch = label.height;
    if (m_chosenMark) {
        float hotX, hotY;
        // The stored position is the hot spot's, so subtracting the hot spot gives the top-left
        // corner: a mark at (100, 80) with hot spot (10, 5) makes rows start at x 90, y 75.
        m_chosenMark->GetPosition(&m_rowLeft, &m_firstRowTop);
        m_chosenMark->GetHotSpot(&hotX, &hotY);
        m_rowLeft -= hotX;
        m_firstRowTop -= hotY;
        m_rowWidth = m_chosenMark->GetWidth();
        m_pitch = m_chosenMark->GetHeight();
    }
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const int back = kFirstArrow + 2 * static_cast<int>(row);
        Arrows arrows;
        arrows.back = m_frame->AddButton(back, "btnBack");
        arrows.forward = m_frame->AddButton(back + 1, "btnForward");
        // Row 2 gets ids 14 and 15, and with a 30-pixel pitch both its arrows move 60 pixels below
        // where the resources place the first row's.
        arrows.back->SetOffset(0.0f, RowTop(static_cast<int>(row)) - m_firstRowTop);
        arrows.forward->SetOffset(0.0f, RowTop(static_cast<int>(row)) - m_firstRowTop);
        m_arrows.push_back(arrows);
    }
}

// The frame goes first, since it owns the buttons, sprite and fonts this dialog points to; the
// reference from Engine_Acquire is released last.
CSettingsDialog::~CSettingsDialog() {
    m_frame.reset();
    m_engine->Engine_Release();
}

float CSettingsDialog::RowTop(int row) const { return m_firstRowTop + m_pitch * static_cast<float>(row); }

void CSettingsDialog::Open() {
    if (!m_visible) m_frame->Restart();  // a click needs input made while shown
    m_visible = true;
    m_chosen = 0;
    Refresh();
}

const char* CSettingsDialog::GetValueText(int row) const {
    if (row < 0 || row >= GetRowCount() || m_shown[row] < 0) return "";
    return m_rows[row].values[m_shown[row]].c_str();
}

bool CSettingsDialog::CanStep(int row, int direction) const {
    if (row < 0 || row >= GetRowCount() || m_shown[row] < 0) return false;
    const SettingsRow& setting = m_rows[row];
    // A wrapping row steps from any value; any other row steps only while the next index stays
    // inside its list, so at index 0 the back arrow is refused.
    if (setting.wraps) return true;
    const int next = m_shown[row] + direction;
    return next >= 0 && next < static_cast<int>(setting.values.size());
}

// The upper bound is kept at 0 or more so clamp stays valid with no rows; Up on row 0 asks for -1
// and stays at 0.
void CSettingsDialog::Choose(int row) { m_chosen = std::clamp(row, 0, std::max(GetRowCount() - 1, 0)); }

void CSettingsDialog::Step(int row, int direction) {
    // From the value in effect now: it may have changed since the last frame
    // (Ctrl+Plus changes the window's scale while the dialog is open).
    Refresh();
    if (!CanStep(row, direction)) return;
    const SettingsRow& setting = m_rows[row];
    const int count = static_cast<int>(setting.values.size());
    // Adding count keeps the sum non-negative before the modulo: with 5 values, back from 0 gives
    // (0 - 1 + 5) % 5 = 4, the last.
    setting.choose((m_shown[row] + direction + count) % count);
}

void CSettingsDialog::Click() {
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    for (int row = 0; row < GetRowCount(); ++row) {
        const float top = RowTop(row);
        // Each row's hit box is the first row's box moved down by whole pitches, and posValue is
        // moved by the same amount.
        if (!qvxRect(m_rowLeft, top, m_rowLeft + m_rowWidth, top + m_pitch).TestPoint(x, y)) continue;
        Choose(row);
        const float valueTop = m_valueBox.y + (top - m_firstRowTop);
        if (qvxRect(m_valueBox.x, valueTop, m_valueBox.x + m_valueBox.width, valueTop + m_valueBox.height)
                .TestPoint(x, y))
            Step(row, +1);
    }
}

bool CSettingsDialog::Update() {
    if (!m_visible) return false;
    const int button = m_frame->UpdateButtons(m_engine->Timer_FrameDelta());
    const int key = PlainPressedKey(*m_engine);  // Alt+Return switches the window mode, never closes this
    // The key != 0 test keeps a toggle key of 0 from matching a frame in which nothing was
    // pressed.
    if (key == KEY_ESCAPE || key == KEY_RETURN || (key != 0 && key == m_toggleKey) || button == kClose) {
        m_visible = false;
        return true;
    }
    switch (key) {
    case KEY_UP: Choose(m_chosen - 1); break;
    case KEY_DOWN: Choose(m_chosen + 1); break;
    case KEY_LEFT: Step(m_chosen, -1); break;
    case KEY_RIGHT: Step(m_chosen, +1); break;
    case KEY_MOUSE_LEFT: Click(); break;
    default: break;
    }
    // Id 15 maps back to row (15 - 10) / 2 = 2, and its odd remainder means forward.
    if (button >= kFirstArrow) {
        const int row = (button - kFirstArrow) / 2;
        Choose(row);
        Step(row, (button - kFirstArrow) % 2 == 0 ? -1 : +1);
    }
    // Refreshing after a step lets the value text and the arrows' dimming show the new value in
    // this same frame.
    Refresh();
    return false;
}

void CSettingsDialog::Refresh() {
    for (int row = 0; row < GetRowCount(); ++row) {
        const SettingsRow& setting = m_rows[row];
        const int count = static_cast<int>(setting.values.size());
        m_shown[row] = count > 0 && setting.current ? std::clamp(setting.current(), 0, count - 1) : -1;
        for (int direction : {-1, +1}) {
            CGUIButton* arrow = direction < 0 ? m_arrows[row].back : m_arrows[row].forward;
            arrow->enabled = CanStep(row, direction);
            if (arrow->enabled)
                arrow->RestoreColor();
            else
                arrow->SetColor(kDimmed);
        }
    }
}

void CSettingsDialog::Render() {
    if (!m_visible) return;
    m_frame->RenderBackground();
    if (m_chosenMark && GetRowCount() > 0) {
        float x, y;
        m_chosenMark->GetPosition(&x, &y);
        m_chosenMark->RenderAt(x, y + RowTop(m_chosen) - m_firstRowTop);
    }
    const WidgetBox& label = m_frame->GetTextBox();
    for (int row = 0; row < GetRowCount(); ++row) {
        const float shift = RowTop(row) - m_firstRowTop;
        if (qvxFontX* font = m_frame->GetFont())
            font->RenderBox(label.x, label.y + shift, label.width, label.height, ALIGN_LEFT | ALIGN_MIDDLE,
                            m_rows[row].label.c_str());
        if (m_valueFont)
            m_valueFont->RenderBox(m_valueBox.x, m_valueBox.y + shift, m_valueBox.width, m_valueBox.height,
                                   ALIGN_CENTER | ALIGN_MIDDLE, GetValueText(row));
    }
    m_frame->RenderButtons();
}
