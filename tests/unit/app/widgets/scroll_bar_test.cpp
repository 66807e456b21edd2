// CGUIScrollBar: geometry, range and value rules, dragging, the wheel and
// where the thumb is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/widgets/gui_scroll_bar.h"
#include "helpers/qvxGUIManager.h"
#include "support/fake_engine.h"

namespace {

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        engine.textureSizes["thumb.png"] = {64, 32};
        qvxTexture* tex = engine.Texture_LoadFile("thumb.png", 0, false);
        // A 16 x 20 thumb in three frames, anchored at its centre.
        thumb = std::make_unique<qvxAnimation>(tex, 3, 0.0f, 0.0f, 0.0f, 16.0f, 20.0f);
        thumb->SetHotSpot(8, 10);
        thumb->SetPosition(700, 100);
        gui = std::make_unique<qvxGUIManager>();
    }
    void TearDown() override {
        gui.reset();
        thumb.reset();
    }
    // A vertical bar at (700, 100) with a 320-pixel track: travel 300.
    CGUIScrollBar* AddVertical(int id = 9) {
        auto* bar = new CGUIScrollBar(id, 320.0f, thumb.get(), true);
        gui->AddControl(bar);
        return bar;
    }
    int Frame(float x, float y, bool left, int wheel = 0) {
        engine.cursorX = x;
        engine.cursorY = y;
        engine.wheel = wheel;
        engine.heldKeys.clear();
        if (left) engine.heldKeys.insert(KEY_MOUSE_LEFT);
        int result = gui->Update(engine.delta);
        engine.EndFrame();
        return result;
    }
    // Where the thumb's hot spot was drawn, and with which frame.
    void Drawn(CGUIScrollBar* bar, float* x, float* y, int* frame) {
        engine.ClearDrawn();
        bar->Render();
        ASSERT_EQ(engine.quads.size(), 1u);
        *x = engine.quads[0].v[0].x + 8;
        *y = engine.quads[0].v[0].y + 10;
        *frame = bar->GetAnimation().GetFrame();
    }

    FakeEngine engine;
    std::unique_ptr<qvxAnimation> thumb;
    std::unique_ptr<qvxGUIManager> gui;
};

TEST_F(ScrollBarTest, TheTrackSetsTheRectangleAndTheStartingRange) {
    CGUIScrollBar vertical(1, 320.0f, thumb.get(), true);
    EXPECT_FLOAT_EQ(vertical.rect.x1, 700);
    EXPECT_FLOAT_EQ(vertical.rect.y1, 100);
    EXPECT_FLOAT_EQ(vertical.rect.x2, 716);
    EXPECT_FLOAT_EQ(vertical.rect.y2, 420);
    EXPECT_EQ(vertical.GetMinimum(), 0);
    EXPECT_EQ(vertical.GetMaximum(), 320);
    EXPECT_EQ(vertical.GetValue(), 0);

    CGUIScrollBar horizontal(2, 50, 60, 200.0f, thumb.get(), false);
    EXPECT_FLOAT_EQ(horizontal.rect.x1, 50);
    EXPECT_FLOAT_EQ(horizontal.rect.y1, 60);
    EXPECT_FLOAT_EQ(horizontal.rect.x2, 250);
    EXPECT_FLOAT_EQ(horizontal.rect.y2, 80);
    EXPECT_FALSE(horizontal.IsVertical());
}

TEST_F(ScrollBarTest, SetValueKeepsTheValueInTheRangeAndTheMaximumWinsWhenInverted) {
    CGUIScrollBar bar(1, 320.0f, thumb.get(), true);
    struct Case { int minimum, maximum, value, expected; };
    const Case cases[] = {
        {0, 5, 3, 3},   {0, 5, -1, 0},  {0, 5, 6, 5},
        {-4, -2, 0, -2}, {-4, -2, -9, -4},
        {5, 0, 3, 0},   {5, 0, 9, 0},   {5, 0, -1, 0},  // inverted: always the maximum
        {3, 3, 7, 3},
    };
    for (const Case& c : cases) {
        bar.SetRange(c.minimum, c.maximum);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetValue(), c.expected) << c.minimum << ".." << c.maximum << " set " << c.value;
    }
    // SetRange alone leaves the value as it is, even outside the new range.
    bar.SetRange(0, 100);
    bar.SetValue(80);
    bar.SetRange(0, 10);
    EXPECT_EQ(bar.GetValue(), 80);
}

TEST_F(ScrollBarTest, DraggingMapsTheThumbCentreToTheValueAndReportsEveryMove) {
    CGUIScrollBar* bar = AddVertical();
    bar->SetRange(0, 5);
    // Pressing reports the bar at once.
    EXPECT_EQ(Frame(708, 110, false), 0);
    EXPECT_EQ(Frame(708, 110, true), 9);
    EXPECT_TRUE(bar->IsPressed());

    struct Case { float y; int expected; };
    const Case cases[] = {
        {100 + 10 + 150, 2},   // half-way: 2.5 truncated
        {100 + 10 + 300, 5},   // end of the travel
        {100 + 10 + 59, 0},    // just under one step (60 pixels)
        {100 + 10 + 60, 1},
        {40, 0},               // above the track, outside the bar
        {100 + 5, 0},          // within the first half thumb
        {900, 5},              // below the track
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Frame(300, c.y, true), 9) << c.y;
        EXPECT_EQ(bar->GetValue(), c.expected) << c.y;
    }
    // Released: moving no longer changes anything nor reports the bar.
    Frame(708, 200, false);
    int value = bar->GetValue();
    EXPECT_EQ(Frame(708, 300, false), 0);
    EXPECT_EQ(bar->GetValue(), value);
}

TEST_F(ScrollBarTest, AnInvertedRangeDragsFromTheMinimumDownToTheMaximum) {
    CGUIScrollBar* bar = AddVertical();
    bar->SetRange(5, 0);
    Frame(708, 110, false);
    Frame(708, 110, true);
    Frame(708, 100 + 10 + 300, true);
    EXPECT_EQ(bar->GetValue(), 0);
    Frame(708, 100 + 10 + 150, true);
    EXPECT_EQ(bar->GetValue(), 2);  // 5 - 2.5, truncated toward zero
}

TEST_F(ScrollBarTest, AHorizontalBarFollowsTheCursorAcross) {
    auto* bar = new CGUIScrollBar(3, 100, 500, 316.0f, thumb.get(), false);  // thumb 16 wide: travel 300
    gui->AddControl(bar);
    bar->SetRange(0, 300);
    Frame(105, 505, false);
    Frame(105, 505, true);
    Frame(100 + 8 + 123, 900, true);
    EXPECT_EQ(bar->GetValue(), 123);
}

TEST_F(ScrollBarTest, TheWheelOverTheBarMovesTheValueAndIsClamped) {
    CGUIScrollBar* bar = AddVertical();
    bar->SetRange(0, 3);
    Frame(708, 150, false);
    // The engine reports the wheel turned up as a negative delta: the value
    // moves towards the maximum.
    EXPECT_EQ(Frame(708, 150, false, -2), 9);
    EXPECT_EQ(bar->GetValue(), 2);
    Frame(708, 150, false, -5);
    EXPECT_EQ(bar->GetValue(), 3);
    Frame(708, 150, false, 1);
    EXPECT_EQ(bar->GetValue(), 2);
    Frame(708, 150, false, 9);
    EXPECT_EQ(bar->GetValue(), 0);
    // Not over the bar: nothing.
    EXPECT_EQ(Frame(100, 150, false, -1), 0);
    EXPECT_EQ(bar->GetValue(), 0);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnAlongTheTravelWithTheFrameOfItsState) {
    CGUIScrollBar* bar = AddVertical();
    bar->SetRange(10, 20);
    struct Case { int value; float y; };
    const Case cases[] = {{10, 110}, {15, 260}, {20, 410}};
    float x, y;
    int frame;
    for (const Case& c : cases) {
        bar->SetValue(c.value);
        Drawn(bar, &x, &y, &frame);
        EXPECT_FLOAT_EQ(x, 708);
        EXPECT_FLOAT_EQ(y, c.y) << c.value;
        EXPECT_EQ(frame, 0);
    }

    Frame(708, 150, false);
    Drawn(bar, &x, &y, &frame);
    EXPECT_EQ(frame, 1);  // hovered
    Frame(708, 150, true);
    Frame(300, 150, true);
    Drawn(bar, &x, &y, &frame);
    EXPECT_EQ(frame, 2);  // pressed, even with the cursor away

    // An inverted range shows the thumb at the end of the travel.
    bar->SetRange(5, 0);
    bar->SetValue(3);
    Drawn(bar, &x, &y, &frame);
    EXPECT_FLOAT_EQ(y, 410);
}

TEST_F(ScrollBarTest, AnEmptyRangeKeepsTheThumbAtTheStartAndTheValueAtTheBound) {
    CGUIScrollBar* bar = AddVertical();
    bar->SetRange(4, 4);
    bar->SetValue(9);
    EXPECT_EQ(bar->GetValue(), 4);
    float x, y;
    int frame;
    Drawn(bar, &x, &y, &frame);
    EXPECT_FALSE(std::isnan(y));
    EXPECT_FLOAT_EQ(y, 110);
    Frame(708, 110, false);
    Frame(708, 110, true);
    Frame(708, 300, true);
    EXPECT_EQ(bar->GetValue(), 4);
}

TEST_F(ScrollBarTest, ATrackNoLongerThanTheThumbCannotBeDraggedAnywhere) {
    auto* bar = new CGUIScrollBar(4, 0, 0, 20.0f, thumb.get(), true);  // travel 0
    gui->AddControl(bar);
    bar->SetRange(0, 10);
    Frame(5, 5, false);
    Frame(5, 5, true);
    Frame(5, 15, true);
    EXPECT_EQ(bar->GetValue(), 0);
}

}  // namespace
