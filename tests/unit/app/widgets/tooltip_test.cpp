// CTooltip: the fade rules, placement on the screen, colours and the text box.
#include <gtest/gtest.h>

#include "app/widgets/tooltip.h"
#include "support/widget_fixture.h"

namespace {

class TooltipTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine.files["res/tooltip/tooltip.res"] =
            "Sprite \"sprTooltip\" {\n  texture = \"tip.png\"\n  rect = 0, 0, 250, 54\n}\n"
            "Sprite \"posText\" {\n  rect = 10, 7, 230, 40\n}\n"
            "FontX \"fntFont\" {\n  filename = \"font.ttf\"\n  size = 12\n}\n";
        engine.textureSizes["tip.png"] = {256, 64};
    }
    void TearDown() override {
        CTooltip::DestroyInstance();
        WidgetFixture::TearDown();
    }
    // One frame of an owner: the update first, then its request, if any.
    void Frame(float dt, const char* request) {
        CTooltip* tip = CTooltip::Instance();
        tip->Update(dt);
        if (request) tip->Show(request);
    }
    // Top-left corner of the frame drawn with the cursor at (x, y); with
    // `asked`, its owner asks for it there, else it is fading out.
    void PlaceFor(float x, float y, float* left, float* top, bool asked = true) {
        engine.cursorX = x;
        engine.cursorY = y;
        Frame(0.0625f, asked ? "tip" : nullptr);
        engine.ClearDrawn();
        CTooltip::Instance()->Render();
        ASSERT_FALSE(engine.quads.empty());
        *left = engine.quads[0].v[0].x;
        *top = engine.quads[0].v[0].y;
    }
};

TEST_F(TooltipTest, OneRequestRisesForATenthOfASecondThenFadesToNothing) {
    const float dt = 0.0625f;  // exact in binary, so the steps are exact too
    Frame(dt, "Visit\nexample.org");
    EXPECT_FLOAT_EQ(CTooltip::Instance()->GetAlpha(), 0);
    // Held (0.1 s left, then 0.0375 s): rises by 1000 a second.
    Frame(dt, nullptr);
    EXPECT_FLOAT_EQ(CTooltip::Instance()->GetAlpha(), 62.5f);
    // The hold ran out: falls by 550 a second.
    Frame(dt, nullptr);
    EXPECT_FLOAT_EQ(CTooltip::Instance()->GetAlpha(), 62.5f - 34.375f);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "Visit\nexample.org");
    engine.ClearDrawn();
    CTooltip::Instance()->Render();
    EXPECT_FALSE(engine.quads.empty());

    Frame(dt, nullptr);
    EXPECT_FLOAT_EQ(CTooltip::Instance()->GetAlpha(), 0);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "");
    engine.ClearDrawn();
    CTooltip::Instance()->Render();
    EXPECT_TRUE(engine.quads.empty());
}

TEST_F(TooltipTest, KeptRequestsReachFullOpacityAndTheFadeTakesAboutHalfASecond) {
    const float dt = 1.0f / 64.0f;
    int frames = 0;
    while (CTooltip::Instance()->GetAlpha() < 255.0f && frames < 100) {
        Frame(dt, "text");
        ++frames;
    }
    EXPECT_EQ(CTooltip::Instance()->GetAlpha(), 255.0f);
    EXPECT_LE(frames, 19);  // 255 / 1000 s of rising, plus the first frame
    for (int i = 0; i < 60; ++i) Frame(dt, "text");
    EXPECT_EQ(CTooltip::Instance()->GetAlpha(), 255.0f);

    int fading = 0;
    while (!CTooltip::Instance()->GetText().empty() && fading < 200) {
        Frame(dt, nullptr);
        ++fading;
    }
    // 0.1 s of hold plus 255 / 550 s of fading.
    EXPECT_GE(fading, 35);
    EXPECT_LE(fading, 37);
}

TEST_F(TooltipTest, ANewRequestRisesAgainFromTheCurrentOpacityWithTheNewText) {
    const float dt = 0.0625f;
    Frame(dt, "first");
    Frame(dt, nullptr);
    Frame(dt, nullptr);  // falling, at 28.125
    Frame(dt, "second");
    EXPECT_FLOAT_EQ(CTooltip::Instance()->GetAlpha(), 0);  // this update still fell
    EXPECT_EQ(CTooltip::Instance()->GetText(), "second");
    Frame(dt, nullptr);
    EXPECT_FLOAT_EQ(CTooltip::Instance()->GetAlpha(), 62.5f);
}

TEST_F(TooltipTest, NullTextsAndRequestsDuringASolveAreIgnoredAndAVisibleTooltipFades) {
    Frame(0.0625f, nullptr);
    CTooltip::Instance()->Show(nullptr);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "");

    for (int i = 0; i < 30; ++i) Frame(0.0625f, "tip");
    ASSERT_EQ(CTooltip::Instance()->GetAlpha(), 255.0f);
    CProfileData::Instance()->SetSolving(true);
    Frame(0.0625f, "other");
    EXPECT_EQ(CTooltip::Instance()->GetText(), "tip");
    float before = CTooltip::Instance()->GetAlpha();
    for (int i = 0; i < 3; ++i) Frame(0.0625f, "other");
    EXPECT_LT(CTooltip::Instance()->GetAlpha(), before);
    for (int i = 0; i < 10; ++i) Frame(0.0625f, "other");
    EXPECT_EQ(CTooltip::Instance()->GetAlpha(), 0.0f);
    EXPECT_EQ(CTooltip::Instance()->GetText(), "");
}

TEST_F(TooltipTest, TheFrameFollowsTheCursorAndStaysOnTheScreen) {
    for (int i = 0; i < 30; ++i) Frame(0.0625f, "tip");
    struct Case { float cursorX, cursorY, left, top; };
    const Case cases[] = {
        {100, 100, 100, 110},   // 10 pixels below the cursor
        {700, 100, 550, 110},   // pushed in from the right edge (800 - 250)
        {100, 590, 100, 546},   // and from the bottom (600 - 54)
        {799, 599, 550, 546},
        {-40, -60, 0, 0},       // never past the left and top edges
    };
    for (const Case& c : cases) {
        float left, top;
        PlaceFor(c.cursorX, c.cursorY, &left, &top);
        EXPECT_FLOAT_EQ(left, c.left) << c.cursorX << "," << c.cursorY;
        EXPECT_FLOAT_EQ(top, c.top) << c.cursorX << "," << c.cursorY;
    }
    // No longer asked for, it fades where it was while the pointer moves on.
    float left, top;
    PlaceFor(100, 100, &left, &top);
    PlaceFor(300, 250, &left, &top, false);
    EXPECT_FLOAT_EQ(100, left);
    EXPECT_FLOAT_EQ(110, top);
}

TEST_F(TooltipTest, FrameAndTextTakeTheOpacityAndTheTextIsCentredInItsBox) {
    const float dt = 0.0625f;
    engine.cursorX = 200;
    engine.cursorY = 290;
    Frame(dt, "Visit\nexample.org");
    Frame(dt, "Visit\nexample.org");  // alpha 62.5, drawn as 62
    engine.ClearDrawn();
    CTooltip::Instance()->Render();
    ASSERT_GE(engine.quads.size(), 2u);
    EXPECT_TRUE(AllCorners(0, 0x3EFFFFFFu));
    // Every character but the line break is a glyph quad in light grey.
    Drawn text = QuadsOfColor(0x3EC8C8C8u, 1);
    EXPECT_EQ(text.count, 16);
    EXPECT_EQ(static_cast<size_t>(text.count), engine.quads.size() - 1);
    // The box is (10, 7, 230, 40) from the frame at (200, 300): centre (325, 327).
    EXPECT_NEAR(text.CentreX(), 325, 3);
    EXPECT_NEAR(text.CentreY(), 327, 4);
    EXPECT_GT(text.x1, 210);
    EXPECT_LT(text.x2, 440);
}

TEST_F(TooltipTest, WithoutItsScriptTheTooltipLogsAndDrawsNothing) {
    engine.files.erase("res/tooltip/tooltip.res");
    Frame(0.0625f, "tip");
    Frame(0.0625f, "tip");
    engine.ClearDrawn();
    CTooltip::Instance()->Render();
    EXPECT_TRUE(engine.quads.empty());
    int missing = 0;
    for (const std::string& line : engine.log) {
        if (line.find("(EE) Resource") != std::string::npos) ++missing;
    }
    EXPECT_EQ(missing, 3);
}

TEST_F(TooltipTest, TheSharedTooltipIsMadeOnceAndGivesItsEngineReferenceBack) {
    int before = Engine_ReferenceCount();
    CTooltip* tip = CTooltip::Instance();
    EXPECT_EQ(CTooltip::Instance(), tip);
    EXPECT_GT(Engine_ReferenceCount(), before);
    CTooltip::DestroyInstance();
    EXPECT_EQ(Engine_ReferenceCount(), before);
}

}  // namespace
