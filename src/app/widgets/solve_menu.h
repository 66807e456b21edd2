// CSolveMenu: the small menu a right click on a solve opens (a row of the
// time list, a point of the chart). It names the solve on top and offers
// "OK" (no penalty), "+2", "DNF", "Comment" and "Delete"; the entry of the
// solve's penalty is ticked. It only picks: its owner opens it, runs Update
// every frame while it is open and carries out the entry chosen. While it is
// open the other panels ignore input.
//
// The mouse: the entry under the pointer is highlighted, and a press of a
// button on an entry that can be chosen chooses it; a press anywhere outside
// the menu closes it. The keys: Up and Down move the highlight over the
// entries that can be chosen, Return chooses the highlighted one, Escape
// closes the menu. A choice closes it too.
//
// Resources, from "res/tooltip/solvemenu.res": the card "sprCard" (drawn in
// nine pieces, its 20-pixel corners as they are), the fonts "fntTitle" and
// "fntEntry", and the layout rectangles "posMenu" (the menu's width and
// height), "posTitle" and "posEntry" (the title's box and the first entry's,
// relative to the menu; the other entries follow under the first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/widget_resources.h"

class QVX;
class qvxResourceManager;
class qvxFontX;
class CCardFrame;

class CSolveMenu {
public:
    // The entries, top to bottom; kNone for no entry.
    enum Entry { kNone = -1, kOk = 0, kPlus2, kDnf, kComment, kDelete, kEntryCount };

    CSolveMenu();
    ~CSolveMenu();
    CSolveMenu(const CSolveMenu&) = delete;
    CSolveMenu& operator=(const CSolveMenu&) = delete;

    // Opens the menu on solve `index` (a number the owner gives back to
    // itself), with `title` on top (UTF-8). Its corner is at the pointer
    // (x, y): it opens right of and below the pointer where it fits, else
    // left of or above it, and it stays inside the 800 x 600 screen. `flag`
    // is the solve's penalty, ticked in its entry; `timed` false (a solve
    // that has no time) greys out "OK" and "+2". Opening an open menu starts
    // it over on the new solve.
    void Open(int index, const std::string& title, int32_t flag, bool timed, float x, float y);
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }

    // One frame while open: the entry chosen in it (the menu is then
    // closed), else kNone.
    int Update();
    void Render();  // only while open

    // ---- State, for the owner and tests
    int GetIndex() const { return m_index; }
    const std::string& GetTitle() const { return m_title; }
    int GetHighlighted() const { return m_highlighted; }
    bool IsEnabled(int entry) const;
    static const char* Label(int entry);  // "" outside the entries
    // Where the menu is now, and the box of one of its entries, on the screen.
    const WidgetBox& GetBox() const { return m_box; }
    WidgetBox EntryBox(int entry) const;

private:
    // The enabled entry under (x, y), else kNone.
    int EnabledEntryAt(float x, float y) const;
    // The next entry that can be chosen from the highlighted one, going down
    // (step 1) or up (step -1), round the ends.
    int NextEnabled(int step) const;

    QVX* m_engine;  // own reference, released in the destructor
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<CCardFrame> m_card;
    qvxFontX* m_titleFont = nullptr;  // owned by m_resources
    qvxFontX* m_entryFont = nullptr;  // owned by m_resources
    WidgetBox m_size;                 // "posMenu": only its width and height count
    WidgetBox m_titleBox;             // relative to the menu
    WidgetBox m_entryBox;             // the first entry, relative to the menu
    bool m_open = false;
    int m_index = -1;
    std::string m_title;
    int32_t m_flag = 0;
    bool m_timed = true;
    int m_highlighted = kNone;
    WidgetBox m_box;                             // the menu on the screen
    float m_cursorX = 0.0f, m_cursorY = 0.0f;    // the pointer at the last frame
};
