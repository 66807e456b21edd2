// Steady-state text drawing: once every character of a text has a glyph,
// drawing it again allocates nothing and rebuilds nothing. Allocations are
// counted by replacing the global operator new for this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "helpers/qvxxFont/qvxFontX.h"
#include "support/fontx_test_support.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(FontXSteadyState, RedrawingSeenTextAllocatesAndBuildsNothing) {
    FakeEngine engine;
    engine.Install();
    ServeFonts(engine);
    qvxFontX font("fonts/sans.ttf", 24);

    auto drawAll = [&] {
        font.RenderText(400, 105, ALIGN_CENTER, "12:34.56");
        font.RenderText(10, 10, ALIGN_RIGHT, u"R U' F2 D\nL B2");
        font.RenderTextF(10, 40, ALIGN_LEFT, "%02d:%05.2f", 12, 34.56);
        font.RenderTextF(10, 70, ALIGN_LEFT, u"%d / %d", 17, 42);
        font.RenderBox(171, 142, 458, 188, ALIGN_CENTER | ALIGN_MIDDLE, u"R U' F2 D L B2 R' U F D2 L' B R2");
        font.RenderBox(171, 142, 458, 188, ALIGN_LEFT, "R U' F2 D L B2");
        font.GetTextWidth("12:34.56", true);
        font.GetBoxHeight(0, 0, 100, 0, u"R U' F2 D L B2");
    };
    drawAll();  // builds the glyphs and sizes the reused buffers
    const int builds = font.GetAtlasBuilds();
    engine.quads.reserve(engine.quads.size() * 4);  // the fake's own record must not allocate either
    engine.lines.reserve(engine.lines.size() + 16);
    const size_t quadsBefore = engine.quads.size();

    g_allocations = 0;
    g_counting = true;
    drawAll();
    g_counting = false;

    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(font.GetAtlasBuilds(), builds);
    EXPECT_EQ(engine.quads.size(), quadsBefore * 2);
}

}  // namespace
