// CNotches driven frame by frame through the fake engine, with the pack's own
// resource scripts: which solves the rows and the counter show and where the
// view goes on Refresh, the ends of the list for every way of scrolling,
// Page Up / Page Down as plain keys only, the wheel, the last solve's +2, DNF
// and DEL buttons, hover and right click on a row, and open dialogs.
//
// Input comes as the fastest finger gives it: a key pressed and released
// between two frames (reported pressed, never seen held), and a click shorter
// than a frame, which the engine reports held for one frame and released in
// the next.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/panels/notches.h"
#include "app/spinlap.h"
#include "app/widgets/gui_scroll_bar.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxGUIObject.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"
#include "support/panel_test_support.h"

namespace {

constexpr int kRows = CNotches::kRows;

// The three widths of a time's text: "10.00", "01:40.00" and "101:40.00";
// two seconds more for a +2 keep them.
struct TimeKind {
    float seconds;
    int glyphs;
};
constexpr TimeKind kTimes[] = {{10.0f, 5}, {100.0f, 8}, {6100.0f, 9}};
constexpr int kFlags[] = {FLAG_NONE, FLAG_PLUS2, FLAG_DNF};

// Solve i gets one of nine looks (width x penalty) from a hash of i. In the
// first hundred solves any two views of twenty rows differ in at least twelve
// rows, so a view off by a row or a page cannot pass for the right one.
uint32_t Look(int index) {
    uint32_t h = static_cast<uint32_t>(index + 1) * 2654435761u;
    h ^= h >> 15;
    return (h >> 7) % 9;
}

// What a drawn row slot tells about the solve it shows.
struct Row {
    int glyphs = 0;        // characters of its time
    bool penalty = false;  // its text in the penalty colour
    bool struck = false;   // the DNF strikeout over it
    bool operator==(const Row& other) const {
        return glyphs == other.glyphs && penalty == other.penalty && struck == other.struck;
    }
};
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.glyphs << (row.penalty ? " penalty" : "") << (row.struck ? " struck" : "") << "}";
}

class NotchesTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        for (const char* script : {"res/notches/resources", "res/tooltip/notchestooltip.res",
                                   "res/comments/resources", "res/confirmation/resources"}) {
            ASSERT_NO_FATAL_FAILURE(ServePackScript(script));
        }
        {
            // The colours the script gives, read the way the panel reads them.
            qvxResourceManager look("res/notches/resources");
            ASSERT_TRUE(look.GetFontX("fntTimer") && look.GetFontX("fntCount") && look.GetSprite("sprStrikeout"));
            plainColor = look.GetFontX("fntTimer")->GetColor();
            countColor = look.GetFontX("fntCount")->GetColor();
            penaltyColor = look.GetSprite("sprStrikeout")->GetColor(0);
        }
        ASSERT_NE(plainColor, penaltyColor);
        notches = std::make_unique<CNotches>();
        ASSERT_GT(notches->GetRowHeight(), 0.0f);
        for (const std::string& line : engine.log) EXPECT_EQ(line.find("(EE)"), std::string::npos) << line;
    }
    void TearDown() override {
        notches.reset();
        PanelTest::TearDown();
    }

    // A new panel over the same list, with the shared dialogs closed.
    void Rebuild() {
        notches.reset();
        CComments::DestroyInstance();
        CDialogConfirmation::DestroyInstance();
        CNotchesTooltip::DestroyInstance();
        notches = std::make_unique<CNotches>();
    }

    // A list of `count` solves (solve i always looks the same), then
    // Refresh as the timing screen calls it after a change.
    void Fill(int count) {
        session.notches.clear();
        for (int i = 0; i < count; ++i) AddSolve(kTimes[Look(i) % 3].seconds, kFlags[Look(i) / 3]);
        Recalculate();
        notches->Refresh();
    }
    int Count() const { return static_cast<int>(session.notches.size()); }
    int LastFirstRow() const { return std::max(Count() - kRows, 0); }

    // One frame as the timing screen runs it: the card's update, the panel's
    // update, its pointer and its render, the end of the frame. Answers the
    // panel's update.
    bool Frame() {
        CNotchesTooltip::Instance()->Update(engine.delta);
        bool changed = notches->Update();
        notches->AfterInput();
        engine.ClearDrawn();
        notches->Render();
        engine.EndFrame();
        return changed;
    }
    void Hover(float x, float y) {
        engine.cursorX = x;
        engine.cursorY = y;
    }
    // A key pressed and released between two frames. `modifier` (KEYMOD_*)
    // came with the press; `held` says whether it is still down when the
    // frame asks, as a person's is, or already up, as a fast finger's is.
    bool Tap(int key, int modifier = 0, bool held = false) {
        int heldCode = modifier == KEYMOD_CTRL ? KEY_ANY_CTRL : modifier == KEYMOD_ALT ? KEY_ANY_ALT : KEY_ANY_SHIFT;
        if (modifier && held) engine.heldKeys.insert(heldCode);
        engine.pressedKey = key;
        engine.keyModifiers = modifier;
        bool changed = Frame();
        engine.heldKeys.erase(heldCode);
        return changed;
    }
    // A click shorter than a frame; answers in how many frames the panel's
    // update asked for a save.
    int Click(float x, float y, int button = KEY_MOUSE_LEFT) {
        Hover(x, y);
        engine.pressedKey = button;
        engine.heldKeys.insert(button);
        int saves = Frame();
        engine.heldKeys.erase(button);
        saves += Frame();
        return saves;
    }
    int ClickControl(int id) {
        qvxRect r = ControlRect(id);
        return Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    }
    bool Wheel(float x, float y, int delta) {
        Hover(x, y);
        engine.wheel = delta;
        return Frame();
    }
    // Presses the thumb, moves the cursor to `y` and lets go there.
    void DragThumbTo(float y) {
        float x, thumbY;
        Bar()->GetThumbPosition(&x, &thumbY);
        Hover(x, thumbY);
        engine.pressedKey = KEY_MOUSE_LEFT;
        engine.heldKeys.insert(KEY_MOUSE_LEFT);
        Frame();
        Hover(x, y);
        Frame();
        engine.heldKeys.erase(KEY_MOUSE_LEFT);
        Frame();
    }

    qvxGUIObject* Control(int id) const { return notches->GetControls()->FindControl(id); }
    qvxRect ControlRect(int id) const { return Control(id)->rect; }
    CGUIScrollBar* Bar() const { return static_cast<CGUIScrollBar*>(Control(CNotches::kScroll)); }
    float RowX() const { return (notches->GetLeft() + notches->GetRight()) / 2; }
    float RowY(int slot, float within = 0.5f) const {
        return notches->GetTop() + (static_cast<float>(slot) + within) * notches->GetRowHeight();
    }

    // The row slots as the last frame drew them, read from the glyphs of the
    // times and the strikeouts; `strays` counts pieces drawn outside the list.
    std::vector<Row> DrawnRows(int* strays) const {
        std::vector<Row> rows(kRows);
        *strays = 0;
        auto slotOf = [this](float y) {
            float offset = (y - notches->GetTop()) / notches->GetRowHeight();
            return offset < 0.0f ? -1 : static_cast<int>(offset);
        };
        for (const Quad& quad : engine.quads) {
            // Glyphs live on an atlas texture with no file name.
            if (!quad.tex || !quad.tex->name.empty()) continue;
            uint32_t argb = VertexColorToArgb(quad.v[0].col);
            if (argb == countColor) continue;
            int slot = slotOf((quad.v[0].y + quad.v[2].y) / 2);
            if (slot < 0 || slot >= kRows) {
                ++*strays;
                continue;
            }
            ++rows[slot].glyphs;
            if (argb == penaltyColor) rows[slot].penalty = true;
            else if (argb != plainColor) ++*strays;
        }
        for (const DrawnQuad& strike : QuadsOf("res/images/strikeout.png")) {
            int slot = slotOf(strike.centerY);
            if (slot < 0 || slot >= kRows) ++*strays;
            else rows[slot].struck = true;
        }
        return rows;
    }
    std::vector<Row> ExpectedRows(int first) const {
        std::vector<Row> rows(kRows);
        for (int slot = 0; slot < kRows && first + slot < Count(); ++slot) {
            const Notch& notch = session.notches[first + slot];
            for (const TimeKind& kind : kTimes) {
                if (kind.seconds == notch.time) rows[slot].glyphs = kind.glyphs;
            }
            rows[slot].penalty = notch.flag != FLAG_NONE;
            rows[slot].struck = notch.flag == FLAG_DNF;
        }
        return rows;
    }
    int CounterGlyphs() const {
        int glyphs = 0;
        for (const Quad& quad : engine.quads) {
            if (quad.tex && quad.tex->name.empty() && VertexColorToArgb(quad.v[0].col) == countColor) ++glyphs;
        }
        return glyphs;
    }

    // The view starts at solve `first`: the rows show that solve and the
    // ones after it, the counter the whole list, the scroll bar the same
    // place, and the last solve's buttons ride under its row when it is in
    // view.
    void ExpectView(int first) {
        EXPECT_EQ(notches->GetFirstRow(), first);
        Hover(0, 0);
        Frame();
        int count = Count();
        if (count == 0) {
            EXPECT_TRUE(engine.quads.empty());
            return;
        }
        int strays = 0;
        EXPECT_EQ(DrawnRows(&strays), ExpectedRows(first));
        EXPECT_EQ(strays, 0);
        EXPECT_EQ(QuadsOf("res/images/notch_row.png").size(), static_cast<size_t>(std::min(kRows, count - first)));
        EXPECT_EQ(CounterGlyphs(), static_cast<int>(std::to_string(count).size()));
        if (count >= kRows) {
            EXPECT_EQ(Bar()->GetValue(), first);
        }
        bool lastInView = count - first <= kRows;
        float lastRowBottom = RowY(count - first - 1, 1.0f);
        for (int id : {CNotches::kPlus2, CNotches::kDnf, CNotches::kDelete}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(Control(id)->visible, lastInView);
            EXPECT_EQ(Control(id)->enabled, lastInView);
            if (lastInView) {
                EXPECT_GE(ControlRect(id).y1, lastRowBottom);
                EXPECT_LT(ControlRect(id).y1, lastRowBottom + notches->GetRowHeight());
            }
        }
    }

    std::unique_ptr<CNotches> notches;
    uint32_t plainColor = 0, countColor = 0, penaltyColor = 0;
};

TEST_F(NotchesTest, RefreshShowsTheEndOfTheListAsItGrowsAndShrinks) {
    // Each step starts scrolled to the top, so Refresh has to move the view.
    for (int count : {0, 1, 19, 20, 21, 45, 100, 46, 20, 3, 0}) {
        SCOPED_TRACE(testing::Message() << count << " solves");
        notches->Scroll(-1000);
        Fill(count);
        ExpectView(LastFirstRow());
    }
}

// A solve deleted from the menu may be anywhere: the view stays where the
// user put it, pulled back only as far as the shorter list needs.
TEST_F(NotchesTest, AfterADeletionTheViewStaysAsFarAsTheListAllows) {
    struct Case {
        const char* what;
        int count, start, deleted;
        int first;  // afterwards
    } cases[] = {
        {"scrolled back: the view stays", 45, 10, 30, 10},
        {"at the end: pulled back by one", 45, 25, 30, 24},
        {"at the end, the last deleted", 45, 25, 44, 24},
        {"twenty-one become twenty", 21, 1, 0, 0},
        {"a short list stays at the top", 12, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.count);
        notches->Scroll(c.start - notches->GetFirstRow());
        ASSERT_EQ(notches->GetFirstRow(), c.start);
        session.notches.erase(session.notches.begin() + c.deleted);
        Recalculate();
        notches->KeepInRange();
        EXPECT_EQ(notches->GetFirstRow(), c.first);
        Frame();
        EXPECT_EQ(QuadsOf("res/images/notch_row.png").size(),
                  static_cast<size_t>(std::min(kRows, Count() - c.first)));
        if (Count() >= kRows) {
            EXPECT_EQ(Bar()->GetValue(), c.first);
            EXPECT_EQ(Bar()->GetMaximum(), Count() - kRows);
        }
    }
}

TEST_F(NotchesTest, ScrollStaysWithinTheList) {
    struct Case {
        int count;
        std::vector<int> scrolls;  // from the end of the list
        int first;
    } cases[] = {
        {45, {-1}, 24},
        {45, {-25}, 0},
        {45, {-26}, 0},           // past the first solve
        {45, {-1000, 1}, 1},
        {45, {1}, 25},            // past the last full page
        {45, {-10, 11}, 25},
        {45, {-10, 9}, 24},
        {21, {-1, -1, 5}, 1},
        {20, {-1}, 0},            // one page exactly: nowhere to go
        {20, {1}, 0},
        {7, {-1}, 0},             // fewer than a page
        {7, {5}, 0},
        {0, {1}, 0},
        {0, {-1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " solves, first " << c.first);
        Fill(c.count);
        for (int rows : c.scrolls) notches->Scroll(rows);
        ExpectView(c.first);
    }
}

TEST_F(NotchesTest, TheArrowsAndTheThumbScrollWithinTheList) {
    Fill(45);
    for (int i = 0; i < 3; ++i) ClickControl(CNotches::kUp);
    ExpectView(22);
    for (int i = 0; i < 5; ++i) ClickControl(CNotches::kDown);
    ExpectView(25);

    const float top = ControlRect(CNotches::kScroll).y1, bottom = ControlRect(CNotches::kScroll).y2;
    DragThumbTo(top - 50);
    ExpectView(0);
    DragThumbTo((top + bottom) / 2);
    EXPECT_GT(notches->GetFirstRow(), 5);
    EXPECT_LT(notches->GetFirstRow(), 20);
    ExpectView(notches->GetFirstRow());
    DragThumbTo(bottom + 50);
    ExpectView(25);

    // Fewer solves than rows: neither arrows nor thumb move anything.
    Fill(7);
    ClickControl(CNotches::kUp);
    ClickControl(CNotches::kDown);
    DragThumbTo(bottom + 50);
    ExpectView(0);
    DragThumbTo(top - 50);
    ExpectView(0);
}

TEST_F(NotchesTest, PageUpAndPageDownMoveByAPageOnlyAsPlainKeys) {
    enum Modifier { kNone, kShift, kCtrl, kAlt };
    struct Case {
        const char* what;
        int count, start, key;
        Modifier modifier;
        bool held;
        int first;
    } cases[] = {
        {"Page Up", 65, 45, KEY_PAGEUP, kNone, false, 25},
        {"Page Down", 65, 5, KEY_PAGEDOWN, kNone, false, 25},
        {"Page Up near the top stops at the first solve", 65, 12, KEY_PAGEUP, kNone, false, 0},
        {"Page Down near the end stops at the last page", 65, 40, KEY_PAGEDOWN, kNone, false, 45},
        {"Page Down at the end", 65, 45, KEY_PAGEDOWN, kNone, false, 45},
        {"fewer solves than rows", 12, 0, KEY_PAGEUP, kNone, false, 0},
        {"fewer solves than rows", 12, 0, KEY_PAGEDOWN, kNone, false, 0},
        {"Shift only chooses a character", 65, 45, KEY_PAGEUP, kShift, false, 25},
        {"Ctrl, let go before the frame", 65, 45, KEY_PAGEUP, kCtrl, false, 45},
        {"Ctrl, held", 65, 5, KEY_PAGEDOWN, kCtrl, true, 5},
        {"Alt, let go before the frame", 65, 5, KEY_PAGEDOWN, kAlt, false, 5},
        {"Alt, held", 65, 45, KEY_PAGEUP, kAlt, true, 45},
    };
    const int modifiers[] = {0, KEYMOD_SHIFT, KEYMOD_CTRL, KEYMOD_ALT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.count);
        notches->Scroll(c.start - notches->GetFirstRow());
        ASSERT_EQ(notches->GetFirstRow(), c.start);
        Hover(0, 0);
        EXPECT_FALSE(Tap(c.key, modifiers[c.modifier], c.held));
        ExpectView(c.first);
    }
    // Twice from the end: a page each time.
    Fill(65);
    Tap(KEY_PAGEUP);
    Tap(KEY_PAGEUP);
    ExpectView(5);
}

TEST_F(NotchesTest, TheWheelScrollsOverTheListAndItsBarAndNowhereElse) {
    Fill(45);
    const float left = notches->GetLeft(), right = notches->GetRight();
    const float top = notches->GetTop(), bottom = notches->GetBottom();
    const qvxRect bar = ControlRect(CNotches::kScroll);
    struct Case {
        const char* where;
        int start;
        float x, y;
        int wheel;
        int first;
    } cases[] = {
        {"over a row, up", 25, RowX(), RowY(5), -1, 24},
        {"over a row, down", 10, RowX(), RowY(5), +1, 11},
        {"over a row, down at the end", 25, RowX(), RowY(5), +1, 25},
        {"over a row, up at the top", 0, RowX(), RowY(5), -1, 0},
        {"the top-left corner is inside", 25, left, top, -1, 24},
        {"just inside the bottom-right corner", 10, right - 0.5f, bottom - 0.5f, +1, 11},
        {"the right edge is outside", 25, right, RowY(5), -1, 25},
        {"the bottom edge is outside", 25, RowX(), bottom, -1, 25},
        {"left of the list", 25, left - 1, RowY(5), -1, 25},
        {"above the list", 25, RowX(), top - 1, -1, 25},
        {"far away", 10, 20, 20, +1, 10},
        // Over the scroll bar the bar's own rule holds: a turn up moves it
        // towards its maximum, the newest rows, and never past the last page.
        {"over the scroll bar, up", 10, (bar.x1 + bar.x2) / 2, RowY(10), -1, 11},
        {"over the scroll bar, down", 10, (bar.x1 + bar.x2) / 2, RowY(10), +1, 9},
        {"over the scroll bar, up at the end", 25, (bar.x1 + bar.x2) / 2, RowY(10), -1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        notches->Scroll(c.start - notches->GetFirstRow());
        ASSERT_EQ(notches->GetFirstRow(), c.start);
        EXPECT_FALSE(Wheel(c.x, c.y, c.wheel));
        ExpectView(c.first);
    }
}

TEST_F(NotchesTest, PlusTwoAndDnfChangeTheLastSolveAndAskForASave) {
    struct Case {
        const char* what;
        int count;
        int button;
        int before, after;
        bool solving;
    } cases[] = {
        {"+2 on a clean solve", 3, CNotches::kPlus2, FLAG_NONE, FLAG_PLUS2, false},
        {"+2 again takes it back", 3, CNotches::kPlus2, FLAG_PLUS2, FLAG_NONE, false},
        {"DNF on a clean solve", 3, CNotches::kDnf, FLAG_NONE, FLAG_DNF, false},
        {"DNF replaces +2", 3, CNotches::kDnf, FLAG_PLUS2, FLAG_DNF, false},
        {"DNF again, below a full page", 45, CNotches::kDnf, FLAG_DNF, FLAG_NONE, false},
        {"+2 replaces DNF, below a full page", 45, CNotches::kPlus2, FLAG_DNF, FLAG_PLUS2, false},
        {"not while a solve runs", 3, CNotches::kPlus2, FLAG_NONE, FLAG_NONE, true},
        {"not while a solve runs", 45, CNotches::kDnf, FLAG_PLUS2, FLAG_PLUS2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.count);
        session.notches.back().flag = c.before;
        std::vector<Notch> before = session.notches;
        CProfileData::Instance()->SetSolving(c.solving);
        ExpectView(LastFirstRow());  // places the buttons under the last row

        EXPECT_EQ(ClickControl(c.button), c.solving ? 0 : 1);
        EXPECT_EQ(session.notches.back().flag, c.after);
        for (int i = 0; i + 1 < c.count; ++i) EXPECT_EQ(session.notches[i].flag, before[i].flag) << i;
        EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
        ExpectView(LastFirstRow());  // the row shows the new penalty
        CProfileData::Instance()->SetSolving(false);
    }
}

// An attempt whose inspection ran out is a DNF of 0 s: +2 or a second DNF
// would make it a solve of 2.00 or 0.00.
TEST_F(NotchesTest, PenaltiesAreRefusedForAnAttemptWithoutATime) {
    for (int button : {CNotches::kPlus2, CNotches::kDnf}) {
        Fill(3);
        session.notches.back().time = 0.0f;
        session.notches.back().flag = FLAG_DNF;
        Frame();  // places the buttons under the last row
        EXPECT_EQ(ClickControl(button), 0) << "nothing to save";
        EXPECT_TRUE(notches->RefusedPenalty());
        EXPECT_EQ(session.notches.back().flag, FLAG_DNF);
        Frame();
        EXPECT_FALSE(notches->RefusedPenalty()) << "said once";
    }
}

TEST_F(NotchesTest, TheLastSolveButtonsDoNothingWithoutALastSolveInView) {
    const int ids[] = {CNotches::kPlus2, CNotches::kDnf, CNotches::kDelete};
    // An empty list from the start: the buttons were never placed.
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ClickControl(id), 0);
        EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    }

    // The one solve deleted: where its buttons were, nothing answers.
    Fill(1);
    ExpectView(0);
    std::vector<qvxRect> places;
    for (int id : ids) places.push_back(ControlRect(id));
    Fill(0);
    for (const qvxRect& r : places) {
        EXPECT_EQ(Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2), 0);
        EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    }

    // Paged away from the last solve: nothing answers where its buttons were.
    Fill(45);
    ExpectView(25);
    places.clear();
    for (int id : ids) places.push_back(ControlRect(id));
    Tap(KEY_PAGEUP);
    for (const qvxRect& r : places) {
        EXPECT_EQ(Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2), 0);
        EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    }
    ExpectView(5);

    // Nor when the button was pressed in view and the list paged away while
    // it was held: at the release the button is hidden.
    for (int id : ids) {
        SCOPED_TRACE(id);
        Fill(45);
        ExpectView(25);
        std::vector<Notch> before = session.notches;
        qvxRect r = ControlRect(id);
        Hover((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        engine.pressedKey = KEY_MOUSE_LEFT;
        engine.heldKeys.insert(KEY_MOUSE_LEFT);
        int saves = Frame();
        saves += Tap(KEY_PAGEUP);
        engine.heldKeys.erase(KEY_MOUSE_LEFT);
        saves += Frame();
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(session.notches.back().flag, before.back().flag);
        EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
        ExpectView(5);
    }
}

TEST_F(NotchesTest, DeletingAsksFirstAndOnlyForAPlainRequest) {
    enum Request { kButton, kKey };
    struct Case {
        const char* what;
        int count;
        Request request;
        int modifier;
        bool held, solving;
        bool asks;
    } cases[] = {
        {"the DEL button", 3, kButton, 0, false, false, true},
        {"the DEL button below a full page", 45, kButton, 0, false, false, true},
        {"the Delete key", 45, kKey, 0, false, false, true},
        {"Delete with Ctrl, let go before the frame", 45, kKey, KEYMOD_CTRL, false, false, false},
        {"Delete with Alt held", 45, kKey, KEYMOD_ALT, true, false, false},
        {"the Delete key on an empty list", 0, kKey, 0, false, false, false},
        {"the DEL button while a solve runs", 3, kButton, 0, false, true, false},
        {"the Delete key while a solve runs", 3, kKey, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        Fill(c.count);
        CProfileData::Instance()->SetSolving(c.solving);
        ExpectView(LastFirstRow());
        std::vector<Notch> before = session.notches;

        int saves = c.request == kButton ? ClickControl(CNotches::kDelete) : Tap(KEY_DELETE, c.modifier, c.held);
        EXPECT_EQ(saves, 0);
        CDialogConfirmation* confirmation = CDialogConfirmation::Instance();
        EXPECT_EQ(confirmation->IsVisible(), c.asks);
        if (c.asks) {
            EXPECT_EQ(confirmation->GetKind(), CSpinLap::kAskDelete);
        }
        // The panel only asks: the list is the same.
        ASSERT_EQ(session.notches.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(session.notches[i].flag, before[i].flag);
        CProfileData::Instance()->SetSolving(false);
    }
}

TEST_F(NotchesTest, HoverAndRightClickOnARowNameThatRowsSolve) {
    struct Case {
        const char* what;
        int count, start;
        float x;     // share of the list's width, 1 is its right edge
        int slot;
        float within;  // share of the row's height
        bool solving;
        int index;     // the row's solve; -1: no row
    } cases[] = {
        {"first row at the end of the list", 45, 25, 0.5f, 0, 0.5f, false, 25},
        {"last row at the end of the list", 45, 25, 0.5f, 19, 0.5f, false, 44},
        {"scrolled to the top", 45, 0, 0.5f, 3, 0.5f, false, 3},
        {"scrolled back a little", 45, 17, 0.1f, 8, 0.9f, false, 25},
        {"a row's top edge belongs to it", 45, 25, 0.5f, 7, 0.0f, false, 32},
        {"the last solve of a short list", 5, 0, 0.5f, 4, 0.5f, false, 4},
        {"an empty row", 5, 0, 0.5f, 12, 0.5f, false, -1},
        {"the list's right edge", 45, 25, 1.0f, 5, 0.5f, false, -1},
        {"not while a solve runs", 45, 25, 0.5f, 5, 0.5f, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        Fill(c.count);
        notches->Scroll(c.start - notches->GetFirstRow());
        ASSERT_EQ(notches->GetFirstRow(), c.start);
        CProfileData::Instance()->SetSolving(c.solving);
        float x = notches->GetLeft() + c.x * (notches->GetRight() - notches->GetLeft());
        float y = RowY(c.slot, c.within);

        Hover(x, y);
        Frame();
        EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), c.index);
        EXPECT_EQ(notches->RightClicked(), -1) << "no click yet";

        // The frame of the press asks for the row's menu, that frame only.
        engine.pressedKey = KEY_MOUSE_RIGHT;
        engine.heldKeys.insert(KEY_MOUSE_RIGHT);
        Frame();
        EXPECT_EQ(notches->RightClicked(), c.solving ? -1 : c.index);
        engine.heldKeys.erase(KEY_MOUSE_RIGHT);
        Frame();
        EXPECT_EQ(notches->RightClicked(), -1);
        // The panel opens no dialog of its own; a left click asks for nothing.
        EXPECT_FALSE(CComments::Instance()->IsVisible());
        engine.pressedKey = KEY_MOUSE_LEFT;
        Frame();
        EXPECT_EQ(notches->RightClicked(), -1);
        CProfileData::Instance()->SetSolving(false);
    }
}

TEST_F(NotchesTest, AnOpenDialogBlocksEveryInput) {
    for (bool comments : {false, true}) {
        SCOPED_TRACE(comments ? "comments" : "confirmation");
        Rebuild();
        Fill(45);
        notches->Scroll(-10);
        Frame();
        std::vector<Notch> before = session.notches;
        if (comments) {
            CComments::Instance()->Show(2);
        } else {
            CDialogConfirmation::Instance()->Show(CSpinLap::kAskExit, "Exit from timer?");
        }

        int saves = 0;
        saves += Tap(KEY_PAGEUP);
        saves += Tap(KEY_PAGEDOWN);
        saves += Wheel(RowX(), RowY(5), -1);
        saves += Wheel(RowX(), RowY(5), +1);
        saves += ClickControl(CNotches::kUp);
        saves += ClickControl(CNotches::kDown);
        DragThumbTo(ControlRect(CNotches::kScroll).y1 - 50);
        EXPECT_EQ(notches->GetFirstRow(), 15);

        // Back at the end, with the last solve's buttons in view.
        notches->Refresh();
        Frame();
        saves += ClickControl(CNotches::kPlus2);
        saves += ClickControl(CNotches::kDnf);
        saves += ClickControl(CNotches::kDelete);
        saves += Tap(KEY_DELETE);
        engine.pressedKey = KEY_MOUSE_RIGHT;
        Hover(RowX(), RowY(5));
        saves += Frame();
        EXPECT_EQ(notches->RightClicked(), -1);
        Hover(RowX(), RowY(6));
        saves += Frame();

        EXPECT_EQ(saves, 0);
        EXPECT_EQ(notches->GetFirstRow(), 25);
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(session.notches[i].flag, before[i].flag) << i;
        EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), -1);
        // Neither dialog replaced by the other nor opened again on another solve.
        EXPECT_EQ(CComments::Instance()->IsVisible(), comments);
        EXPECT_EQ(CComments::Instance()->GetIndex(), comments ? 2 : 0);
        EXPECT_EQ(CDialogConfirmation::Instance()->IsVisible(), !comments);
        if (!comments) {
            EXPECT_EQ(CDialogConfirmation::Instance()->GetKind(), CSpinLap::kAskExit);
        }
    }
}

}  // namespace
