// CSolveMenu with the pack's own script: where it opens, what a press of a
// mouse button and the keys choose or close, the entries a solve without a
// time cannot take, and what it draws for the highlight, the greyed entries
// and the tick.
//
// Input comes as the fastest finger gives it: a key or a button pressed and
// released between two frames, reported pressed in one frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/solve_menu.h"
#include "engine/core/texture_list.h"
#include "helpers/vertex_color.h"
#include "session/session_records.h"
#include "support/pack_scripts.h"
#include "support/widget_fixture.h"

namespace {

constexpr int kReturn = 13, kEscape = 27;
// The menu's size and its first entry's box in the pack's script.
constexpr float kWidth = 176.0f, kHeight = 157.0f;
constexpr float kEntryX = 7.0f, kEntryY = 34.0f, kEntryHeight = 23.0f;
// The colours the menu draws with, from the pack's theme.
constexpr uint32_t kHighlight = 0xFF1E6E4E, kGreyed = 0xFF5C6470, kTick = 0xFF3DDC97;

class SolveMenuTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ServePackScript(engine, "res/tooltip/solvemenu.res"));
        menu = std::make_unique<CSolveMenu>();
        for (const std::string& line : engine.log) EXPECT_EQ(line.find("(EE)"), std::string::npos) << line;
    }
    void TearDown() override {
        menu.reset();
        WidgetFixture::TearDown();
    }

    // Opens on solve 11 with its corner at (200, 150), the pointer there.
    void OpenAt(float x = 200.0f, float y = 150.0f, bool timed = true, int32_t flag = FLAG_NONE,
                const std::string& title = "Solve 12 (14.32)") {
        engine.cursorX = x;
        engine.cursorY = y;
        menu->Open(11, title, flag, timed, x, y);
    }
    // The middle of entry `entry` on the screen.
    float EntryX(int entry) const {
        const WidgetBox box = menu->EntryBox(entry);
        return box.x + box.width / 2;
    }
    float EntryY(int entry) const {
        const WidgetBox box = menu->EntryBox(entry);
        return box.y + box.height / 2;
    }
    // One frame: the pointer at (x, y), `key` pressed (a key or a mouse
    // button), the menu's update, its drawing; answers the update.
    int Frame(float x, float y, int key = 0) {
        engine.cursorX = x;
        engine.cursorY = y;
        engine.pressedKey = key;
        if (IsMouseButton(key)) engine.heldKeys.insert(key);
        const int chosen = menu->Update();
        engine.ClearDrawn();
        menu->Render();
        engine.EndFrame();
        engine.heldKeys.clear();
        return chosen;
    }
    int Key(int key) { return Frame(engine.cursorX, engine.cursorY, key); }

    std::unique_ptr<CSolveMenu> menu;
};

TEST_F(SolveMenuTest, OpensAtThePointerAndStaysOnTheScreen) {
    struct Case {
        const char* what;
        float x, y;
        float left, top;
    } cases[] = {
        {"room right and below", 200, 150, 200, 150},
        {"the time list at the right edge: left of the pointer", 717, 250, 717 - kWidth, 250},
        {"the chart near the bottom: above the pointer", 300, 480, 300, 480 - kHeight},
        {"the bottom right corner", 790, 590, 790 - kWidth, 590 - kHeight},
        {"the top left corner", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAt(c.x, c.y);
        EXPECT_TRUE(menu->IsOpen());
        EXPECT_FLOAT_EQ(menu->GetBox().x, c.left);
        EXPECT_FLOAT_EQ(menu->GetBox().y, c.top);
        EXPECT_FLOAT_EQ(menu->GetBox().width, kWidth);
        EXPECT_FLOAT_EQ(menu->GetBox().height, kHeight);
        EXPECT_FLOAT_EQ(menu->EntryBox(CSolveMenu::kDelete).x, c.left + kEntryX);
        EXPECT_FLOAT_EQ(menu->EntryBox(CSolveMenu::kDelete).y, c.top + kEntryY + 4 * kEntryHeight);
    }
    // A title longer than its box widens the menu, still inside the screen.
    OpenAt(700, 100, true, FLAG_NONE, "Solve 123456 (9999:59.99)");
    EXPECT_GT(menu->GetBox().width, kWidth);
    EXPECT_LE(menu->GetBox().x + menu->GetBox().width, 800.0f);
    EXPECT_FLOAT_EQ(menu->EntryBox(CSolveMenu::kOk).width, menu->GetBox().width - 2 * kEntryX);
    EXPECT_EQ(menu->GetTitle(), "Solve 123456 (9999:59.99)");
}

TEST_F(SolveMenuTest, APressOnAnEntryChoosesItAndAPressOutsideCloses) {
    struct Case {
        const char* what;
        bool timed;
        int entry;       // where the press lands; kNone: outside the menu
        int button;
        int chosen;
        bool staysOpen;
    } cases[] = {
        {"OK", true, CSolveMenu::kOk, KEY_MOUSE_LEFT, CSolveMenu::kOk, false},
        {"+2", true, CSolveMenu::kPlus2, KEY_MOUSE_LEFT, CSolveMenu::kPlus2, false},
        {"DNF", true, CSolveMenu::kDnf, KEY_MOUSE_LEFT, CSolveMenu::kDnf, false},
        {"Comment", true, CSolveMenu::kComment, KEY_MOUSE_LEFT, CSolveMenu::kComment, false},
        {"Delete", true, CSolveMenu::kDelete, KEY_MOUSE_LEFT, CSolveMenu::kDelete, false},
        {"the right button chooses as well", true, CSolveMenu::kDnf, KEY_MOUSE_RIGHT, CSolveMenu::kDnf, false},
        {"OK greyed out", false, CSolveMenu::kOk, KEY_MOUSE_LEFT, CSolveMenu::kNone, true},
        {"+2 greyed out", false, CSolveMenu::kPlus2, KEY_MOUSE_LEFT, CSolveMenu::kNone, true},
        {"DNF of a solve without a time", false, CSolveMenu::kDnf, KEY_MOUSE_LEFT, CSolveMenu::kDnf, false},
        {"outside, left button", true, CSolveMenu::kNone, KEY_MOUSE_LEFT, CSolveMenu::kNone, false},
        {"outside, middle button", true, CSolveMenu::kNone, KEY_MOUSE_MIDDLE, CSolveMenu::kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAt(200, 150, c.timed);
        const float x = c.entry == CSolveMenu::kNone ? 150.0f : EntryX(c.entry);
        const float y = c.entry == CSolveMenu::kNone ? 200.0f : EntryY(c.entry);
        Frame(x, y);  // the pointer comes first, as a person's does
        EXPECT_TRUE(menu->IsOpen());
        EXPECT_EQ(Frame(x, y, c.button), c.chosen);
        EXPECT_EQ(menu->IsOpen(), c.staysOpen);
        EXPECT_EQ(menu->GetIndex(), 11);
    }
    // The title is no entry: a press on it keeps the menu open.
    OpenAt(200, 150);
    EXPECT_EQ(Frame(210, 160, KEY_MOUSE_LEFT), CSolveMenu::kNone);
    EXPECT_TRUE(menu->IsOpen());
    // A closed menu chooses nothing.
    Key(kEscape);
    EXPECT_EQ(Frame(EntryX(CSolveMenu::kOk), EntryY(CSolveMenu::kOk), KEY_MOUSE_LEFT), CSolveMenu::kNone);
}

TEST_F(SolveMenuTest, ArrowsMoveOverTheEntriesThatCanBeChosenAndReturnChooses) {
    struct Case {
        const char* what;
        bool timed;
        std::vector<int> keys;
        int highlighted;  // after the keys
    } cases[] = {
        {"Down from nothing: the first", true, {KEY_DOWN}, CSolveMenu::kOk},
        {"Up from nothing: the last", true, {KEY_UP}, CSolveMenu::kDelete},
        {"round the bottom", true, {KEY_UP, KEY_DOWN}, CSolveMenu::kOk},
        {"round the top", true, {KEY_DOWN, KEY_UP}, CSolveMenu::kDelete},
        {"three down", true, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, CSolveMenu::kDnf},
        {"greyed entries are passed over", false, {KEY_DOWN}, CSolveMenu::kDnf},
        {"... both ways", false, {KEY_UP, KEY_UP, KEY_UP}, CSolveMenu::kDnf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAt(200, 150, c.timed);
        EXPECT_EQ(menu->GetHighlighted(), CSolveMenu::kNone);
        EXPECT_EQ(Key(kReturn), CSolveMenu::kNone) << "nothing highlighted yet";
        EXPECT_TRUE(menu->IsOpen());
        for (int key : c.keys) EXPECT_EQ(Key(key), CSolveMenu::kNone);
        EXPECT_EQ(menu->GetHighlighted(), c.highlighted);
        EXPECT_EQ(Key(kReturn), c.highlighted);
        EXPECT_FALSE(menu->IsOpen());
    }
    OpenAt();
    Key(KEY_DOWN);
    EXPECT_EQ(Key(kEscape), CSolveMenu::kNone);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(SolveMenuTest, ThePointerHighlightsWhenItMovesAndARestingOneLeavesTheArrowsAlone) {
    OpenAt(200, 150, false);
    Frame(EntryX(CSolveMenu::kComment), EntryY(CSolveMenu::kComment));
    EXPECT_EQ(menu->GetHighlighted(), CSolveMenu::kComment);
    Key(KEY_DOWN);
    Frame(engine.cursorX, engine.cursorY);  // the pointer rests
    EXPECT_EQ(menu->GetHighlighted(), CSolveMenu::kDelete);
    Frame(EntryX(CSolveMenu::kPlus2), EntryY(CSolveMenu::kPlus2));  // a greyed entry
    EXPECT_EQ(menu->GetHighlighted(), CSolveMenu::kNone);
    Frame(EntryX(CSolveMenu::kDnf), EntryY(CSolveMenu::kDnf));
    EXPECT_EQ(menu->GetHighlighted(), CSolveMenu::kDnf);
    Frame(600, 500);  // off the menu
    EXPECT_EQ(menu->GetHighlighted(), CSolveMenu::kNone);
}

TEST_F(SolveMenuTest, DrawsTheHighlightTheGreyedEntriesAndTheTickOfThePenalty) {
    struct Case {
        const char* what;
        bool timed;
        int32_t flag;
        int ticked;
    } cases[] = {
        {"no penalty", true, FLAG_NONE, CSolveMenu::kOk},
        {"+2", true, FLAG_PLUS2, CSolveMenu::kPlus2},
        {"a DNF without a time", false, FLAG_DNF, CSolveMenu::kDnf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAt(200, 150, c.timed, c.flag);
        Frame(EntryX(CSolveMenu::kComment), EntryY(CSolveMenu::kComment));
        ASSERT_TRUE(menu->IsOpen());

        // The card: nine pieces over the menu, its corners as big as the
        // image has them however large the menu.
        const WidgetBox box = menu->GetBox();
        std::vector<const Quad*> card;
        for (const Quad& quad : engine.quads)
            if (quad.tex && quad.tex->name == "res/images/window_card.png") card.push_back(&quad);
        ASSERT_EQ(card.size(), 9u);
        EXPECT_FLOAT_EQ(card[0]->v[0].x, box.x);
        EXPECT_FLOAT_EQ(card[0]->v[0].y, box.y);
        EXPECT_FLOAT_EQ(card[0]->v[2].x - card[0]->v[0].x, 20.0f);
        EXPECT_FLOAT_EQ(card[0]->v[2].y - card[0]->v[0].y, 20.0f);
        EXPECT_FLOAT_EQ(card[8]->v[2].x, box.x + box.width);
        EXPECT_FLOAT_EQ(card[8]->v[2].y, box.y + box.height);
        EXPECT_FLOAT_EQ(card[8]->v[2].x - card[8]->v[0].x, 20.0f);

        // The highlight fills the hovered entry's box.
        Drawn fill = QuadsOfColor(kHighlight);
        const WidgetBox comment = menu->EntryBox(CSolveMenu::kComment);
        ASSERT_EQ(fill.count, 1);
        EXPECT_FLOAT_EQ(fill.x1, comment.x);
        EXPECT_FLOAT_EQ(fill.y1, comment.y);
        EXPECT_FLOAT_EQ(fill.x2, comment.x + comment.width);
        EXPECT_FLOAT_EQ(fill.y2, comment.y + comment.height);

        // "OK" and "+2" in the greyed colour only for a solve without a time.
        Drawn greyed = QuadsOfColor(kGreyed);
        if (c.timed) {
            EXPECT_EQ(greyed.count, 0);
        } else {
            EXPECT_EQ(greyed.count, 4);  // O, K, +, 2
            EXPECT_GE(greyed.y1, menu->EntryBox(CSolveMenu::kOk).y);
            EXPECT_LE(greyed.y2, menu->EntryBox(CSolveMenu::kDnf).y);
        }

        // One tick, at the right end of the penalty's entry.
        Drawn tick = QuadsOfColor(kTick);
        const WidgetBox ticked = menu->EntryBox(c.ticked);
        ASSERT_EQ(tick.count, 1);
        EXPECT_GT(tick.CentreY(), ticked.y);
        EXPECT_LT(tick.CentreY(), ticked.y + ticked.height);
        EXPECT_GT(tick.CentreX(), ticked.x + ticked.width * 0.8f);
    }
    // Closed, it draws nothing.
    Key(kEscape);
    EXPECT_TRUE(engine.quads.empty());
}

}  // namespace
