// CSettingsDialog: rows chosen and stepped by keys and clicks, the ends of a
// row that does not wrap, the ways it closes, and what it draws where.
#include "app/widgets/settings_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/texture_list.h"
#include "helpers/vertex_color.h"
#include "support/widget_fixture.h"

namespace {

// Rows 40 high from y 210: the label left, the value between two arrows.
constexpr const char* kScript =
    "Sprite \"sprBlack\" {\n  texture = \"dimmer.png\"\n  rect = 0, 0, 800, 600\n}\n"
    "Sprite \"sprDialog\" {\n  texture = \"dialog.png\"\n  rect = 0, 0, 440, 260\n  position = 180, 170\n}\n"
    "Sprite \"sprChosen\" {\n  texture = \"chosen.png\"\n  rect = 0, 0, 400, 40\n  position = 200, 210\n}\n"
    "Sprite \"textBox\" {\n  rect = 210, 210, 150, 40\n}\n"
    "Sprite \"posValue\" {\n  rect = 400, 210, 140, 40\n}\n"
    "FontX \"fntTitle\" {\n  filename = \"font.ttf\"\n  size = 14\n  color = \"FFC8CDD5\"\n}\n"
    "FontX \"fntValue\" {\n  filename = \"font.ttf\"\n  size = 15\n  color = \"FFE6E9EE\"\n}\n"
    "Animation \"btnBack\" {\n  texture = \"arrows.png\"\n  rect = 0, 0, 28, 28\n  frames = 3\n"
    "  position = 366, 216\n}\n"
    "Animation \"btnForward\" {\n  texture = \"arrows.png\"\n  rect = 0, 28, 28, 28\n  frames = 3\n"
    "  position = 546, 216\n}\n"
    "Animation \"btnClose\" {\n  texture = \"button.png\"\n  rect = 0, 0, 110, 32\n  frames = 3\n"
    "  position = 345, 380\n}\n";

constexpr float kRowTop = 210, kPitch = 40;
constexpr float kLabelX = 250, kBackX = 380, kValueX = 470, kForwardX = 560;
constexpr float kCloseX = 400, kCloseY = 396, kAwayX = 100, kAwayY = 100;
constexpr int kToggle = 'o';
constexpr uint32_t kLabelColor = 0xFFC8CDD5u, kValueColor = 0xFFE6E9EEu, kDimmed = 0x50FFFFFFu;

float RowMiddle(int row) { return kRowTop + kPitch * static_cast<float>(row) + kPitch / 2; }

// A setting the rows read and change, and every index it was asked to take.
struct Setting {
    int value = 0;
    std::vector<int> chosen;
};

SettingsRow Row(const char* label, std::vector<std::string> values, bool wraps, Setting* setting) {
    SettingsRow row;
    row.label = label;
    row.values = std::move(values);
    row.wraps = wraps;
    row.current = [setting] { return setting->value; };
    row.choose = [setting](int index) {
        setting->value = index;
        setting->chosen.push_back(index);
    };
    return row;
}

class SettingsDialogTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine.files["res/settings/resources"] = kScript;
        for (const char* texture : {"dimmer.png", "dialog.png", "chosen.png", "arrows.png", "button.png"})
            engine.textureSizes[texture] = {1024, 1024};
        engine.delta = 0.016f;
        std::vector<SettingsRow> rows;
        rows.push_back(Row("Cycle", {"one", "two", "three"}, true, &cycle));
        rows.push_back(Row("Range", {"low", "mid", "high"}, false, &range));
        dialog = std::make_unique<CSettingsDialog>(std::move(rows), kToggle);
    }
    void TearDown() override {
        dialog.reset();
        WidgetFixture::TearDown();
    }
    // One frame: the pointer at (x, y), the left button held or not, the key
    // pressed in it (with its modifiers); true when the dialog closed.
    bool Frame(float x, float y, bool left, int key = 0, int modifiers = 0) {
        engine.cursorX = x;
        engine.cursorY = y;
        engine.heldKeys.clear();
        if (left) engine.heldKeys.insert(KEY_MOUSE_LEFT);
        engine.pressedKey = key;
        engine.typedChar = key < 128 ? key : 0;
        engine.keyModifiers = modifiers;
        bool closed = dialog->Update();
        engine.EndFrame();
        return closed;
    }
    bool Key(int key, int modifiers = 0) { return Frame(kAwayX, kAwayY, false, key, modifiers); }
    // As quick as a mouse gives it: down in one frame, up in the next.
    bool Click(float x, float y) {
        bool closed = Frame(x, y, true, KEY_MOUSE_LEFT);
        return Frame(x, y, false) || closed;
    }
    // The colour of the n-th drawn quad of a texture.
    uint32_t ColourOf(const char* texture, size_t n) {
        engine.ClearDrawn();
        dialog->Render();
        for (const Quad& quad : engine.quads)
            if (quad.tex && quad.tex->name == texture && n-- == 0) return VertexColorToArgb(quad.v[0].col);
        ADD_FAILURE() << "no such quad of " << texture;
        return 0;
    }

    Setting cycle, range;
    std::unique_ptr<CSettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, KeysChooseTheRowAndStepItsValueAWrappingRowGoesRoundTheOtherStops) {
    dialog->Open();
    ASSERT_TRUE(dialog->IsVisible());
    struct Press {
        int key;
        int row, cycle, range;  // after the press
    };
    const Press presses[] = {
        {KEY_UP, 0, 0, 0},     // already the first row
        {KEY_RIGHT, 0, 1, 0},  {KEY_RIGHT, 0, 2, 0},
        {KEY_RIGHT, 0, 0, 0},  // past the last value: the first
        {KEY_LEFT, 0, 2, 0},   // and back again
        {KEY_DOWN, 1, 2, 0},   {KEY_DOWN, 1, 2, 0},  // already the last row
        {KEY_LEFT, 1, 2, 0},   // the first value: stays
        {KEY_RIGHT, 1, 2, 1},  {KEY_RIGHT, 1, 2, 2},
        {KEY_RIGHT, 1, 2, 2},  // the last value: stays
        {KEY_UP, 0, 2, 2},
    };
    for (const Press& press : presses) {
        EXPECT_FALSE(Key(press.key)) << press.key;
        EXPECT_EQ(dialog->GetChosenRow(), press.row) << press.key;
        EXPECT_EQ(cycle.value, press.cycle) << press.key;
        EXPECT_EQ(range.value, press.range) << press.key;
    }
    // A step that leads nowhere asks for nothing.
    EXPECT_EQ(range.chosen, (std::vector<int>{1, 2}));
    EXPECT_EQ(cycle.chosen, (std::vector<int>{1, 2, 0, 2}));
    EXPECT_STREQ(dialog->GetValueText(0), "three");
    EXPECT_STREQ(dialog->GetValueText(1), "high");
}

TEST_F(SettingsDialogTest, ClicksOnTheArrowsOrTheValueStepTheirRowAndChooseIt) {
    dialog->Open();
    struct ClickOn {
        const char* what;
        float x;
        int row;
        int row0, row1;  // values after the click
    };
    const ClickOn clicks[] = {
        {"forward, second row", kForwardX, 1, 0, 1},
        {"forward, second row again", kForwardX, 1, 0, 2},
        {"forward at the end", kForwardX, 1, 0, 2},
        {"back, first row, round to the last", kBackX, 0, 2, 2},
        {"the first row's value: forward", kValueX, 0, 0, 2},
        {"back, second row", kBackX, 1, 0, 1},
        {"the second row's label: chosen, unchanged", kLabelX, 1, 0, 1},
    };
    for (const ClickOn& c : clicks) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Click(c.x, RowMiddle(c.row)));
        EXPECT_EQ(dialog->GetChosenRow(), c.row);
        EXPECT_EQ(cycle.value, c.row0);
        EXPECT_EQ(range.value, c.row1);
    }
    EXPECT_EQ(range.chosen, (std::vector<int>{1, 2, 1}));
    // Outside the rows a click changes nothing.
    Click(kValueX, RowMiddle(3));
    EXPECT_EQ(dialog->GetChosenRow(), 1);
    EXPECT_EQ(range.chosen.size(), 3u);
}

TEST_F(SettingsDialogTest, AnArrowThatLeadsNowhereIsDimmedAndInert) {
    dialog->Open();
    // Drawn in order: Close, then each row's back and forward arrows.
    EXPECT_TRUE(dialog->CanStep(0, -1));
    EXPECT_NE(ColourOf("arrows.png", 0), kDimmed) << "a wrapping row's arrows always step";
    EXPECT_FALSE(dialog->CanStep(1, -1));
    EXPECT_EQ(ColourOf("arrows.png", 2), kDimmed);
    EXPECT_NE(ColourOf("arrows.png", 3), kDimmed);
    Click(kBackX, RowMiddle(1));
    EXPECT_TRUE(range.chosen.empty());

    Click(kForwardX, RowMiddle(1));
    Click(kForwardX, RowMiddle(1));
    EXPECT_EQ(range.value, 2);
    EXPECT_NE(ColourOf("arrows.png", 2), kDimmed);
    EXPECT_EQ(ColourOf("arrows.png", 3), kDimmed);
    EXPECT_FALSE(dialog->CanStep(1, +1));
}

TEST_F(SettingsDialogTest, ClosesWithEscapeReturnItsOwnKeyOrClose) {
    struct Case {
        const char* what;
        int key;
        float x, y;  // where the pointer clicks; a key needs none
    };
    const Case cases[] = {
        {"Escape", KEY_ESCAPE, 0, 0},
        {"Return", KEY_RETURN, 0, 0},
        {"the key that opened it", kToggle, 0, 0},
        {"Close", 0, kCloseX, kCloseY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->Open();
        Key(KEY_DOWN);
        const bool closed = c.key ? Key(c.key) : Click(c.x, c.y);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(dialog->IsVisible());
        // Closed: nothing more happens, and nothing is drawn.
        EXPECT_FALSE(Key(KEY_RIGHT));
        EXPECT_FALSE(Key(KEY_ESCAPE));
        engine.ClearDrawn();
        dialog->Render();
        EXPECT_TRUE(engine.quads.empty());
        // Opened again: the first row, as at every opening.
        dialog->Open();
        EXPECT_EQ(dialog->GetChosenRow(), 0);
        dialog->Open();  // opening an open dialog changes nothing
        EXPECT_TRUE(dialog->IsVisible());
        Key(KEY_ESCAPE);
    }
    EXPECT_TRUE(range.chosen.empty());
    EXPECT_TRUE(cycle.chosen.empty());
}

TEST_F(SettingsDialogTest, ShortcutsWithCtrlOrAltNeitherCloseItNorStep) {
    dialog->Open();
    const struct {
        int modifier, key;
    } chords[] = {{KEYMOD_CTRL, kToggle}, {KEYMOD_ALT, KEY_RETURN}, {KEYMOD_ALT, KEY_ESCAPE},
                  {KEYMOD_CTRL, KEY_RIGHT}, {KEYMOD_ALT, KEY_DOWN}};
    for (const auto& chord : chords) {
        EXPECT_FALSE(Key(chord.key, chord.modifier)) << chord.key;
        EXPECT_TRUE(dialog->IsVisible());
    }
    EXPECT_EQ(dialog->GetChosenRow(), 0);
    EXPECT_TRUE(cycle.chosen.empty());
}

TEST_F(SettingsDialogTest, TheClickThatOpenedItDoesNotReachIt) {
    // The left button is still down over Close when the dialog opens (the
    // click that opened it); its release there closes nothing.
    Frame(kCloseX, kCloseY, true);
    dialog->Open();
    EXPECT_FALSE(Frame(kCloseX, kCloseY, true));
    EXPECT_FALSE(Frame(kCloseX, kCloseY, false));
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_TRUE(Click(kCloseX, kCloseY)) << "a click made now closes it";
}

TEST_F(SettingsDialogTest, StepsFromTheValueInEffectWhenSomethingElseChangedIt) {
    dialog->Open();
    Key(KEY_DOWN);
    range.value = 2;  // changed elsewhere while the dialog is open
    Key(KEY_LEFT);
    EXPECT_EQ(range.value, 1);
    range.value = 2;
    Key(0);
    EXPECT_STREQ(dialog->GetValueText(1), "high");
    EXPECT_FALSE(dialog->CanStep(1, +1));
    // A value out of the row's range reads as its nearest end.
    range.value = 7;
    Key(KEY_RIGHT);
    EXPECT_EQ(range.chosen, (std::vector<int>{1}));
    EXPECT_STREQ(dialog->GetValueText(1), "high");
}

TEST_F(SettingsDialogTest, DrawsTheMarkBehindTheChosenRowAndEveryRowsTexts) {
    dialog->Open();
    cycle.value = 2;
    Key(KEY_DOWN);
    engine.ClearDrawn();
    dialog->Render();
    size_t mark = engine.quads.size();
    for (size_t i = 0; i < engine.quads.size(); ++i)
        if (engine.quads[i].tex && engine.quads[i].tex->name == "chosen.png") mark = i;
    ASSERT_LT(mark, engine.quads.size());
    EXPECT_FLOAT_EQ(engine.quads[mark].v[0].y, kRowTop + kPitch);  // the second row
    // Labels and values after the mark, each in its row.
    for (int row = 0; row < 2; ++row) {
        const float top = kRowTop + kPitch * static_cast<float>(row);
        Drawn labels, values;
        for (size_t i = mark + 1; i < engine.quads.size(); ++i) {
            const Quad& q = engine.quads[i];
            const float y = (q.v[0].y + q.v[2].y) / 2;
            if (y < top || y >= top + kPitch) continue;
            const uint32_t colour = VertexColorToArgb(q.v[0].col);
            if (colour != kLabelColor && colour != kValueColor) continue;
            Drawn& d = colour == kLabelColor ? labels : values;
            ++d.count;
            d.x1 = std::min(d.x1, q.v[0].x);
            d.x2 = std::max(d.x2, q.v[1].x);
        }
        SCOPED_TRACE(row);
        EXPECT_EQ(labels.count, 5);                 // "Cycle", "Range"
        EXPECT_EQ(values.count, row == 0 ? 5 : 3);  // "three", "low"
        EXPECT_NEAR(labels.x1, 210, 3);             // left in its box
        EXPECT_NEAR(values.CentreX(), 470, 3);      // centred in its box
    }
}

}  // namespace
