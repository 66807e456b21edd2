// CChart driven frame by frame through the fake engine: scale and placement
// of the points, the window of solves that fit, wheel scrolling and Shift spacing,
// hover with its guide line, tooltip and right click, dialogs, and a very
// long list.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "app/panels/chart.h"
#include "app/panels/statistics_view.h"
#include "session/wca_statistics.h"
#include "support/panel_test_support.h"

namespace {

// The chart area of the test script: x 100, y 400, 400 wide, 120 high, so
// the default spacing is 20 pixels.
constexpr float kLeft = 100.0f, kTop = 400.0f, kWidth = 400.0f, kHeight = 120.0f;
constexpr float kBottom = kTop + kHeight;

constexpr uint32_t kAxis = 0x9BFFFFFF;
constexpr uint32_t kTimeLine = 0xFF5AFF5A;
constexpr uint32_t kGuide = 0x9BFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;

const char* const kChartScript =
    "; the chart's resources, small enough to check by hand\n"
    "Sprite sprDot { texture = \"dot.png\" rect = 0, 0, 8, 8 hotspot = 4, 4 }\n"
    "Sprite sprSquare { texture = \"square.png\" rect = 0, 0, 12, 12 hotspot = 6, 6 }\n"
    "Sprite posChart { rect = 100, 400, 400, 120 }\n"
    "FontX fntFont { filename = \"sans.ttf\" size = 12 }\n";

struct Dot {
    float x, y, scale;
    uint32_t argb;
};

class ChartTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine.files["res/chart/resources"] = kChartScript;
        engine.textureSizes["dot.png"] = {8, 8};
        engine.textureSizes["square.png"] = {12, 12};
    }
    void TearDown() override {
        chart.reset();
        PanelTest::TearDown();
    }

    // Solve i takes i + 1 seconds, so the worst is `count` seconds and, when
    // `count` divides 120, every point lies on a whole pixel.
    void AddRamp(int count) {
        for (int i = static_cast<int>(session.notches.size()); i < count; ++i) AddSolve(static_cast<float>(i + 1));
        Recalculate();
    }
    // The solve a point of the ramp belongs to, read back from its height.
    int RampIndexAt(float y) const {
        int count = static_cast<int>(session.notches.size());
        return count - 1 - static_cast<int>(std::lround((y - kTop) * count / kHeight));
    }

    void Build() { chart = std::make_unique<CChart>(); }

    // One frame: the chart's update, its pointer and its render, as the
    // timing screen calls them.
    void Frame() {
        chart->Update();
        chart->AfterInput();
        engine.ClearDrawn();
        chart->Render();
        engine.EndFrame();
    }
    void Wheel(int delta, float x, float y, bool shift, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.cursorX = x;
            engine.cursorY = y;
            engine.wheel = delta;
            if (shift) engine.heldKeys.insert(KEY_ANY_SHIFT);
            Frame();
            engine.heldKeys.erase(KEY_ANY_SHIFT);
        }
    }
    // Draws a frame with the cursor far away and returns the points.
    std::vector<Dot> Points() {
        engine.cursorX = 0.0f;
        engine.cursorY = 0.0f;
        Frame();
        return DrawnDots();
    }
    std::vector<Dot> DrawnDots() const {
        std::vector<Dot> dots;
        for (const DrawnQuad& quad : QuadsOf("dot.png")) {
            dots.push_back({quad.centerX, quad.centerY, quad.width / 8.0f, quad.argb});
        }
        return dots;
    }

    std::unique_ptr<CChart> chart;
};

TEST_F(ChartTest, EmptyListDrawsNothing) {
    Build();
    Frame();
    EXPECT_TRUE(engine.lines.empty());
    EXPECT_TRUE(engine.quads.empty());
}

TEST_F(ChartTest, SingleSolveIsScaledByTheCeilingOfItsTime) {
    struct Case {
        float time;
        int flag;
        float y;  // the scale is the whole seconds above the plotted time
    } cases[] = {
        {13.0f, FLAG_NONE, kTop},                                         // on the top line
        {12.5f, FLAG_NONE, std::floor(kTop + kHeight * 0.5f / 13.0f)},    // half a second below it
        {11.0f, FLAG_PLUS2, kTop},                                        // plotted as 13
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        session.notches.clear();
        AddSolve(c.time, c.flag);
        Recalculate();
        Build();
        std::vector<Dot> dots = Points();
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_FLOAT_EQ(dots[0].x, kLeft);
        EXPECT_FLOAT_EQ(dots[0].y, c.y);
        EXPECT_FLOAT_EQ(dots[0].scale, 1.5f);  // the first and the last solve at once
        EXPECT_TRUE(LinesOf(kTimeLine).empty());
        // The two axis lines reach 10 pixels past the area on both sides.
        std::vector<FakeEngine::Line> axes = LinesOf(kAxis);
        ASSERT_EQ(axes.size(), 2u);
        EXPECT_FLOAT_EQ(axes[0].x1, kLeft - 10.0f);
        EXPECT_FLOAT_EQ(axes[0].x2, kLeft + kWidth + 10.0f);
        EXPECT_FLOAT_EQ(axes[0].y1, kTop);
        EXPECT_FLOAT_EQ(axes[1].y1, kBottom);
        chart.reset();
    }
}

TEST_F(ChartTest, LabelsShowTheScaleAtTheTopAndZeroAtTheBottomLeftOfThePlot) {
    // The glyphs of the two labels, told apart by their height on screen;
    // the top label is the scale, whole seconds, in the time format.
    struct Case {
        float worst;
        size_t topGlyphs;
    } cases[] = {
        {12.5f, 5},  // "13.00"
        {59.5f, 8},  // "01:00.00": rounded up into the minutes
    };
    engine.files["sans.ttf"] = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worst);
        session.notches.clear();
        AddSolve(1.0f);
        AddSolve(c.worst);
        Recalculate();
        Build();
        Points();
        size_t top = 0, bottom = 0;
        float rightmost = 0.0f, topInk[2] = {1e9f, -1e9f}, bottomInk[2] = {1e9f, -1e9f};
        for (const Quad& quad : engine.quads) {
            if (!quad.tex || !quad.tex->name.empty()) continue;  // glyphs live on an unnamed atlas
            float middle = (quad.v[0].y + quad.v[2].y) / 2.0f;
            float* ink = middle < kTop + kHeight / 2.0f ? topInk : bottomInk;
            ++(ink == topInk ? top : bottom);
            ink[0] = std::min(ink[0], quad.v[0].y);
            ink[1] = std::max(ink[1], quad.v[2].y);
            rightmost = std::max(rightmost, quad.v[1].x);
        }
        EXPECT_EQ(top, c.topGlyphs);
        EXPECT_EQ(bottom, 5u);  // "00.00"
        // Right-aligned left of the axis lines' overhang, clear of the plot
        // where the line and the points would cover them.
        EXPECT_LE(rightmost, kLeft - 10.0f - 4.0f + 1.0f);
        EXPECT_GE(rightmost, kLeft - 10.0f - 4.0f - 4.0f);
        // Each level with its axis line.
        EXPECT_NEAR((topInk[0] + topInk[1]) / 2.0f, kTop, 3.0f);
        EXPECT_NEAR((bottomInk[0] + bottomInk[1]) / 2.0f, kBottom, 3.0f);
        chart.reset();
    }
}

TEST_F(ChartTest, DefaultSpacingShowsExactlyTheLastTwentyOnePoints) {
    AddRamp(30);
    Build();
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 21u);
    for (size_t k = 0; k < dots.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(dots[k].x, kLeft + 20.0f * k);  // the 21st lands on the right edge
        EXPECT_EQ(RampIndexAt(dots[k].y), 9 + static_cast<int>(k));
        EXPECT_EQ(dots[k].argb, kWhite);
        // Only the list's last solve is larger here: its first one is scrolled away.
        EXPECT_FLOAT_EQ(dots[k].scale, k == 20 ? 1.5f : 1.0f);
    }
    // The time line joins neighbouring points.
    std::vector<FakeEngine::Line> segments = LinesOf(kTimeLine);
    ASSERT_EQ(segments.size(), 20u);
    for (size_t k = 0; k < segments.size(); ++k) {
        EXPECT_FLOAT_EQ(segments[k].x1, dots[k].x);
        EXPECT_FLOAT_EQ(segments[k].y1, dots[k].y);
        EXPECT_FLOAT_EQ(segments[k].x2, dots[k + 1].x);
        EXPECT_FLOAT_EQ(segments[k].y2, dots[k + 1].y);
    }
}

TEST_F(ChartTest, FirstAndLastSolvesOfTheListAreDrawnLarger) {
    AddRamp(21);
    Build();
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 21u);
    for (size_t k = 0; k < dots.size(); ++k) {
        EXPECT_FLOAT_EQ(dots[k].scale, k == 0 || k == 20 ? 1.5f : 1.0f) << k;
    }
}

TEST_F(ChartTest, PenaltiesMoveAndColourThePoints) {
    AddSolve(20.0f);             // the worst: the scale is 20 s, 6 pixels a second
    AddSolve(8.0f, FLAG_PLUS2);  // plotted at 10 s
    AddSolve(12.0f, FLAG_DNF);   // plotted at its recorded time, in red
    Recalculate();
    Build();
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_FLOAT_EQ(dots[0].y, kTop);
    EXPECT_FLOAT_EQ(dots[1].y, kTop + 6.0f * 10.0f);
    EXPECT_FLOAT_EQ(dots[2].y, kTop + 6.0f * 8.0f);
    EXPECT_EQ(dots[0].argb, kWhite);
    EXPECT_EQ(dots[1].argb, kWhite);
    EXPECT_EQ(dots[2].argb, kRed);
}

// An inspection that ran out is kept as a DNF of 0 s: plotted at 0 it dived
// to the bottom edge and pulled the line down with it.
TEST_F(ChartTest, AnAttemptWithoutATimeIsADnfMarkOffTheLine) {
    AddSolve(20.0f);            // the scale is 20 s, 6 pixels a second
    AddSolve(0.0f, FLAG_DNF);   // timed out
    AddSolve(10.0f);
    AddSolve(0.0f, FLAG_DNF);   // timed out, the newest
    Recalculate();
    Build();
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_FLOAT_EQ(dots[1].y, kTop);
    EXPECT_FLOAT_EQ(dots[3].y, kTop);
    EXPECT_EQ(dots[1].argb, kRed);
    EXPECT_EQ(dots[3].argb, kRed);
    std::vector<FakeEngine::Line> segments = LinesOf(kTimeLine);
    ASSERT_EQ(segments.size(), 1u);  // 20 s to 10 s, past the attempt between them
    EXPECT_FLOAT_EQ(segments[0].x1, dots[0].x);
    EXPECT_FLOAT_EQ(segments[0].y1, kTop);
    EXPECT_FLOAT_EQ(segments[0].x2, dots[2].x);
    EXPECT_FLOAT_EQ(segments[0].y2, kTop + 6.0f * 10.0f);
}

TEST_F(ChartTest, WithoutATimeToScaleByThePointsStayOnTheChart) {
    // Every solve a DNF leaves no best or worst time; a solve that has just
    // started leaves a time of 0. Neither may throw the points off the chart.
    struct Case {
        const char* what;
        std::vector<std::pair<float, int>> solves;
        bool recalculate;
    } cases[] = {
        {"every solve a DNF", {{5.0f, FLAG_DNF}, {7.0f, FLAG_DNF}}, true},
        {"first solve just started", {{0.0f, FLAG_NONE}}, false},
        {"a single solve of 0 s", {{0.0f, FLAG_NONE}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.notches.clear();
        session.stats = SessionStats();
        for (const auto& solve : c.solves) AddSolve(solve.first, solve.second);
        if (c.recalculate) Recalculate();
        Build();
        std::vector<Dot> dots = Points();
        ASSERT_EQ(dots.size(), c.solves.size());
        for (const Dot& dot : dots) {
            EXPECT_TRUE(std::isfinite(dot.y));
            EXPECT_GE(dot.y, kTop);
            EXPECT_LE(dot.y, kBottom);
        }
        chart.reset();
    }
}

TEST_F(ChartTest, WheelScrollsByOneSolveOnlyInsideTheArea) {
    struct Case {
        const char* where;
        float x, y;
        int wheel, frames;
        int firstShown;
    } cases[] = {
        {"inside, up", 300, 450, -1, 3, 6},
        {"inside, down past the end", 300, 450, +1, 3, 9},
        {"inside, up past the start", 300, 450, -1, 20, 0},
        {"top-left corner is inside", kLeft, kTop, -1, 1, 8},
        {"right edge is outside", kLeft + kWidth, 450, -1, 1, 9},
        {"bottom edge is outside", 300, kBottom, -1, 1, 9},
        {"far away", 20, 20, -1, 5, 9},
    };
    AddRamp(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Build();
        Wheel(c.wheel, c.x, c.y, false, c.frames);
        std::vector<Dot> dots = Points();
        ASSERT_FALSE(dots.empty());
        EXPECT_EQ(RampIndexAt(dots[0].y), c.firstShown);
        chart.reset();
    }
}

TEST_F(ChartTest, ShiftWheelChangesTheSpacingWhereverTheCursorIs) {
    AddRamp(30);
    Build();

    // Outside the area: wider spacing, fewer points, and the view keeps
    // the newest solve at its right end.
    Wheel(+1, 20, 20, true);
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 20u);  // 19 x 21 fits in 400 pixels, 20 x 21 does not
    EXPECT_FLOAT_EQ(dots[1].x, kLeft + 21.0f);
    EXPECT_EQ(RampIndexAt(dots[0].y), 10);
    EXPECT_EQ(RampIndexAt(dots.back().y), 29);

    // Inside the area Shift still means spacing, not scrolling; narrower, the
    // view fills with older solves.
    Wheel(-1, 300, 450, true, 2);
    dots = Points();
    EXPECT_FLOAT_EQ(dots[1].x, kLeft + 19.0f);
    ASSERT_EQ(dots.size(), 22u);  // 21 x 19 fits in 400 pixels
    EXPECT_EQ(RampIndexAt(dots[0].y), 8);
    EXPECT_EQ(RampIndexAt(dots.back().y), 29);

    // Scrolled back, the view stays where it was put while the spacing
    // changes: only the solves on the right come and go.
    Wheel(-1, 300, 450, false, 3);
    Wheel(+1, 20, 20, true, 2);
    dots = Points();
    EXPECT_EQ(RampIndexAt(dots[0].y), 5);
    EXPECT_EQ(dots.size(), 20u);
}

TEST_F(ChartTest, TheNewestSolveIsInViewAtEverySpacing) {
    // The newest solve is the only DNF, so its point is the one red point.
    // Spacings reached by Shift and the wheel from the starting 20 pixels.
    struct Spacing {
        const char* name;
        int steps;  // wheel steps with Shift: up widens
    } spacings[] = {{"1 pixel", -19}, {"default", 0}, {"40 pixels", +20}, {"200 pixels", +180}};
    auto newestDrawnLast = [this](size_t count) {
        std::vector<Dot> dots = Points();
        ASSERT_FALSE(dots.empty());
        EXPECT_EQ(dots.back().argb, kRed);
        EXPECT_EQ(std::count_if(dots.begin(), dots.end(), [](const Dot& d) { return d.argb == kRed; }), 1);
        EXPECT_LE(dots.back().x, kLeft + kWidth);
        EXPECT_LE(dots.size(), count);
    };
    for (const Spacing& spacing : spacings) {
        for (int count : {5, 21, 300}) {
            SCOPED_TRACE(testing::Message() << spacing.name << ", " << count << " solves");
            session.notches.clear();
            for (int i = 0; i < count - 1; ++i) AddSolve(10.0f + static_cast<float>(i % 7));
            AddSolve(12.0f, FLAG_DNF);
            Recalculate();
            Build();
            Wheel(spacing.steps < 0 ? -1 : +1, 20, 20, true, std::abs(spacing.steps));
            newestDrawnLast(static_cast<size_t>(count));

            // A new solve, then Refresh, as the timing screen does.
            session.notches.back().flag = FLAG_NONE;
            AddSolve(11.0f, FLAG_DNF);
            Recalculate();
            chart->Refresh();
            newestDrawnLast(static_cast<size_t>(count + 1));

            // Back to the very first solve, and forward to the newest again.
            Wheel(-1, 300, 450, false, count + 1);
            std::vector<Dot> dots = Points();
            EXPECT_FLOAT_EQ(dots[0].x, kLeft);
            EXPECT_FLOAT_EQ(dots[0].scale, 1.5f);  // the list's first solve
            Wheel(+1, 300, 450, false, count + 1);
            newestDrawnLast(static_cast<size_t>(count + 1));
            chart.reset();
        }
    }
}

TEST_F(ChartTest, SpinningTheSpacingToEitherEndNeverHidesTheNewestSolve) {
    for (int i = 0; i < 59; ++i) AddSolve(10.0f + static_cast<float>(i % 5));
    AddSolve(12.0f, FLAG_DNF);
    Recalculate();
    Build();
    for (int direction : {+1, -1}) {
        for (int step = 0; step < 600; ++step) {
            Wheel(direction, 300, 450, true);
            std::vector<Dot> dots = DrawnDots();
            ASSERT_FALSE(dots.empty()) << step;
            ASSERT_EQ(dots.back().argb, kRed) << "direction " << direction << ", step " << step;
        }
    }
}

TEST_F(ChartTest, SpacingNeverFallsBelowATenthOfAPixel) {
    AddRamp(30);
    Build();
    Wheel(-1, 20, 20, true, 25);
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 30u);  // every solve fits now
    EXPECT_FLOAT_EQ(dots[9].x, kLeft);
    EXPECT_FLOAT_EQ(dots[10].x, kLeft + 1.0f);
    EXPECT_FLOAT_EQ(dots[29].x, kLeft + 2.0f);

    // From 0.1 one step up is 1.1.
    Wheel(+1, 20, 20, true);
    dots = Points();
    EXPECT_FLOAT_EQ(dots[10].x, kLeft + 11.0f);
    EXPECT_FLOAT_EQ(dots[20].x, kLeft + 22.0f);
}

TEST_F(ChartTest, RefreshMovesToTheEndAndKeepsTheSpacing) {
    AddRamp(30);
    Build();
    Wheel(+1, 20, 20, true);        // spacing 21: 20 points fit
    Wheel(-1, 300, 450, false, 3);  // scrolled back to solve 7
    AddRamp(40);
    chart->Refresh();
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 20u);
    EXPECT_EQ(RampIndexAt(dots[0].y), 20);
    EXPECT_EQ(RampIndexAt(dots.back().y), 39);
    EXPECT_FLOAT_EQ(dots[1].x, kLeft + 21.0f);
}

TEST_F(ChartTest, DeletingTheNewestSolveKeepsTheViewWhereItWas) {
    struct Case {
        const char* what;
        int scrollBack;   // wheel steps up before the deletion
        int firstShown;   // after it, of the 30 solves left
    } cases[] = {
        {"at the end: pulled back one, the newest still shown", 0, 9},
        {"scrolled back: left where it was", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.notches.clear();
        AddRamp(31);
        Build();
        if (c.scrollBack) Wheel(-1, 300, 450, false, c.scrollBack);
        session.notches.pop_back();
        Recalculate();
        chart->KeepInRange();
        std::vector<Dot> dots = Points();
        ASSERT_FALSE(dots.empty());
        EXPECT_EQ(RampIndexAt(dots[0].y), c.firstShown);
        if (c.scrollBack == 0) {
            EXPECT_EQ(RampIndexAt(dots.back().y), 29);
        }
        chart.reset();
    }
}

TEST_F(ChartTest, HoverNeedsTheCursorCloserThanFivePixels) {
    struct Case {
        float dx, dy;
        bool hovered;
    } cases[] = {
        {0.0f, 0.0f, true}, {3.0f, 3.9f, true}, {-4.9f, 0.0f, true}, {3.0f, 4.0f, false}, {0.0f, -5.0f, false},
    };
    AddSolve(13.0f);  // one point, at (100, 400)
    Recalculate();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Build();
        engine.cursorX = kLeft + c.dx;
        engine.cursorY = kTop + c.dy;
        Frame();
        EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), c.hovered ? 0 : -1);
        EXPECT_EQ(LinesOf(kGuide).size(), c.hovered ? 1u : 0u);
        EXPECT_EQ(QuadsOf("square.png").size(), c.hovered ? 1u : 0u);
        chart.reset();
        CNotchesTooltip::DestroyInstance();
    }
}

TEST_F(ChartTest, OnlyTheFirstPointWithinReachIsHovered) {
    AddRamp(30);
    Build();
    Wheel(-1, 300, 450, false, 9);  // the first solve on the left
    Wheel(-1, 20, 20, true, 17);    // spacing 3: neighbours 3 pixels apart
    std::vector<Dot> dots = Points();
    ASSERT_GE(dots.size(), 2u);
    ASSERT_FLOAT_EQ(dots[1].x - dots[0].x, 3.0f);

    // Within reach of both, and closer to the second point.
    engine.cursorX = dots[1].x - 0.5f;
    engine.cursorY = dots[1].y + 1.0f;
    ASSERT_LT(std::hypot(engine.cursorX - dots[0].x, engine.cursorY - dots[0].y), 5.0f);
    Frame();

    EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), 0);
    std::vector<FakeEngine::Line> guides = LinesOf(kGuide);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_FLOAT_EQ(guides[0].y1, dots[0].y);
    EXPECT_FLOAT_EQ(guides[0].y2, dots[0].y);
    EXPECT_FLOAT_EQ(guides[0].x1, kLeft - 10.0f);
    EXPECT_FLOAT_EQ(guides[0].x2, kLeft + kWidth + 10.0f);
    std::vector<DrawnQuad> squares = QuadsOf("square.png");
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_FLOAT_EQ(squares[0].centerX, dots[0].x);
    EXPECT_FLOAT_EQ(squares[0].centerY, dots[0].y);
}

TEST_F(ChartTest, RightClickOnAPointAsksForItsMenu) {
    AddRamp(30);
    Build();
    std::vector<Dot> dots = Points();
    ASSERT_EQ(dots.size(), 21u);

    // A right click away from every point asks for nothing.
    engine.cursorX = dots[4].x + 10.0f;
    engine.cursorY = dots[4].y;
    engine.pressedKey = KEY_MOUSE_RIGHT;
    Frame();
    EXPECT_EQ(chart->RightClicked(), -1);

    // Nor does one during a solve: the menu would take the key meant to
    // stop the clock.
    CProfileData::Instance()->SetSolving(true);
    engine.cursorX = dots[4].x + 1.0f;
    engine.cursorY = dots[4].y - 1.0f;
    engine.pressedKey = KEY_MOUSE_RIGHT;
    Frame();
    EXPECT_EQ(chart->RightClicked(), -1);
    EXPECT_EQ(LinesOf(kGuide).size(), 1u);  // the point is still marked

    CProfileData::Instance()->SetSolving(false);
    engine.pressedKey = KEY_MOUSE_RIGHT;
    Frame();
    EXPECT_EQ(chart->RightClicked(), 13);
    EXPECT_FALSE(CComments::Instance()->IsVisible()) << "the chart opens no dialog of its own";
    // Only in the frame of the press.
    Frame();
    EXPECT_EQ(chart->RightClicked(), -1);
}

TEST_F(ChartTest, AnOpenDialogBlocksWheelAndHover) {
    struct Case {
        const char* dialog;
        bool comments;  // else the confirmation
    } cases[] = {{"confirmation", false}, {"comments", true}};
    AddRamp(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        Build();
        std::vector<Dot> before = Points();
        if (c.comments) {
            CComments::Instance()->Show(0);
        } else {
            CDialogConfirmation::Instance()->Show(0, "Delete notch?");
        }

        Wheel(-1, 300, 450, false, 3);
        Wheel(+1, 20, 20, true, 3);
        engine.cursorX = before[4].x;
        engine.cursorY = before[4].y;
        engine.pressedKey = KEY_MOUSE_RIGHT;
        Frame();

        // Still drawn, unmoved, and nothing hovered.
        std::vector<Dot> after = DrawnDots();
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < after.size(); ++k) {
            EXPECT_FLOAT_EQ(after[k].x, before[k].x);
            EXPECT_FLOAT_EQ(after[k].y, before[k].y);
        }
        EXPECT_EQ(CNotchesTooltip::Instance()->GetIndex(), -1);
        EXPECT_TRUE(LinesOf(kGuide).empty());
        // The right click on the point asked for no menu.
        EXPECT_EQ(chart->RightClicked(), -1);
        EXPECT_EQ(CComments::Instance()->IsVisible(), c.comments);
        EXPECT_EQ(CComments::Instance()->GetIndex(), 0);

        chart.reset();
        CComments::DestroyInstance();
        CDialogConfirmation::DestroyInstance();
    }
}

TEST_F(ChartTest, AVeryLongListCostsOnlyTheShownPoints) {
    // The walk over the points stops at the right edge, so a list of any
    // length draws the same 21 points; the time per frame is reported, not
    // judged.
    const int count = 100000;
    session.notches.reserve(count);
    for (int i = 0; i < count; ++i) AddSolve(10.0f + static_cast<float>(i % 37));
    Recalculate();
    Build();

    const int frames = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        engine.cursorX = 300;
        engine.cursorY = 450;
        Frame();
    }
    auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
    RecordProperty("microseconds_per_frame", std::to_string(elapsed.count() / frames));

    EXPECT_EQ(DrawnDots().size(), 21u);
    EXPECT_EQ(LinesOf(kTimeLine).size(), 20u);

    // At the narrowest spacing, scrolled back far enough, the chart shows
    // every point whose pixel column lies inside the area: 4010 of them,
    // still not the whole list.
    Wheel(-1, 300, 450, false, 5000);
    Wheel(-1, 20, 20, true, 25);
    EXPECT_EQ(Points().size(), 4010u);
}

}  // namespace

namespace {

// With trends on, the ao5 and ao12 of the solves in view follow the points;
// a window that is not full yet or DNF leaves a gap.
TEST_F(ChartTest, TrendsDrawTheAo5AndAo12OfTheSolvesInView) {
    for (int i = 0; i < 24; ++i) AddSolve(10.0f + static_cast<float>(i % 3));
    session.notches[9].flag = FLAG_DNF;
    session.notches[10].flag = FLAG_DNF;
    Recalculate();
    Build();
    Frame();
    EXPECT_TRUE(LinesOf(CStatisticsView::kAo5Colour).empty()) << "trends are off by default";

    chart->SetTrends(true);
    Frame();
    // The view holds solves 3 to 23. ao5 exists from index 4; the windows
    // ending at 10 to 13 hold both DNFs: points 4 .. 9 and 14 .. 23, 5 + 9
    // segments.
    EXPECT_EQ(LinesOf(CStatisticsView::kAo5Colour).size(), 14u);
    // ao12 trims one: it is DNF while both DNFs are in it, up to index 20;
    // points 21, 22 and 23, two segments, at the height of their value.
    const std::vector<FakeEngine::Line> ao12 = LinesOf(CStatisticsView::kAo12Colour);
    ASSERT_EQ(ao12.size(), 2u);
    const WcaValue last = CProfileData::Instance()->GetWca().At(WCA_AO12, 23);
    ASSERT_TRUE(last.IsTime());
    const float scale = 12.0f;  // the worst time, rounded up
    EXPECT_FLOAT_EQ(ao12[1].y2, std::floor(kTop + kHeight * (scale - last.Millis() / 1000.0f) / scale));
}

}  // namespace
