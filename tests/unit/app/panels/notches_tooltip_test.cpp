// CNotchesTooltip: which solve is shown, what the card says and where.
#include <gtest/gtest.h>

#include <ctime>

#include "app/panels/notches_tooltip.h"
#include "support/widget_fixture.h"

namespace {

class NotchesTooltipTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine.files["res/tooltip/notchestooltip.res"] =
            "Sprite \"sprTooltip\" {\n  texture = \"card.png\"\n  rect = 0, 0, 360, 262\n}\n"
            "Sprite \"posComments\" {\n  rect = 14, 94, 332, 158\n}\n"
            "FontX \"fntSmall\" {\n  filename = \"font.ttf\"\n  size = 12\n}\n"
            "FontX \"fntScramble\" {\n  filename = \"font.ttf\"\n  size = 10\n}\n";
        engine.textureSizes["card.png"] = {512, 512};
        for (int i = 0; i < 10; ++i) {
            Notch notch;
            notch.date = 1700000000 + i * 60;
            notch.time = 12.5f + static_cast<float>(i);
            notch.scramble = "R U F";
            session.notches.push_back(notch);
        }
        CProfileData::Instance()->Attach(&session);
    }
    void TearDown() override {
        CNotchesTooltip::DestroyInstance();
        WidgetFixture::TearDown();
    }
    // Requests `index` with the cursor at (x, y) for enough frames to be
    // fully shown, then draws it.
    void ShowAndRender(int index, bool left, float x, float y) {
        CNotchesTooltip* card = CNotchesTooltip::Instance();
        engine.cursorX = x;
        engine.cursorY = y;
        for (int i = 0; i < 20; ++i) {
            card->Update(0.0625f);
            card->Show(index, left);
        }
        engine.ClearDrawn();
        card->Render();
    }

    PuzzleSession session;
};

TEST_F(NotchesTooltipTest, TheCardShowsDateNumberTimeAndScrambleAtTheirPlaces) {
    ShowAndRender(9, false, 100, 90);  // the card at (100, 100)
    ASSERT_FALSE(engine.quads.empty());
    EXPECT_TRUE(AllCorners(0, 0xFFFFFFFFu));
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 100);
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, 100);

    // Grey: the date (16 characters, space included) and the number 10; the
    // two lie on different rows.
    Drawn info = QuadsOfColor(0xFFC8C8C8u);
    EXPECT_EQ(info.count, 16 + 2);
    Drawn date, number;
    for (size_t i = 1; i < engine.quads.size(); ++i) {
        if (VertexColorToArgb(engine.quads[i].v[0].col) != 0xFFC8C8C8u) continue;
        Drawn& row = engine.quads[i].v[0].y < 100 + 55 ? date : number;
        ++row.count;
        for (const Vertex& v : engine.quads[i].v) {
            row.x1 = std::min(row.x1, v.x);
            row.x2 = std::max(row.x2, v.x);
            row.y1 = std::min(row.y1, v.y);
        }
    }
    EXPECT_EQ(date.count, 16);
    EXPECT_EQ(number.count, 2);
    EXPECT_NEAR(date.CentreX(), 100 + 85, 3);
    EXPECT_NEAR(number.CentreX(), 100 + 43, 3);
    EXPECT_GE(date.y1, 100 + 25);
    EXPECT_GE(number.y1, 100 + 64);

    // Yellow: the time 21.50, centred at x + 296.
    Drawn time = QuadsOfColor(0xFFFFCC00u);
    EXPECT_EQ(time.count, 5);
    EXPECT_NEAR(time.CentreX(), 100 + 296, 3);
    EXPECT_GE(time.y1, 100 + 25);
    // No penalty, no red.
    EXPECT_EQ(QuadsOfColor(0xFFFF0000u).count, 0);
    // White after the card: the scramble alone, centred in its box.
    Drawn scramble = QuadsOfColor(0xFFFFFFFFu, 1);
    EXPECT_EQ(scramble.count, 5);
    EXPECT_NEAR(scramble.CentreX(), 100 + 14 + 166, 3);
    EXPECT_NEAR(scramble.CentreY(), 100 + 94 + 79, 6);
}

TEST_F(NotchesTooltipTest, PenaltiesShowTheirLabelAndPlusTwoAddsTwoSeconds) {
    struct Case { const char* what; int flag; float time; int timeGlyphs; int redGlyphs; };
    const Case cases[] = {
        {"+2 pushes 58.50 over a minute: 01:00.50", FLAG_PLUS2, 58.5f, 8, 2},
        {"DNF keeps the raw time", FLAG_DNF, 58.5f, 5, 3},
        {"no penalty", FLAG_NONE, 58.5f, 5, 0},
        {"an unknown flag shows no label", 7, 58.5f, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.notches[3].flag = c.flag;
        session.notches[3].time = c.time;
        ShowAndRender(3, false, 100, 90);
        EXPECT_EQ(QuadsOfColor(0xFFFFCC00u).count, c.timeGlyphs);
        Drawn red = QuadsOfColor(0xFFFF0000u);
        EXPECT_EQ(red.count, c.redGlyphs);
        if (c.redGlyphs) {
            EXPECT_NEAR(red.CentreX(), 100 + 308, 3);
        }
    }
}

TEST_F(NotchesTooltipTest, ACommentComesFirstThenADashThenTheScramble) {
    session.notches[0].comments = "ok";
    ShowAndRender(0, false, 100, 90);
    // "ok", "-", "R U F": every character but the two line breaks.
    EXPECT_EQ(QuadsOfColor(0xFFFFFFFFu, 1).count, 2 + 1 + 5);
    Drawn number = QuadsOfColor(0xFFC8C8C8u);
    EXPECT_EQ(number.count, 16 + 1);  // the first solve is number 1
}

TEST_F(NotchesTooltipTest, LeftOfTheCursorAndInsideTheScreen) {
    struct Case { bool left; float x, y, cardX, cardY; };
    const Case cases[] = {
        {true, 500, 100, 140, 110},
        {false, 500, 100, 440, 110},
        {true, 200, 100, 0, 110},      // would leave on the left
        {false, 790, 590, 440, 338},   // would leave on the right and bottom
    };
    for (const Case& c : cases) {
        ShowAndRender(1, c.left, c.x, c.y);
        ASSERT_FALSE(engine.quads.empty());
        EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, c.cardX) << c.x << (c.left ? " left" : " right");
        EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, c.cardY) << c.y;
    }
}

TEST_F(NotchesTooltipTest, IndexesOutsideTheListDrawNothing) {
    for (int index : {-1, 10, 1000}) {
        ShowAndRender(index, false, 100, 100);
        EXPECT_TRUE(engine.quads.empty()) << index;
    }
    // A solve deleted while hovered: nothing until the next request.
    ShowAndRender(9, false, 100, 100);
    EXPECT_FALSE(engine.quads.empty());
    session.notches.pop_back();
    engine.ClearDrawn();
    CNotchesTooltip::Instance()->Render();
    EXPECT_TRUE(engine.quads.empty());
    // No session attached at all.
    CProfileData::Instance()->Attach(nullptr);
    ShowAndRender(0, false, 100, 100);
    EXPECT_TRUE(engine.quads.empty());
}

TEST_F(NotchesTooltipTest, AnotherSolveSwitchesAtOnceAndTheCardFadesAfterTheRequestsStop) {
    CNotchesTooltip* card = CNotchesTooltip::Instance();
    ShowAndRender(2, false, 100, 100);
    card->Update(0.0625f);
    card->Show(5, false);
    EXPECT_EQ(card->GetIndex(), 5);
    EXPECT_EQ(card->GetAlpha(), 255.0f);
    // Fading, the card stays where it was asked for while the pointer moves on.
    card->Update(0.0625f);
    engine.cursorX = 400;
    engine.cursorY = 300;
    engine.ClearDrawn();
    card->Render();
    ASSERT_FALSE(engine.quads.empty());
    EXPECT_FLOAT_EQ(100.0f, engine.quads[0].v[0].x);
    int frames = 1;
    while (card->GetIndex() != -1 && frames < 100) {
        card->Update(0.0625f);
        ++frames;
    }
    EXPECT_EQ(card->GetAlpha(), 0.0f);
    EXPECT_EQ(frames, 9);  // one update still held, then 255 / 550 s in eight falling ones
}

TEST_F(NotchesTooltipTest, RequestsDuringASolveAreIgnoredAndTheCardFades) {
    CNotchesTooltip* card = CNotchesTooltip::Instance();
    ShowAndRender(2, false, 100, 100);
    CProfileData::Instance()->SetSolving(true);
    for (int i = 0; i < 12; ++i) {
        card->Update(0.0625f);
        card->Show(4, true);
        EXPECT_NE(card->GetIndex(), 4);
    }
    EXPECT_EQ(card->GetIndex(), -1);
    engine.ClearDrawn();
    card->Render();
    EXPECT_TRUE(engine.quads.empty());
}

}  // namespace
