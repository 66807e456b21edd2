// CNotches: the "TIME-TABLE" panel, a scrolling list of the current puzzle's
// solves, twenty rows at a time, with the solve counter, scroll buttons, a
// scroll bar and the +2, DNF and delete buttons for the last solve. It also
// asks the confirmation for a deletion of the last solve, shows the time
// list tooltip for a row and tells its owner which row a right click asked
// the solve menu for.
//
// Resources, from "res/notches/resources": "sprNotchBg" (one row; its
// position is the list's top-left), "sprStrikeout", "fntTimer", "fntCount",
// the buttons "btnPL2", "btnDNF", "btnDEL", "btnUp", "btnDn" and the scroll
// bar thumb "btnScroll".
#pragma once

#include <cstdint>
#include <memory>

class QVX;
class qvxResourceManager;
class qvxGUIManager;
class qvxSprite;
class qvxFontX;
class CGUIScrollBar;
class CProfileData;
class CDialogConfirmation;
class CNotchesTooltip;
class CComments;

class CNotches {
public:
    static constexpr int kRows = 20;
    // Control ids.
    static constexpr int kUp = 1, kDown = 2, kScroll = 3, kPlus2 = 4, kDnf = 5, kDelete = 6;
    static constexpr float kTrackLength = 354.0f;

    CNotches();
    virtual ~CNotches();
    CNotches(const CNotches&) = delete;
    CNotches& operator=(const CNotches&) = delete;

    // Moves the view to the end of the list; called whenever the list may
    // have changed.
    void Refresh();
    // After a solve before the end of the list is deleted: the view stays
    // where the user put it, pulled back only as far as it must so that it
    // never starts past the last full view.
    void KeepInRange();
    // Moves the view by `rows`, kept within the list.
    void Scroll(int rows);
    // Once a frame. Answers whether it changed a penalty, so that the caller
    // can save the session.
    bool Update();
    // True after an Update in which +2 or DNF was asked of a last attempt
    // that has no time (its inspection ran out): it stays DNF, and the
    // caller says why.
    bool RefusedPenalty() const { return m_refusedPenalty; }
    // Once a frame, after every control and dialog has had the frame's input:
    // the last solve's buttons go where the list now ends, the row under the
    // cursor shows its card, and a right click on it asks for the solve's
    // menu (not during a solve, nor under a dialog).
    void AfterInput();
    // The solve whose row the last AfterInput saw right-clicked; -1 for none.
    int RightClicked() const { return m_rightClicked; }
    void Render();

    int GetFirstRow() const { return m_firstRow; }
    // The list rectangle: left, top, right, bottom.
    float GetLeft() const { return m_left; }
    float GetTop() const { return m_top; }
    float GetRight() const { return m_right; }
    float GetBottom() const { return m_bottom; }
    float GetRowHeight() const { return m_rowHeight; }
    qvxGUIManager* GetControls() const { return m_controls.get(); }

private:
    int MaxFirstRow() const;
    bool DialogOpen() const;
    void PlaceLastSolveButtons(int count);

    QVX* m_engine;  // own reference, released in the destructor
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<qvxGUIManager> m_controls;
    int m_firstRow = 0;
    bool m_refusedPenalty = false;
    int m_rightClicked = -1;
    CProfileData* m_data;                 // shared, not owned
    CDialogConfirmation* m_confirmation;  // shared, not owned
    CNotchesTooltip* m_tooltip;           // shared, not owned
    CComments* m_comments;                // shared, not owned
    qvxSprite* m_rowBackground = nullptr;  // owned by m_resources
    qvxSprite* m_strikeout = nullptr;
    qvxFontX* m_rowFont = nullptr;
    qvxFontX* m_countFont = nullptr;
    uint32_t m_rowColors[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};  // by solve flag
    CGUIScrollBar* m_scrollBar = nullptr;  // owned by m_controls
    float m_left = 0.0f, m_top = 0.0f, m_right = 0.0f, m_bottom = 0.0f;
    float m_rowHeight = 0.0f;
};
