/*
 * Keeps and draws a right-click menu of five fixed entries over one solve. Open places it at the
 * pointer, widens it for a long title and sets the first highlight. Update, once a frame while
 * open, moves the highlight by pointer or arrow keys and returns a chosen entry, closing on a
 * choice, Escape or a press outside. Render draws the card, title, divider, highlight and labels
 * with the same EntryBox geometry the hit tests use, and which entries can be chosen comes from
 * IsEnabled alone.
 */
#include "app/widgets/solve_menu.h"

#include <algorithm>

#include "app/widgets/card_frame.h"
#include "app/widgets/plain_key.h"
#include "app/widgets/tooltip_fade.h"
#include "engine/core/qvx.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"
#include "helpers/vertex_color.h"
#include "resources/resource_manager.h"
#include "session/session_records.h"

namespace {

constexpr const char* kScript = "res/tooltip/solvemenu.res";
constexpr float kCardEdge = 20.0f;      // the card's corners, as drawn
constexpr float kTextInset = 10.0f;     // an entry's text from its box's sides
constexpr float kDividerAbove = 4.0f;   // the line under the title, above the first entry
constexpr const char* kTick = "\u2713";

// The pack's theme (assets/art/theme.py): the highlight is the pressed
// button's fill, a greyed entry the faint text, the tick the accent.
constexpr uint32_t kHighlight = 0xFF1E6E4E;
constexpr uint32_t kHighlightText = 0xFFFFFFFF;
constexpr uint32_t kGreyedText = 0xFF5C6470;
constexpr uint32_t kTickColour = 0xFF3DDC97;
constexpr uint32_t kDivider = 0xFF2C323C;

// Indexed by the Entry values, so the order must follow kOk through kDelete.
constexpr const char* kLabels[CSolveMenu::kEntryCount] = {"OK", "+2", "DNF", "Comment", "Delete"};

bool Inside(const WidgetBox& box, float x, float y) {
    return qvxRect(box.x, box.y, box.x + box.width, box.y + box.height).TestPoint(x, y);
}

// The entry that names a penalty.
int EntryOfFlag(int32_t flag) {
    // A flag that maps to kNone leaves every entry without a tick in Render.
    switch (flag) {
        case FLAG_NONE: return CSolveMenu::kOk;
        case FLAG_PLUS2: return CSolveMenu::kPlus2;
        case FLAG_DNF: return CSolveMenu::kDnf;
        default: return CSolveMenu::kNone;  // a flag no file should hold
    }
}

Vertex MakeVertex(float x, float y, uint32_t argb) {
    Vertex v{};
    v.x = x;
    v.y = y;
    v.col = ArgbToVertexColor(argb);
    return v;
}

}  // namespace

CSolveMenu::CSolveMenu() : m_engine(Engine_Acquire()), m_resources(std::make_unique<qvxResourceManager>(kScript)) {
    m_card = std::make_unique<CCardFrame>(WidgetSprite(*m_resources, kScript, "sprCard"), kCardEdge);
    m_titleFont = WidgetFont(*m_resources, kScript, "fntTitle");
    m_entryFont = WidgetFont(*m_resources, kScript, "fntEntry");
    m_size = WidgetLayoutBox(*m_resources, kScript, "posMenu");
    m_titleBox = WidgetLayoutBox(*m_resources, kScript, "posTitle");
    m_entryBox = WidgetLayoutBox(*m_resources, kScript, "posEntry");
}

CSolveMenu::~CSolveMenu() {
    m_card.reset();  // copies of a sprite the resource manager owns
    m_resources.reset();
    m_engine->Engine_Release();
}

const char* CSolveMenu::Label(int entry) { return entry >= 0 && entry < kEntryCount ? kLabels[entry] : ""; }

bool CSolveMenu::IsEnabled(int entry) const {
    if (entry < 0 || entry >= kEntryCount) return false;
    // Only OK and +2 need the solve to have a time; DNF, Comment and Delete can always be chosen.
    return m_timed || (entry != kOk && entry != kPlus2);
}

void CSolveMenu::Open(int index, const std::string& title, int32_t flag, bool timed, float x, float y) {
    m_open = true;
    m_index = index;
    m_title = title;
    m_flag = flag;
    m_timed = timed;
    // A title longer than its box widens the menu rather than leave it.
    float wider = 0.0f;
    // A title 260 pixels wide in a 200-pixel title box adds 60 to the menu's width, and EntryBox
    // widens every entry by the same 60.
    if (m_titleFont) wider = std::max(0.0f, m_titleFont->GetTextWidth(title.c_str(), false) - m_titleBox.width);
    m_box.width = m_size.width + wider;
    m_box.height = m_size.height;
    // The menu flips to the pointer's left or above it when it would pass the edge: x 700 with
    // width 180 reaches 880, so on a screen 800 wide it starts at 520.
    m_box.x = x + m_box.width > kTooltipScreenWidth ? x - m_box.width : x;
    m_box.y = y + m_box.height > kTooltipScreenHeight ? y - m_box.height : y;
    KeepTooltipOnScreen(&m_box.x, &m_box.y, m_box.width, m_box.height);
    // Storing the pointer here keeps Update from seeing a move in the next frame, so the highlight
    // set below survives.
    m_cursorX = x;
    m_cursorY = y;
    m_highlighted = EnabledEntryAt(x, y);
}

WidgetBox CSolveMenu::EntryBox(int entry) const {
    WidgetBox box;
    box.x = m_box.x + m_entryBox.x;
    box.y = m_box.y + m_entryBox.y + static_cast<float>(entry) * m_entryBox.height;
    box.width = m_entryBox.width + (m_box.width - m_size.width);
    box.height = m_entryBox.height;
    return box;
}

int CSolveMenu::EnabledEntryAt(float x, float y) const {
    for (int entry = 0; entry < kEntryCount; ++entry)
        if (IsEnabled(entry) && Inside(EntryBox(entry), x, y)) return entry;
    return kNone;
}

int CSolveMenu::NextEnabled(int step) const {
    int entry = m_highlighted;
    // Without a highlight, Down starts from the last entry and wraps to entry 0, and Up starts
    // from 0 and wraps to kDelete; with OK and +2 greyed, Down passes over them to DNF.
    if (entry == kNone) entry = step > 0 ? kEntryCount - 1 : 0;  // the first step lands on an end
    // Each entry is tried at most once, so kNone comes back only when none is enabled.
    for (int tried = 0; tried < kEntryCount; ++tried) {
        entry = (entry + step + kEntryCount) % kEntryCount;
        if (IsEnabled(entry)) return entry;
    }
    return kNone;
}

int CSolveMenu::Update() {
    if (!m_open) return kNone;
    float x = 0.0f, y = 0.0f;
    m_engine->Input_GetCursor(&x, &y);
    // The pointer takes the highlight only when it moves, so that a pointer
    // resting on the menu does not undo the arrow keys.
    if (x != m_cursorX || y != m_cursorY) {
        m_highlighted = EnabledEntryAt(x, y);
        m_cursorX = x;
        m_cursorY = y;
    }
    int chosen = kNone;
    const int key = PlainPressedKey(*m_engine);
    if (key == KEY_ESCAPE) {
        m_open = false;
    } else if (key == KEY_DOWN || key == KEY_UP) {
        m_highlighted = NextEnabled(key == KEY_DOWN ? 1 : -1);
    } else if (key == KEY_RETURN) {
        // With nothing highlighted, Return chooses kNone and the menu stays open.
        chosen = m_highlighted;
    } else if (IsMouseButton(key)) {
        // On the press: the release that follows then lands on nothing,
        // whatever the menu covered or the choice opens.
        if (Inside(m_box, x, y))
            chosen = EnabledEntryAt(x, y);
        else
            m_open = false;
    }
    if (chosen != kNone) m_open = false;
    return chosen;
}

void CSolveMenu::Render() {
    if (!m_open) return;
    m_card->Render(m_box.x, m_box.y, m_box.width, m_box.height);
    if (m_titleFont)
        m_titleFont->RenderBox(m_box.x + m_titleBox.x, m_box.y + m_titleBox.y, m_box.width - 2 * m_titleBox.x,
                               m_titleBox.height, ALIGN_LEFT | ALIGN_MIDDLE, m_title.c_str());
    const WidgetBox first = EntryBox(0);
    const float dividerY = first.y - kDividerAbove;
    m_engine->Render_SetLineWidth(1.0f);
    m_engine->Render_Line(first.x + kTextInset, dividerY, first.x + first.width - kTextInset, dividerY, kDivider, 0.5f);

    // The highlight goes down before the text so the labels are drawn over it.
    if (m_highlighted != kNone) {
        const WidgetBox box = EntryBox(m_highlighted);
        Quad quad{nullptr,
                  {MakeVertex(box.x, box.y, kHighlight), MakeVertex(box.x + box.width, box.y, kHighlight),
                   MakeVertex(box.x + box.width, box.y + box.height, kHighlight),
                   MakeVertex(box.x, box.y + box.height, kHighlight)},
                  BLEND_DEFAULT};
        m_engine->Render_Quad(&quad);
    }
    if (!m_entryFont) return;
    // The font's colour is read here and put back at the end, since the next Render reads it again
    // as the plain colour.
    const uint32_t plain = m_entryFont->GetColor();
    const int ticked = EntryOfFlag(m_flag);
    for (int entry = 0; entry < kEntryCount; ++entry) {
        const WidgetBox box = EntryBox(entry);
        const float left = box.x + kTextInset, width = box.width - 2 * kTextInset;
        m_entryFont->SetColor(!IsEnabled(entry) ? kGreyedText : entry == m_highlighted ? kHighlightText : plain);
        m_entryFont->RenderBox(left, box.y, width, box.height, ALIGN_LEFT | ALIGN_MIDDLE, kLabels[entry]);
        // The tick shares the entry's box, right-aligned against the same inset as the label.
        if (entry == ticked) {
            m_entryFont->SetColor(entry == m_highlighted ? kHighlightText : kTickColour);
            m_entryFont->RenderBox(left, box.y, width, box.height, ALIGN_RIGHT | ALIGN_MIDDLE, kTick);
        }
    }
    m_entryFont->SetColor(plain);
}
