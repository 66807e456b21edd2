// The short note in the session line: drawn while it shows, in its own
// colour, inside the main panel however long the text, leaving the shared
// font as it found it.
#include "app/screen_note.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "helpers/qvxxFont/qvxFontX.h"
#include "support/fake_engine.h"
#include "support/fontx_test_support.h"

namespace {

class ScreenNoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServeFonts(m_engine);
        m_engine.Install();
    }
    // The horizontal extent of what was drawn, and the colours used.
    void Drawn(float* left, float* right, std::vector<uint32_t>* colours) {
        *left = 1e9f;
        *right = -1e9f;
        for (const Quad& quad : m_engine.quads)
            for (const Vertex& v : quad.v) {
                *left = std::min(*left, v.x);
                *right = std::max(*right, v.x);
                if (std::find(colours->begin(), colours->end(), v.col) == colours->end()) colours->push_back(v.col);
            }
    }

    FakeEngine m_engine;
};

TEST_F(ScreenNoteTest, DrawsCentredInTheMainPanelAndLeavesTheFontAsItWas) {
    qvxFontX font("fonts/sans.ttf", 15);
    font.SetColor(0xFFC8CDD5);
    CScreenNote note(&font);
    note.Render();
    EXPECT_TRUE(m_engine.quads.empty()) << "nothing shows before Show";

    for (const std::string& text : {std::string("Export failed: disk full"),
                                    "Export failed: " + std::string(200, 'W') + ".html: No space left on device"}) {
        SCOPED_TRACE(text.size());
        m_engine.quads.clear();
        note.Show(text);
        note.Update(0.016f);
        note.Render();
        ASSERT_FALSE(m_engine.quads.empty());
        float left, right;
        std::vector<uint32_t> colours;
        Drawn(&left, &right, &colours);
        EXPECT_GE(left, 156.0f);
        EXPECT_LE(right, 610.0f);  // clear of the settings gear
        EXPECT_NEAR((left + right) / 2.0f, 400.0f, 3.0f);
        EXPECT_EQ(colours.size(), 1u);
        EXPECT_EQ(font.GetColor(), 0xFFC8CDD5u);
        EXPECT_FLOAT_EQ(font.GetScale(), 1.0f);

        // The label's own colour is another one.
        m_engine.quads.clear();
        font.RenderText(400.0f, 24.0f, 2, "Session: 01.01.2026 10:00");
        std::vector<uint32_t> labelColours;
        Drawn(&left, &right, &labelColours);
        EXPECT_NE(labelColours, colours);
    }

    // Gone: nothing more is drawn.
    m_engine.pressedKey = 'x';
    note.Update(0.016f);
    m_engine.quads.clear();
    note.Render();
    EXPECT_TRUE(m_engine.quads.empty());
    EXPECT_FALSE(note.IsVisible());
}

// A lasting warning shows whenever no note does, in its own colour, and
// comes back when a note goes.
TEST_F(ScreenNoteTest, ALastingWarningStaysUnderTheNotes) {
    qvxFontX font("fonts/sans.ttf", 15);
    CScreenNote note(&font);
    note.SetLasting("~/.local/share/spinlap: Permission denied. Solves go to ~/lapvane-fallback");
    auto colours = [&] {
        m_engine.quads.clear();
        note.Render();
        float left, right;
        std::vector<uint32_t> drawn;
        Drawn(&left, &right, &drawn);
        return drawn;
    };
    const std::vector<uint32_t> lasting = colours();
    ASSERT_EQ(lasting.size(), 1u);
    EXPECT_TRUE(note.Covers());
    note.Show("Exported: session.html");
    const std::vector<uint32_t> shown = colours();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown, lasting);
    m_engine.pressedKey = 'x';
    note.Update(0.016f);
    EXPECT_FALSE(note.IsVisible());
    EXPECT_EQ(colours(), lasting);
    EXPECT_TRUE(note.Covers());
}

}  // namespace
