// qvxGUIManager: routing of mouse, keyboard and focus to its controls, driven
// frame by frame through the fake engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "helpers/qvxGUIManager.h"
#include "helpers/qvxGUIObject.h"
#include "helpers/qvxSprite.h"
#include "support/fake_engine.h"

namespace {

using Events = std::vector<std::string>;

// A control that writes every call into a shared journal as "<id>:<event>".
class Probe : public qvxGUIObject {
public:
    Probe(int controlId, float x1, float y1, float x2, float y2, Events* journal) : m_journal(journal) {
        id = controlId;
        rect.Set(x1, y1, x2, y2);
    }
    void Render() override { Note("render"); }
    // The manager polls this during Enter and Leave transitions; tests clear it to hold a
    // transition open and set it to let the transition end.
    bool IsFinished() override { return finished; }
    void Enter() override { Note("enter"); }
    void Leave() override { Note("leave"); }
    void OnFocus(bool gained) override { Note(gained ? "focus+" : "focus-"); }
    void OnHover(bool entered) override { Note(entered ? "hover+" : "hover-"); }
    // Coordinates are cut to whole numbers for the journal. The tests show them relative to the
    // control's rect: at screen (250, 20), a control starting at x 200 logs "move 50,20". A true
    // answer counts as an activation, so Update returns this control's id.
    bool OnCursorMove(float x, float y) override {
        Note("move " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
        return activateOnMove;
    }
    // A press answers with activateOnPress and a release with activateOnRelease. This lets a test
    // make exactly one edge of the click activate.
    bool OnLeftButton(bool down) override {
        Note(down ? "left+" : "left-");
        return down ? activateOnPress : activateOnRelease;
    }
    bool OnRightButton(bool down) override {
        Note(down ? "right+" : "right-");
        return false;
    }
    bool OnWheel(int delta) override {
        Note("wheel " + std::to_string(delta));
        return false;
    }
    bool OnKey(int key, int chr) override {
        Note("key " + std::to_string(key) + "/" + std::to_string(chr));
        return activateOnKey;
    }

    // finished starts true so that Enter and Leave end at once unless a test holds them open. The
    // activate flags start false so routing runs through every event of a frame.
    bool finished = true;
    bool activateOnPress = false;
    bool activateOnRelease = false;
    bool activateOnMove = false;
    bool activateOnKey = false;

private:
    // Entries carry the control's id so that one journal shared by several probes still shows
    // which control got each call.
    void Note(const std::string& what) { m_journal->push_back(std::to_string(id) + ":" + what); }
    Events* m_journal;
};

// Each test gets a fresh fake engine, an empty journal and a manager, and drives it one Update at
// a time.
class GUIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is installed before the manager is made. The manager holds an engine
        // reference, as the reference-count test shows.
        engine.Install();
        gui = std::make_unique<qvxGUIManager>();
    }

    // The manager takes the probe. The returned pointer is only for setting flags while the
    // control stays in the manager, and it dangles once the control is removed or the manager is
    // replaced.
    Probe* Add(int id, float x1, float y1, float x2, float y2) {
        auto* probe = new Probe(id, x1, y1, x2, y2, &journal);
        gui->AddControl(probe);
        return probe;
    }
    // One frame with the cursor at (x, y) and the given buttons held.
    int Frame(float x, float y, bool left = false, bool right = false) {
        // Held keys are cleared every frame, so a button counts as up unless the call passes it
        // again. A press is one frame with it held and a release is the next frame without it.
        engine.cursorX = x;
        engine.cursorY = y;
        engine.heldKeys.clear();
        if (left) engine.heldKeys.insert(KEY_MOUSE_LEFT);
        if (right) engine.heldKeys.insert(KEY_MOUSE_RIGHT);
        int result = gui->Update(engine.delta);
        // EndFrame runs only after Update has read this frame's input.
        engine.EndFrame();
        return result;
    }
    // The cursor is parked at (-100, -100), outside every control the tests add, so only the key
    // reaches the manager and no hover or move entries appear.
    int Key(int key, int chr = 0) {
        engine.pressedKey = key;
        engine.typedChar = chr;
        return Frame(-100, -100);
    }
    // The journal since the last call, then cleared.
    Events Take() {
        // Swapping hands back everything logged and leaves the journal empty in one step.
        Events taken;
        taken.swap(journal);
        return taken;
    }

    FakeEngine engine;
    Events journal;
    std::unique_ptr<qvxGUIManager> gui;
};

TEST_F(GUIManagerTest, ControlsAndTheManagerHoldOneEngineReferenceEach) {
    // "before" already counts the manager's reference from SetUp. Two controls add two, giving
    // before + 2. Resetting the manager drops both controls and itself, giving before + 2 - 3 =
    // before - 1.
    int before = Engine_ReferenceCount();
    Add(1, 0, 0, 10, 10);
    Add(2, 0, 0, 10, 10);
    EXPECT_EQ(Engine_ReferenceCount(), before + 2);
    gui.reset();
    EXPECT_EQ(Engine_ReferenceCount(), before - 1);
}

TEST_F(GUIManagerTest, PressThenReleaseOffTheControlStillGoesToThePressedOne) {
    Add(1, 0, 0, 100, 50);
    Probe* other = Add(2, 200, 0, 300, 50);
    // Had the release been routed to this control, Update would return 2 instead of the 0 checked
    // below.
    other->activateOnRelease = true;  // must not be asked

    Frame(10, 10);
    EXPECT_EQ(Take(), (Events{"1:hover+", "1:move 10,10"}));
    Frame(10, 10, true);
    EXPECT_EQ(Take(), (Events{"1:focus+", "1:left+", "1:move 10,10"}));
    // Dragged over the other control: the pressed one keeps getting the cursor,
    // in its own coordinates, and nobody else is hovered.
    Frame(250, 20, true);
    // Control 1 starts at (0, 0), so its own coordinates equal the screen's, even outside its
    // rect.
    EXPECT_EQ(Take(), (Events{"1:move 250,20"}));
    EXPECT_EQ(Frame(250, 20), 0);
    EXPECT_EQ(Take(), (Events{"1:left-", "1:move 250,20"}));
    // With both buttons up the capture is over: the control under the cursor
    // takes the hover on the next frame.
    Frame(250, 20);
    // Control 2 starts at x 200, so screen x 250 becomes 50 in its coordinates.
    EXPECT_EQ(Take(), (Events{"1:hover-", "2:hover+", "2:move 50,20"}));
}

TEST_F(GUIManagerTest, CaptureLastsUntilBothButtonsAreUp) {
    Add(1, 0, 0, 100, 50);
    Add(2, 200, 0, 300, 50);
    Frame(10, 10, true);
    Frame(10, 10, true, true);
    Take();
    // With the right button still held, control 1 keeps the capture and gets the left release
    // here. The right release follows on the next frame.
    Frame(250, 10, false, true);  // left released, right still held
    EXPECT_EQ(Take(), (Events{"1:left-", "1:move 250,10"}));
    Frame(250, 10, false, false);
    EXPECT_EQ(Take(), (Events{"1:right-", "1:move 250,10"}));
    Frame(250, 10);
    EXPECT_EQ(Take(), (Events{"1:hover-", "2:hover+", "2:move 50,10"}));
}

TEST_F(GUIManagerTest, EventsOfOneFrameComeInOrderAndStopAtTheFirstActivation) {
    Probe* probe = Add(7, 0, 0, 100, 100);
    Frame(5, 5);
    Take();
    engine.wheel = -2;
    Frame(6, 7, true, true);
    // Per-frame order is focus, left, right, wheel, then cursor move. The focus comes with the
    // press.
    EXPECT_EQ(Take(), (Events{"7:focus+", "7:left+", "7:right+", "7:wheel -2", "7:move 6,7"}));

    probe->activateOnRelease = true;
    engine.wheel = 1;
    // The return value is the id of the control that activated, 7 here.
    EXPECT_EQ(Frame(6, 7), 7);
    // The release answered true: the wheel and the cursor are not delivered.
    EXPECT_EQ(Take(), (Events{"7:left-"}));
}

TEST_F(GUIManagerTest, TheControlAddedLastGetsTheMouseWhereControlsOverlap) {
    Add(1, 0, 0, 100, 100);
    Probe* top = Add(2, 50, 50, 150, 150);
    top->activateOnPress = true;
    Frame(60, 60);
    EXPECT_EQ(Frame(60, 60, true), 2);
    // The press activated, so no move was sent on that frame. Screen (60, 60) minus control 2's
    // origin (50, 50) gives the logged 10,10.
    EXPECT_EQ(Take(), (Events{"2:hover+", "2:move 10,10", "2:focus+", "2:left+"}));

    // Where only the lower one lies, it gets the mouse.
    Frame(20, 20);
    // Still captured by control 2, so (20, 20) is sent relative to its origin (50, 50) as -30,-30.
    EXPECT_EQ(Take(), (Events{"2:left-", "2:move -30,-30"}));
    Frame(20, 20);
    EXPECT_EQ(Take(), (Events{"2:hover-", "1:hover+", "1:move 20,20"}));
}

TEST_F(GUIManagerTest, DisabledControlsAreTransparentToTheMouse) {
    Add(1, 0, 0, 100, 100);
    Probe* top = Add(2, 0, 0, 100, 100);
    // enabled belongs to qvxGUIObject; the disabled top control is skipped, so control 1
    // underneath gets hover, focus and press.
    top->enabled = false;
    Frame(10, 10, true);
    EXPECT_EQ(Take(), (Events{"1:hover+", "1:focus+", "1:left+", "1:move 10,10"}));
    // Leaving every control clears the hover.
    Frame(10, 10);
    Take();
    Frame(500, 500);
    EXPECT_EQ(Take(), (Events{"1:hover-"}));
    // With the cursor over no control, nothing is delivered and Update returns 0.
    EXPECT_EQ(Frame(500, 500), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GUIManagerTest, AControlDisabledWhileHeldLetsGoButActivatesNothing) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled while held" : "still enabled");
        // A new manager for each round drops the last round's controls, so ids and capture start
        // clean.
        gui = std::make_unique<qvxGUIManager>();
        Probe* button = Add(1, 0, 0, 100, 50);
        button->activateOnRelease = true;
        Frame(10, 10, true);
        if (disabled) gui->EnableControl(1, false);  // say, the list scrolled it away
        Take();
        // Even with activateOnRelease set, a control disabled while held yields 0 on release.
        EXPECT_EQ(Frame(10, 10), disabled ? 0 : 1);
        EXPECT_EQ(Take(), (Events{"1:left-"})) << "the release still reaches it";
    }
}

TEST_F(GUIManagerTest, AnInvisibleEnabledControlGetsTheMouseButNeverTheFocus) {
    Probe* hidden = Add(3, 0, 0, 100, 100);
    hidden->visible = false;
    hidden->activateOnPress = true;
    EXPECT_EQ(Frame(10, 10, true), 3);
    // The press activated, which is why no move entry follows.
    EXPECT_EQ(Take(), (Events{"3:hover+", "3:left+"}));
    EXPECT_EQ(gui->GetFocus(), 0);
    gui->SetFocus(3);
    // SetFocus on an invisible control leaves the focus empty rather than on it.
    EXPECT_EQ(gui->GetFocus(), 0);
    gui->SetNavigationMode(NAV_UPDOWN | NAV_CYCLED);
    Key(KEY_DOWN);
    EXPECT_EQ(gui->GetFocus(), 0);
    // Nor is it drawn.
    Take();
    gui->Render();
    EXPECT_EQ(Take(), Events{});
}

TEST_F(GUIManagerTest, ArrowKeysMoveTheFocusOnlyAsTheModeAllows) {
    // Controls 1..5; 2 is static and 4 is disabled, so the focusable ones are
    // 1, 3 and 5.
    struct Case {
        const char* what;
        int mode;
        int startFocus;  // 0: nothing focused
        int key;
        int focusAfter;
        bool reachesOnKey;
    };
    // Short local names keep the rows of the case table readable.
    const int up = KEY_UP, down = KEY_DOWN;
    const int left = KEY_LEFT, right = KEY_RIGHT;
    const Case cases[] = {
        {"down skips the static control", NAV_UPDOWN, 1, down, 3, false},
        {"down skips the disabled control", NAV_UPDOWN, 3, down, 5, false},
        {"up goes back over both", NAV_UPDOWN, 5, up, 3, false},
        {"down at the end stops", NAV_UPDOWN, 5, down, 5, false},
        {"up at the start stops", NAV_UPDOWN, 1, up, 1, false},
        {"down at the end wraps when cycled", NAV_UPDOWN | NAV_CYCLED, 5, down, 1, false},
        {"up at the start wraps when cycled", NAV_UPDOWN | NAV_CYCLED, 1, up, 5, false},
        {"left goes to the control", NAV_UPDOWN, 3, left, 3, true},
        {"right goes to the control", NAV_UPDOWN, 3, right, 3, true},
        {"left moves in left-right mode", NAV_LEFTRIGHT, 3, left, 1, false},
        {"right moves in left-right mode", NAV_LEFTRIGHT, 3, right, 5, false},
        {"down goes to the control in left-right mode", NAV_LEFTRIGHT, 3, down, 3, true},
        {"no mode: arrows go to the control", 0, 3, up, 3, true},
        {"up with no focus wraps to the last", NAV_UPDOWN, 0, up, 5, false},
        {"down with no focus starts after the first", NAV_UPDOWN, 0, down, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gui = std::make_unique<qvxGUIManager>();
        // Controls sit at x = 100·id, 50 wide and non-overlapping. Keys do not depend on
        // positions, but each control still needs its own rect.
        for (int id = 1; id <= 5; ++id) Add(id, id * 100.0f, 0, id * 100.0f + 50, 50);
        gui->FindControl(2)->isStatic = true;
        gui->FindControl(4)->enabled = false;
        gui->SetNavigationMode(c.mode);
        // startFocus 0 leaves nothing focused, which the last two cases rely on.
        gui->SetFocus(c.startFocus);
        EXPECT_EQ(gui->GetFocus(), c.startFocus);
        Take();
        Key(c.key);
        EXPECT_EQ(gui->GetFocus(), c.focusAfter);
        bool reached = false;
        // Any ":key " entry means the arrow went to the focused control instead of moving the
        // focus.
        for (const std::string& e : Take()) {
            if (e.find(":key ") != std::string::npos) reached = true;
        }
        EXPECT_EQ(reached, c.reachesOnKey);
    }
}

TEST_F(GUIManagerTest, FocusChangesAreAnnouncedToBothControls) {
    gui->SetNavigationMode(NAV_UPDOWN);
    Add(1, 0, 0, 10, 10);
    Add(2, 0, 20, 10, 30);
    gui->SetFocus(1);
    EXPECT_EQ(Take(), (Events{"1:focus+"}));
    Key(KEY_DOWN);
    EXPECT_EQ(Take(), (Events{"1:focus-", "2:focus+"}));
    gui->SetFocus(2);  // already focused: nothing
    EXPECT_TRUE(Take().empty());
    // An unknown id does not keep the old focus: control 2 is told it lost it and GetFocus reports
    // 0.
    gui->SetFocus(99);  // no such control: the focus goes
    EXPECT_EQ(Take(), (Events{"2:focus-"}));
    EXPECT_EQ(gui->GetFocus(), 0);
}

TEST_F(GUIManagerTest, ArrowsFindNothingWhenNoControlCanTakeTheFocus) {
    gui->SetNavigationMode(NAV_UPDOWN);
    // Each of the three rules that bar focus is applied to one control, so the arrows must find
    // none of them.
    Add(1, 0, 0, 10, 10)->isStatic = true;
    Add(2, 0, 20, 10, 30)->enabled = false;
    Add(3, 0, 40, 10, 50)->visible = false;
    Key(KEY_DOWN);
    Key(KEY_UP);
    EXPECT_EQ(gui->GetFocus(), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GUIManagerTest, KeysReachTheFocusedControlButMouseButtonCodesNever) {
    Probe* probe = Add(4, 0, 0, 10, 10);
    Key('x', 'x');  // nothing focused yet
    EXPECT_TRUE(Take().empty());
    gui->SetFocus(4);
    Take();
    // Mouse button codes arriving as the pressed key are never passed to OnKey.
    for (int code : {KEY_MOUSE_LEFT, KEY_MOUSE_RIGHT, KEY_MOUSE_MIDDLE}) Key(code);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Key('x', 'X'), 0);
    // The key code and the typed character go through separately: 'x' is 120 and 'X' is 88.
    EXPECT_EQ(Take(), (Events{"4:key 120/88"}));
    probe->activateOnKey = true;
    EXPECT_EQ(Key(13, 13), 4);
}

TEST_F(GUIManagerTest, TransitionsWaitForEveryControlThenLeavingReportsMinusOne) {
    Probe* a = Add(1, 0, 0, 100, 100);
    Probe* b = Add(2, 200, 0, 300, 100);
    a->activateOnPress = true;

    a->finished = false;
    gui->Enter();
    EXPECT_EQ(Take(), (Events{"1:enter", "2:enter"}));
    // While entering, nothing is routed.
    EXPECT_EQ(Frame(10, 10, true), 0);
    EXPECT_TRUE(Take().empty());
    Frame(10, 10);
    a->finished = true;
    // The same frame that sees every control finished also routes the press, which activates
    // control 1.
    EXPECT_EQ(Frame(10, 10, true), 1);  // entering ended: routing goes on in the same frame
    Frame(10, 10);
    Take();

    gui->SetFocus(1);
    b->finished = false;
    gui->Leave();
    EXPECT_EQ(Take(), (Events{"1:leave", "2:leave"}));
    // Leave drops the focus at once, before the transition ends.
    EXPECT_EQ(gui->GetFocus(), 0);
    EXPECT_EQ(Frame(10, 10), 0);
    EXPECT_EQ(Frame(10, 10, true), 0);
    b->finished = true;
    // Once every control has finished leaving, Update reports -1 on every frame, even with a
    // press. Only Enter ends this.
    EXPECT_EQ(Frame(10, 10), -1);
    EXPECT_EQ(Frame(10, 10, true), -1);
    gui->Enter();
    EXPECT_NE(Frame(10, 10), -1);
}

TEST_F(GUIManagerTest, RenderDrawsVisibleControlsInOrderThenTheCursor) {
    Add(1, 0, 0, 10, 10);
    Add(2, 0, 0, 10, 10)->visible = false;
    Add(3, 0, 0, 10, 10);
    // A sprite with no texture is enough here; the test checks only where its quad goes.
    qvxSprite cursor(nullptr, 0, 0, 16, 16);
    gui->SetCursor(&cursor);
    Frame(40, 30);
    Take();
    engine.ClearDrawn();
    gui->Render();
    EXPECT_EQ(Take(), (Events{"1:render", "3:render"}));
    ASSERT_EQ(engine.quads.size(), 1u);
    // The cursor is drawn after the visible controls, as one quad whose first vertex is at the
    // cursor position from the last frame.
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 40);
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, 30);

    // With the cursor reported outside the window, no cursor quad is drawn.
    engine.cursorInside = false;
    engine.ClearDrawn();
    gui->Render();
    EXPECT_TRUE(engine.quads.empty());
}

TEST_F(GUIManagerTest, ControlsAreFoundMovedShownEnabledAndRemovedById) {
    Add(1, 0, 0, 10, 20);
    Add(2, 50, 50, 60, 60);
    // MoveControl keeps the size: the 10×20 rect moves from (0, 0) to span 100..110 and 200..220.
    gui->MoveControl(1, 100, 200);
    const qvxRect& r = gui->FindControl(1)->rect;
    EXPECT_FLOAT_EQ(r.x1, 100);
    EXPECT_FLOAT_EQ(r.y1, 200);
    EXPECT_FLOAT_EQ(r.x2, 110);
    EXPECT_FLOAT_EQ(r.y2, 220);
    // MoveAll shifts every rect by the offsets, so control 2 goes from 50 to 45 on x1 and from 60
    // to 65 on y2.
    gui->MoveAll(-5, 5);
    EXPECT_FLOAT_EQ(gui->FindControl(2)->rect.x1, 45);
    EXPECT_FLOAT_EQ(gui->FindControl(2)->rect.y2, 65);
    gui->ShowControl(2, false);
    gui->EnableControl(2, false);
    EXPECT_FALSE(gui->FindControl(2)->visible);
    EXPECT_FALSE(gui->FindControl(2)->enabled);

    int before = Engine_ReferenceCount();
    gui->RemoveControl(1);
    EXPECT_EQ(gui->FindControl(1), nullptr);
    // Removal releases the control's engine reference.
    EXPECT_EQ(Engine_ReferenceCount(), before - 1);
    gui->RemoveControl(1);  // gone already: nothing
    Add(3, 0, 0, 10, 10);
    gui->Render();
    // Only 3 renders. 1 is gone and 2 is hidden, and the add after two removals still reaches the
    // list.
    EXPECT_EQ(Take(), (Events{"3:render"}));  // 2 is hidden; the list is intact
}

TEST_F(GUIManagerTest, RemovingThePressedControlLeavesTheOthersWorking) {
    Add(1, 0, 0, 100, 100);
    Probe* other = Add(2, 200, 0, 300, 100);
    other->activateOnPress = true;
    Frame(10, 10, true);
    gui->RemoveControl(1);
    Take();
    // With control 1 removed, its capture is dropped. Only the later release and fresh press are
    // checked, and they activate control 2 and give it the focus.
    Frame(250, 10, true);  // still held: no capture left, the other is hovered
    Frame(250, 10);
    EXPECT_EQ(Frame(250, 10, true), 2);
    EXPECT_EQ(gui->GetFocus(), 2);
}

}  // namespace
