// CSettingsDialog: the modal dialog in which the user changes the program's
// settings. Each setting is one row of a table: its label, the text of the
// value in effect, and arrows to step back and forward through its values.
// The owner describes the rows (SettingsRow) and carries out a choice; the
// dialog only reads the value in effect and asks for another one, so a
// setting is never kept in two places.
//
// Keyboard: Up and Down choose the row (they stop at the first and the last),
// Left and Right step its value; Escape, Return and the key that opened the
// dialog close it. Mouse: a click on a row chooses it; a click on an arrow
// steps that row's value, and one on the value steps it forward. A row that
// wraps goes from its last value to its first and back; one that does not
// stops at its ends, where the arrow that leads nowhere is dimmed and does
// nothing. While it is visible the other panels ignore input.
//
// Resources, from "res/settings/resources": "sprBlack" (screen dimmer),
// "sprDialog" (frame), both at their stored positions; "textBox" (layout
// rectangle of the first row's label); "sprChosen" (the chosen row's mark,
// at the first row's place, whose height is the rows' pitch); "posValue"
// (layout rectangle of the first row's value); the fonts "fntTitle" (labels)
// and "fntValue" (values); the buttons "btnClose" (id 1), "btnBack" and
// "btnForward" (the first row's arrows), all at their stored positions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/widget_resources.h"

class QVX;
class CDialogFrame;
class CGUIButton;
class qvxSprite;
class qvxFontX;

struct SettingsRow {
    std::string label;
    std::vector<std::string> values;  // every value's text, in stepping order
    bool wraps = false;               // forward from the last value gives the first, back from the first the last
    std::function<int()> current;     // the index of the value in effect
    std::function<void(int)> choose;  // puts the value of that index in effect and stores it
};

class CSettingsDialog {
public:
    static constexpr int kClose = 1;  // the Close button's id

    // `toggleKey`: the plain key that opens the dialog, which closes it too.
    // Rows without values are drawn but never stepped.
    CSettingsDialog(std::vector<SettingsRow> rows, int toggleKey);
    ~CSettingsDialog();
    CSettingsDialog(const CSettingsDialog&) = delete;
    CSettingsDialog& operator=(const CSettingsDialog&) = delete;

    // Shows the dialog with the first row chosen.
    void Open();
    bool IsVisible() const { return m_visible; }

    // One frame; true in the frame in which the dialog closes.
    bool Update();
    void Render();  // only while visible

    // ---- State, for drawing and tests
    int GetChosenRow() const { return m_chosen; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The text of the row's value in effect, as of the last Open or Update;
    // "" for a row without values.
    const char* GetValueText(int row) const;
    // Whether the row's arrow in that direction (-1 back, +1 forward) steps.
    bool CanStep(int row, int direction) const;

private:
    struct Arrows {
        CGUIButton* back = nullptr;  // owned by m_frame
        CGUIButton* forward = nullptr;
    };

    void Choose(int row);
    void Step(int row, int direction);
    // The left button went down: on a row it chooses it, on its value it
    // steps it forward too.
    void Click();
    // Takes in the values in effect and sets the arrows' looks from them.
    void Refresh();
    float RowTop(int row) const;

    QVX* m_engine;
    std::vector<SettingsRow> m_rows;
    int m_toggleKey;
    bool m_visible = false;
    int m_chosen = 0;
    std::vector<int> m_shown;  // per row, the index of the value in effect; -1 when it has none
    std::unique_ptr<CDialogFrame> m_frame;
    std::vector<Arrows> m_arrows;  // one pair per row
    qvxSprite* m_chosenMark = nullptr;  // owned by m_frame's resources
    qvxFontX* m_valueFont = nullptr;    // owned by m_frame's resources
    WidgetBox m_valueBox;               // the first row's
    float m_firstRowTop = 0.0f, m_rowLeft = 0.0f, m_rowWidth = 0.0f, m_pitch = 0.0f;
};
