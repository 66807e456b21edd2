// CGUIBase and CGUIButton: placement, hit test and hit mask, press and
// release through a GUI manager, frames, colours and offsets.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "app/widgets/gui_button.h"
#include "engine/core/texture_list.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/vertex_color.h"
#include "support/fake_engine.h"
#include "support/widget_fixture.h"

namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        // Three 64 x 32 frames in a 128-pixel-wide image: frames 0 and 1 on
        // the first row, frame 2 at x 0 of the second row.
        engine.textureSizes["button.png"] = {128, 64};
        tex = engine.Texture_LoadFile("button.png", 0, false);
        look = std::make_unique<qvxAnimation>(tex, 3, 0.0f, 0.0f, 0.0f, 64.0f, 32.0f);
        look->SetPosition(100, 50);
        look->SetColor(0x80FF8040);
        gui = std::make_unique<qvxGUIManager>();
    }
    void TearDown() override {
        gui.reset();
        look.reset();
    }
    void SetAlpha(int x, int y, uint8_t alpha) { tex->pixels[(static_cast<size_t>(y) * 128 + x) * 4 + 3] = alpha; }
    CGUIButton* AddButton(int id) {
        auto* button = new CGUIButton(id, look.get(), nullptr, nullptr);
        gui->AddControl(button);
        return button;
    }
    int Frame(float x, float y, bool left) {
        engine.cursorX = x;
        engine.cursorY = y;
        engine.heldKeys.clear();
        if (left) engine.heldKeys.insert(KEY_MOUSE_LEFT);
        int result = gui->Update(engine.delta);
        engine.EndFrame();
        return result;
    }
    // The frame the button shows, read from what it draws.
    int ShownFrame(CGUIButton* button) {
        engine.ClearDrawn();
        button->Render();
        EXPECT_EQ(engine.quads.size(), 1u);
        return button->GetAnimation().GetFrame();
    }

    FakeEngine engine;
    qvxTexture* tex = nullptr;
    std::unique_ptr<qvxAnimation> look;
    std::unique_ptr<qvxGUIManager> gui;
};

TEST_F(ButtonTest, BuiltAtTheStoredPositionOrAtAGivenOne) {
    int before = Engine_ReferenceCount();
    {
        CGUIButton stored(7, look.get(), nullptr, "OK");
        EXPECT_EQ(stored.id, 7);
        EXPECT_TRUE(stored.visible);
        EXPECT_TRUE(stored.enabled);
        EXPECT_FALSE(stored.isStatic);
        EXPECT_FLOAT_EQ(stored.rect.x1, 100);
        EXPECT_FLOAT_EQ(stored.rect.y1, 50);
        EXPECT_FLOAT_EQ(stored.rect.x2, 164);
        EXPECT_FLOAT_EQ(stored.rect.y2, 82);
        EXPECT_EQ(stored.GetCaption(), "OK");
        EXPECT_FALSE(stored.HasHitMask());

        CGUIButton placed(8, 10, 20, look.get(), nullptr, nullptr);
        EXPECT_FLOAT_EQ(placed.rect.x1, 10);
        EXPECT_FLOAT_EQ(placed.rect.y2, 52);
        EXPECT_EQ(placed.GetCaption(), "");
        // The button draws from its own copy of the look.
        look->SetColor(0xFF000000);
        EXPECT_EQ(placed.GetAnimation().GetColor(0), 0x80FF8040u);
    }
    EXPECT_EQ(Engine_ReferenceCount(), before);
}

TEST_F(ButtonTest, AMissingAnimationGivesAnEmptyControlAndALogLine) {
    CGUIButton empty(3, nullptr, nullptr, nullptr);
    EXPECT_FALSE(empty.HitTest(0, 0));
    EXPECT_FALSE(empty.BuildHitMask());
    ASSERT_FALSE(engine.log.empty());
    EXPECT_NE(engine.log.back().find("(EE)"), std::string::npos);
    empty.Render();  // draws an empty quad, does not crash
}

TEST_F(ButtonTest, HitTestIncludesTheLeftAndTopEdgesOnly) {
    CGUIButton button(1, look.get(), nullptr, nullptr);
    struct Case { float x, y; bool hit; };
    const Case cases[] = {
        {0, 0, true},       {63.9f, 31.9f, true}, {32, 16, true},
        {64, 0, false},     {0, 32, false},       {64, 32, false},
        {-0.1f, 5, false},  {5, -0.1f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
        button.OnCursorMove(c.x, c.y);
        EXPECT_EQ(button.IsHovered(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, TheHitMaskFollowsEachFramesAlphaInTheTexture) {
    // Frame 0 at (0, 0), frame 1 at (64, 0), frame 2 at (0, 32).
    SetAlpha(5, 6, 0);         // frame 0, pixel (5, 6): transparent
    SetAlpha(6, 6, 10);        // frame 0, pixel (6, 6): just below the threshold
    SetAlpha(7, 6, 11);        // frame 0, pixel (7, 6): just at it
    SetAlpha(64 + 20, 3, 0);   // frame 1, pixel (20, 3)
    SetAlpha(40, 32 + 30, 0);  // frame 2, pixel (40, 30)

    CGUIButton* button = AddButton(1);
    ASSERT_TRUE(button->BuildHitMask());
    EXPECT_TRUE(button->HasHitMask());
    EXPECT_TRUE(tex->readOnlyLock);

    struct Case { int frame; float x, y; bool hit; };
    const Case cases[] = {
        {0, 5, 6, false}, {0, 6, 6, false}, {0, 7, 6, true}, {0, 20, 3, true}, {0, 64, 6, false},
        {1, 20, 3, false}, {1, 5, 6, true}, {1, 40, 30, true},
        {2, 40, 30, false}, {2, 20, 3, true},
    };
    for (const Case& c : cases) {
        // The button shows the frame that is tested: normal, hovered, pressed.
        button->OnHover(c.frame > 0);
        if (c.frame == 2) {
            button->OnLeftButton(true);
        } else {
            button->OnLeftButton(false);
        }
        ASSERT_EQ(ShownFrame(button), c.frame);
        EXPECT_EQ(button->HitTest(c.x, c.y), c.hit) << "frame " << c.frame << " at " << c.x << "," << c.y;
    }

    // Through the manager: the transparent pixel of frame 0 does not hover.
    button->OnLeftButton(false);
    button->OnHover(false);
    ASSERT_EQ(ShownFrame(button), 0);
    Frame(100 + 5, 50 + 6, false);
    EXPECT_FALSE(button->IsHovered());
    Frame(100 + 8, 50 + 6, false);
    EXPECT_TRUE(button->IsHovered());
}

// Frame sizes come from a script's rectangle and frame count: negative or
// absurd ones are refused with a log line instead of aborting the program or
// asking for gigabytes; the rectangle alone then decides hits.
TEST_F(ButtonTest, AHitMaskOfImpossibleSizeIsRefused) {
    struct Case {
        const char* name;
        int frames;
        float width, height;
    };
    const Case cases[] = {
        {"negative width", 3, -64.0f, 32.0f},
        {"negative height", 3, 64.0f, -32.0f},
        {"both negative", 3, -64.0f, -32.0f},
        {"zero width", 3, 0.0f, 32.0f},
        {"a billion frames", 1000000000, 64.0f, 32.0f},
        {"a huge frame", 2, 1e6f, 1e6f},
        {"an infinite width", 2, std::numeric_limits<float>::infinity(), 32.0f},
        {"a width that is not a number", 2, std::numeric_limits<float>::quiet_NaN(), 32.0f},
        {"a width no int holds", 2, 1e30f, 32.0f},
    };
    for (const Case& c : cases) {
        qvxAnimation odd(tex, c.frames, 0.0f, 0.0f, 0.0f, c.width, c.height);
        CGUIButton button(7, &odd, nullptr, nullptr);
        engine.log.clear();
        EXPECT_FALSE(button.BuildHitMask()) << c.name;
        EXPECT_FALSE(button.HasHitMask()) << c.name;
        ASSERT_EQ(engine.log.size(), 1u) << c.name;
        EXPECT_NE(engine.log[0].find("(EE)"), std::string::npos) << engine.log[0];
    }
    // A button of ordinary size afterwards still gets its mask.
    ASSERT_TRUE(AddButton(1)->BuildHitMask());
}

TEST_F(ButtonTest, WithoutATextureThereIsNoHitMask) {
    qvxAnimation bare(nullptr, 3, 0.0f, 0, 0, 64, 32);
    CGUIButton button(1, &bare, nullptr, nullptr);
    EXPECT_FALSE(button.BuildHitMask());
    EXPECT_FALSE(button.HasHitMask());
    EXPECT_TRUE(button.HitTest(5, 5));
}

TEST_F(ButtonTest, ReleasedOverTheButtonActivatesItAndShowsTheFrames) {
    CGUIButton* button = AddButton(4);
    EXPECT_EQ(Frame(10, 10, false), 0);
    EXPECT_EQ(ShownFrame(button), 0);  // outside
    EXPECT_EQ(Frame(110, 60, false), 0);
    EXPECT_EQ(ShownFrame(button), 1);  // hovered
    EXPECT_EQ(Frame(110, 60, true), 0);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(ShownFrame(button), 2);  // pressed
    EXPECT_EQ(Frame(112, 61, false), 4);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(ShownFrame(button), 1);
}

TEST_F(ButtonTest, DraggingOffAPressedButtonShowsFrameZeroAndDoesNotActivate) {
    CGUIButton* button = AddButton(4);
    Frame(110, 60, false);
    Frame(110, 60, true);
    ASSERT_EQ(ShownFrame(button), 2);
    Frame(300, 300, true);  // still held, now off the button
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(ShownFrame(button), 0);
    EXPECT_EQ(Frame(300, 300, false), 0);
    // Coming back while held shows it pressed again, and releasing there counts.
    Frame(110, 60, false);
    Frame(110, 60, true);
    Frame(300, 300, true);
    Frame(110, 60, true);
    EXPECT_EQ(ShownFrame(button), 2);
    EXPECT_EQ(Frame(110, 60, false), 4);
}

TEST_F(ButtonTest, APressThatBeganElsewhereDoesNotPressTheButton) {
    CGUIButton* button = AddButton(4);
    Frame(10, 10, true);     // pressed on empty space
    Frame(110, 60, true);    // dragged over the button, still held
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(ShownFrame(button), 1);
    // Releasing over it answers true: the base rule counts the hover alone.
    EXPECT_EQ(Frame(110, 60, false), 4);
}

TEST_F(ButtonTest, TheClickSoundPlaysOnlyWhenThePressLandsOnTheButton) {
    engine.files["click.wav"] = "RIFF";
    qvxEffect click = engine.Sound_Open("click.wav", 0);
    CGUIButton* button = AddButton(4);
    button->SetClickSound(click);
    Frame(110, 60, false);
    Frame(110, 60, true);
    ASSERT_EQ(engine.soundsPlayed.size(), 1u);
    EXPECT_EQ(engine.soundsPlayed[0], click);
    Frame(110, 60, false);

    button->OnHover(false);
    button->OnLeftButton(true);
    EXPECT_EQ(engine.soundsPlayed.size(), 1u);
    EXPECT_FALSE(button->IsPressed());

    // Silent by default.
    CGUIButton* quiet = new CGUIButton(5, 400, 400, look.get(), nullptr, nullptr);
    gui->AddControl(quiet);
    Frame(410, 410, false);
    Frame(410, 410, true);
    EXPECT_EQ(engine.soundsPlayed.size(), 1u);
}

TEST_F(ButtonTest, EnterClearsThePressAndTheHover) {
    CGUIButton* button = AddButton(4);
    Frame(110, 60, false);
    Frame(110, 60, true);
    ASSERT_TRUE(button->IsPressed());
    gui->Enter();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
}

TEST_F(ButtonTest, SetOffsetMovesRelativeToTheBuiltPlace) {
    CGUIButton button(1, look.get(), nullptr, nullptr);
    struct Case { float dx, dy, left, top; };
    const Case steps[] = {
        {0, 40, 100, 90},
        {0, 40, 100, 90},   // the same offset again: no further move
        {-30, 10, 70, 60},
        {0, 0, 100, 50},    // back to the script position
    };
    for (const Case& s : steps) {
        button.SetOffset(s.dx, s.dy);
        EXPECT_FLOAT_EQ(button.rect.x1, s.left);
        EXPECT_FLOAT_EQ(button.rect.y1, s.top);
        EXPECT_FLOAT_EQ(button.rect.x2, s.left + 64);
        EXPECT_FLOAT_EQ(button.rect.y2, s.top + 32);
        EXPECT_FALSE(button.rect.IsClean());
        EXPECT_FLOAT_EQ(button.GetOffsetX(), s.dx);
        EXPECT_FLOAT_EQ(button.GetOffsetY(), s.dy);
    }
    // The button is drawn where its rectangle is.
    button.SetOffset(5, 5);
    engine.ClearDrawn();
    button.Render();
    ASSERT_EQ(engine.quads.size(), 1u);
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 105);
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, 55);
}

TEST_F(ButtonTest, SetColorTintsAndRestoreColorGoesBackToTheBuiltColour) {
    CGUIButton button(1, look.get(), nullptr, nullptr);
    button.SetColor(0xFF00FF00);
    EXPECT_EQ(button.color, 0xFF00FF00u);
    engine.ClearDrawn();
    button.Render();
    ASSERT_EQ(engine.quads.size(), 1u);
    for (const Vertex& v : engine.quads[0].v) EXPECT_EQ(VertexColorToArgb(v.col), 0xFF00FF00u);

    button.RestoreColor();
    engine.ClearDrawn();
    button.Render();
    for (const Vertex& v : engine.quads[0].v) EXPECT_EQ(VertexColorToArgb(v.col), 0x80FF8040u);
}

TEST_F(ButtonTest, ACaptionIsCentredOnTheButtonAndTakesTheColours) {
    std::ifstream in(kTestFontPath, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << kTestFontPath;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    engine.files["font.ttf"] = bytes.str();
    qvxFontX font("font.ttf", 14);
    font.SetColor(0xFF101010);

    CGUIButton button(1, 200, 100, look.get(), &font, "Yes");
    engine.ClearDrawn();
    button.Render();
    ASSERT_EQ(engine.quads.size(), 4u);  // the button, then Y, e and s
    float x1 = 1e9f, x2 = -1e9f, y1 = 1e9f, y2 = -1e9f;
    for (size_t i = 1; i < engine.quads.size(); ++i) {
        for (const Vertex& v : engine.quads[i].v) {
            EXPECT_EQ(VertexColorToArgb(v.col), 0xFF101010u);
            x1 = std::min(x1, v.x);
            x2 = std::max(x2, v.x);
            y1 = std::min(y1, v.y);
            y2 = std::max(y2, v.y);
        }
    }
    EXPECT_NEAR((x1 + x2) / 2, 200 + 32, 2);
    // The line (14 pixels high) is centred: it starts at 100 + (32 - 14) / 2.
    EXPECT_GE(y1, 109);
    EXPECT_LE(y2, 109 + 14 + 4);

    button.SetColor(0xFFFF0000);
    EXPECT_EQ(font.GetColor(), 0xFFFF0000u);
    button.RestoreColor();
    EXPECT_EQ(font.GetColor(), 0xFF101010u);
    EXPECT_EQ(button.GetAnimation().GetColor(0), 0x80FF8040u);
}

}  // namespace
