// CPuzzles driven frame by frame through the fake engine: selection and the
// strip's top, the slide and its speed, the ends of the strip, buttons,
// wheel, digit keys, hover and click, dialogs and the disabled state.
#include <cmath>
#include <memory>

#include "app/panels/puzzles.h"
#include "puzzles/catalogue.h"
#include "support/panel_test_support.h"

namespace {

// The strip's origin is (60, 150) and the icons are 64 x 64 with their hot
// spot in the middle, so the strip's hit area is x 28..92, y 118..422 and
// icon k of the visible four is centred at (60, 150 + 76 k).
constexpr float kStripX = 60.0f, kStripY = 150.0f;
constexpr float kPitch = 76.0f;

const char* const kPuzzlesScript =
    "Animation animPuzzles { texture = \"icons.png\" rect = 0, 0, 64, 64 frames = 11\n"
    "    hotspot = 32, 32 position = 60, 150 }\n"
    "Sprite sprSelection { texture = \"selection.png\" rect = 0, 0, 72, 72 hotspot = 36, 36 }\n"
    "Sprite sprMaskUp { texture = \"maskup.png\" rect = 0, 0, 80, 20 position = 20, 100 }\n"
    "Sprite sprMaskDn { texture = \"maskdn.png\" rect = 0, 0, 80, 20 position = 20, 430 }\n"
    "Animation btnPrev { texture = \"prev.png\" rect = 0, 0, 40, 20 frames = 3 position = 40, 60 }\n"
    "Animation btnNext { texture = \"next.png\" rect = 0, 0, 40, 20 frames = 3 position = 40, 460 }\n";

// Centres of the two buttons.
constexpr float kPrevX = 60.0f, kPrevY = 70.0f;
constexpr float kNextX = 60.0f, kNextY = 470.0f;

struct Icon {
    int puzzle;  // the animation frame drawn
    float x, y, scale;
};

class PuzzlesTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine.files["res/puzzles/resources"] = kPuzzlesScript;
        engine.textureSizes["icons.png"] = {64 * kPuzzleCount, 64};
        engine.textureSizes["selection.png"] = {72, 72};
        engine.textureSizes["maskup.png"] = {80, 20};
        engine.textureSizes["maskdn.png"] = {80, 20};
        engine.textureSizes["prev.png"] = {120, 20};
        engine.textureSizes["next.png"] = {120, 20};
        puzzles = std::make_unique<CPuzzles>();
    }
    void TearDown() override {
        puzzles.reset();
        PanelTest::TearDown();
    }

    // One frame as the timing screen runs it: the tooltip's update first, the
    // selector's update, its pointer and its render, then the frame ends.
    void Frame() {
        CTooltip::Instance()->Update(engine.delta);
        puzzles->Update();
        puzzles->AfterInput();
        engine.ClearDrawn();
        puzzles->Render();
        engine.EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Hover(float x, float y) {
        engine.cursorX = x;
        engine.cursorY = y;
    }
    void WheelOverStrip(int delta) {
        Hover(kStripX, kStripY + kPitch);
        engine.wheel = delta;
        Frame();
    }
    // Press and release over a button; the slide starts in the second frame.
    void ClickButton(float x, float y) {
        Hover(x, y);
        engine.heldKeys.insert(KEY_MOUSE_LEFT);
        engine.pressedKey = KEY_MOUSE_LEFT;
        Frame();
        engine.heldKeys.erase(KEY_MOUSE_LEFT);
        Frame();
    }
    void ClickAt(float x, float y) {
        Hover(x, y);
        engine.pressedKey = KEY_MOUSE_LEFT;
        Frame();
    }
    void PressKey(int key) {
        engine.pressedKey = key;
        Frame();
    }

    // The icons of the strip drawn in the last frame, top to bottom.
    std::vector<Icon> Strip() const {
        std::vector<Icon> icons;
        for (const DrawnQuad& quad : QuadsOf("icons.png")) {
            if (quad.centerX != kStripX) continue;
            icons.push_back({static_cast<int>(std::lround(quad.texX * kPuzzleCount)), quad.centerX, quad.centerY,
                             quad.width / 64.0f});
        }
        return icons;
    }
    // The puzzles of a strip at rest with `top` as its first icon.
    void ExpectStillAt(int top) {
        Hover(0, 0);
        Frame();
        std::vector<Icon> icons = Strip();
        ASSERT_EQ(icons.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(icons[k].puzzle, top + k);
            EXPECT_FLOAT_EQ(icons[k].y, kStripY + kPitch * k);
        }
    }
    // The frame of the header icon at (200, 74), or -1 when none is drawn.
    int HeaderPuzzle() const {
        for (const DrawnQuad& quad : QuadsOf("icons.png")) {
            if (quad.centerX == 200.0f && quad.centerY == 74.0f) {
                return static_cast<int>(std::lround(quad.texX * kPuzzleCount));
            }
        }
        return -1;
    }
    // The frame a button shows: 0 normal, 1 hovered.
    int ButtonFrame(const char* file) const {
        std::vector<DrawnQuad> quads = QuadsOf(file);
        return quads.size() == 1 ? static_cast<int>(std::lround(quads[0].texX * 3)) : -1;
    }

    std::unique_ptr<CPuzzles> puzzles;
};

TEST_F(PuzzlesTest, StartsWithNothingSelectedAndTheStripAtTheTop) {
    EXPECT_EQ(puzzles->GetSelected(), kNoPuzzle);
    ExpectStillAt(0);
    EXPECT_EQ(HeaderPuzzle(), -1);
    EXPECT_TRUE(QuadsOf("selection.png").empty());
}

TEST_F(PuzzlesTest, SelectClampsAndShowsTheSelectedPuzzle) {
    struct Case {
        int index, selected, top;
    } cases[] = {
        {9, 9, 7},  {3, 3, 3}, {0, 0, 0}, {7, 7, 7}, {10, 10, 7}, {-5, 0, 0}, {99, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        puzzles->Select(c.index);
        EXPECT_EQ(puzzles->GetSelected(), c.selected);
        ExpectStillAt(c.top);
        EXPECT_EQ(HeaderPuzzle(), c.selected);
        // The selection frame sits on the selected icon's place.
        std::vector<DrawnQuad> frames = QuadsOf("selection.png");
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_FLOAT_EQ(frames[0].centerY, kStripY + kPitch * (c.selected - c.top));
    }
}

TEST_F(PuzzlesTest, SlideMovesSixHundredEightPixelsPerSecond) {
    puzzles->Select(0);
    engine.delta = 0.05f;  // 30.4 pixels a frame

    WheelOverStrip(+1);  // towards higher indexes: the strip moves up
    for (float offset : {0.0f, -30.4f, -60.8f}) {
        SCOPED_TRACE(offset);
        std::vector<Icon> icons = Strip();
        ASSERT_EQ(icons.size(), 5u);  // one more while sliding
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(icons[k].puzzle, k);
            EXPECT_NEAR(icons[k].y, kStripY + kPitch * k + offset, 1e-3);
        }
        Frame();
    }
    // The fourth frame passes -76: the slide ends one icon further on.
    std::vector<Icon> icons = Strip();
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[0].puzzle, 1);
    EXPECT_FLOAT_EQ(icons[0].y, kStripY);

    WheelOverStrip(-1);  // back: the icon above comes down into view
    icons = Strip();
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[0].puzzle, 0);
    EXPECT_FLOAT_EQ(icons[0].y, kStripY - kPitch);
    Frames(3);
    ExpectStillAt(0);
}

TEST_F(PuzzlesTest, SlidesStopAtTheEndsOfTheStrip) {
    enum Request { kWheelUp, kWheelDown, kPrev, kNext };
    struct Case {
        const char* what;
        int select;
        Request request;
        int topAfter;
    } cases[] = {
        {"wheel up at the top", 0, kWheelUp, 0},
        {"btnPrev at the top", 0, kPrev, 0},
        {"wheel down at the bottom", 9, kWheelDown, 7},
        {"btnNext at the bottom", 9, kNext, 7},
        {"btnNext at the top", 0, kNext, 1},
        {"wheel down at the top", 0, kWheelDown, 1},
        {"btnPrev at the bottom", 9, kPrev, 6},
        {"wheel up at the bottom", 9, kWheelUp, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        puzzles->Select(c.select);
        switch (c.request) {
            case kWheelUp: WheelOverStrip(-1); break;
            case kWheelDown: WheelOverStrip(+1); break;
            case kPrev: ClickButton(kPrevX, kPrevY); break;
            case kNext: ClickButton(kNextX, kNextY); break;
        }
        Frames(10);
        ExpectStillAt(c.topAfter);
    }
}

TEST_F(PuzzlesTest, ButtonsAreLiveOnlyWhereASlideIsPossible) {
    struct Case {
        int select;
        bool prevLive, nextLive;
    } cases[] = {{0, false, true}, {3, true, true}, {9, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        puzzles->Select(c.select);
        // A live button shows its hovered frame under the cursor.
        Hover(kPrevX, kPrevY);
        Frames(2);
        EXPECT_EQ(ButtonFrame("prev.png"), c.prevLive ? 1 : 0);
        Hover(kNextX, kNextY);
        Frames(2);
        EXPECT_EQ(ButtonFrame("next.png"), c.nextLive ? 1 : 0);
    }

    // Sliding to the bottom end leaves btnNext dead there.
    puzzles->Select(5);
    WheelOverStrip(+1);
    Frames(10);
    WheelOverStrip(+1);
    Frames(10);
    ExpectStillAt(7);
    Hover(kNextX, kNextY);
    Frames(2);
    EXPECT_EQ(ButtonFrame("next.png"), 0);
}

TEST_F(PuzzlesTest, ARequestDuringASlideIsDropped) {
    engine.delta = 0.02f;  // 12.16 pixels a frame: the requests below all fall inside one slide
    puzzles->Select(3);
    WheelOverStrip(+1);
    Frame();

    // Neither the same direction nor the other one restarts or turns the slide.
    WheelOverStrip(+1);
    std::vector<Icon> icons = Strip();
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_NEAR(icons[0].y, kStripY - 24.32f, 1e-3);
    WheelOverStrip(-1);
    ClickButton(kPrevX, kPrevY);
    Frames(10);
    ExpectStillAt(4);
}

TEST_F(PuzzlesTest, ClickSelectsOnlyWhileTheStripIsNearlyStill) {
    // 2.432 pixels a frame: the slide is at -2.4, -4.9 and -7.3 in the
    // frames after it starts.
    struct Case {
        int framesIntoSlide;  // 0: no slide at all
        bool selects;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    engine.delta = 0.004f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesIntoSlide);
        puzzles->Select(0);
        float offset = 0.0f;
        if (c.framesIntoSlide > 0) {
            WheelOverStrip(+1);
            Frames(c.framesIntoSlide - 1);
            offset = -2.432f * c.framesIntoSlide;
        }
        ClickAt(kStripX, kStripY + 2 * kPitch + offset);
        EXPECT_EQ(puzzles->GetSelected(), c.selects ? 2 : 0);
        Frames(40);
    }
}

TEST_F(PuzzlesTest, ClickingAnIconSelectsItWithoutMovingTheStrip) {
    puzzles->Select(4);
    ClickAt(kStripX + 20, kStripY + 3 * kPitch - 20);
    EXPECT_EQ(puzzles->GetSelected(), 7);
    ExpectStillAt(4);
    EXPECT_EQ(HeaderPuzzle(), 7);
}

TEST_F(PuzzlesTest, DigitKeysStepOrPickACube) {
    struct Case {
        int start;
        int key;
        int selected;
    } cases[] = {
        {3, '0', 4},          {10, '0', 10},        {3, '1', 2},          {0, '1', 0},
        {kNoPuzzle, '0', 10}, {kNoPuzzle, '1', 10}, {9, '2', PUZZLE_2X2X2}, {0, '5', PUZZLE_5X5X5},
        {0, '7', PUZZLE_7X7X7}, {4, '8', 4},        {4, '9', 4},          {4, 'a', 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << static_cast<char>(c.key));
        puzzles.reset();
        puzzles = std::make_unique<CPuzzles>();
        if (c.start != kNoPuzzle) puzzles->Select(c.start);
        PressKey(c.key);
        EXPECT_EQ(puzzles->GetSelected(), c.selected);
        if (c.selected != c.start) ExpectStillAt(c.selected < 7 ? c.selected : 7);
    }
}

TEST_F(PuzzlesTest, ADigitKeyDuringASlideNeverCarriesTheStripPastAnEnd) {
    // The key moves the strip to the new selection's top while a slide
    // towards that end is under way.
    struct Case {
        int select, wheel, key, selected, top;
    } cases[] = {
        {6, +1, '0', PUZZLE_PYRAMINX, 7},  // sliding to top 7; Pyraminx puts it there already
        {1, -1, '2', PUZZLE_2X2X2, 0},     // sliding to top 0; 2x2x2 puts it there already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        puzzles->Select(c.select);
        WheelOverStrip(c.wheel);
        PressKey(c.key);
        Frames(10);
        EXPECT_EQ(puzzles->GetSelected(), c.selected);
        ExpectStillAt(c.top);
    }
}

TEST_F(PuzzlesTest, HoverEnlargesTheIconAndNamesItsPuzzle) {
    puzzles->Select(0);
    Hover(kStripX + 31, kStripY + kPitch);  // inside icon 1, at its right edge
    Frame();
    std::vector<Icon> icons = Strip();
    ASSERT_EQ(icons.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(icons[k].scale, k == 1 ? 1.05f : 1.0f) << k;
    EXPECT_EQ(CTooltip::Instance()->GetText(), kPuzzleFullNames[1]);

    Hover(kStripX + 32, kStripY + kPitch);  // the right edge itself is outside
    Frames(30);
    for (const Icon& icon : Strip()) EXPECT_FLOAT_EQ(icon.scale, 1.0f);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "");
}

TEST_F(PuzzlesTest, OpenDialogsBlockInputButTheSlideCompletes) {
    struct Case {
        const char* dialog;
        bool comments;  // else the confirmation
    } cases[] = {{"confirmation", false}, {"comments", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        puzzles->Select(0);
        WheelOverStrip(+1);
        if (c.comments) {
            CComments::Instance()->Show(0);
        } else {
            CDialogConfirmation::Instance()->Show(1, "Export session to HTML and start new one?");
        }

        Hover(0, 0);
        Frames(30);        // long enough for the earlier tooltip to fade out
        ExpectStillAt(1);  // the slide in progress still ended

        Hover(kStripX, kStripY + kPitch);
        Frame();
        for (const Icon& icon : Strip()) EXPECT_FLOAT_EQ(icon.scale, 1.0f);
        EXPECT_EQ(CTooltip::Instance()->GetText(), "");

        ClickAt(kStripX, kStripY + kPitch);
        PressKey('4');
        WheelOverStrip(+1);
        ClickButton(kNextX, kNextY);
        Frames(10);
        EXPECT_EQ(puzzles->GetSelected(), 0);
        ExpectStillAt(1);

        puzzles.reset();
        CComments::DestroyInstance();
        CDialogConfirmation::DestroyInstance();
        puzzles = std::make_unique<CPuzzles>();
    }
}

TEST_F(PuzzlesTest, DisabledSelectorSlidesAndNamesButSelectsNothing) {
    puzzles->Select(0);
    WheelOverStrip(+1);
    puzzles->SetEnabled(false);
    Frames(10);
    ExpectStillAt(1);

    Hover(kStripX, kStripY + kPitch);
    Frame();
    EXPECT_EQ(CTooltip::Instance()->GetText(), kPuzzleFullNames[2]);
    EXPECT_FLOAT_EQ(Strip()[1].scale, 1.05f);

    ClickAt(kStripX, kStripY + kPitch);
    PressKey('4');
    WheelOverStrip(+1);
    ClickButton(kNextX, kNextY);
    Frames(10);
    EXPECT_EQ(puzzles->GetSelected(), 0);
    ExpectStillAt(1);

    puzzles->SetEnabled(true);
    ClickAt(kStripX, kStripY + kPitch);
    EXPECT_EQ(puzzles->GetSelected(), 2);
}

TEST_F(PuzzlesTest, DrawsStripThenMasksThenHeaderThenButtons) {
    puzzles->Select(9);  // top 7: Megaminx is the third icon
    Hover(0, 0);
    Frame();
    std::vector<std::string> order;
    for (const Quad& quad : engine.quads) {
        std::string name = quad.tex ? quad.tex->name : "";
        if (name == "icons.png" && (quad.v[0].x + quad.v[2].x) / 2.0f == 200.0f) name = "header";
        if (order.empty() || order.back() != name) order.push_back(name);
    }
    // The selection frame goes under the selected icon, the third one.
    std::vector<std::string> expected = {"icons.png",  "selection.png", "icons.png", "maskup.png",
                                         "maskdn.png", "header",        "prev.png",  "next.png"};
    EXPECT_EQ(order, expected);
}

}  // namespace
