// qvxAnimation: frame layout, playback modes and timing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "helpers/qvxAnimation.h"
#include "support/fake_engine.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        engine.textureSizes["strip.png"] = {256, 256};
        tex = engine.Texture_LoadFile("strip.png", 0, false);
        ASSERT_NE(tex, nullptr);
    }
    // Top-left texture coordinate of the shown frame, in pixels.
    static void FrameOrigin(const qvxAnimation& a, float* x, float* y) {
        *x = a.GetQuad().v[0].tx * 256.0f;
        *y = a.GetQuad().v[0].ty * 256.0f;
    }

    FakeEngine engine;
    qvxTexture* tex = nullptr;
};

TEST_F(AnimationTest, StartsStoppedOnFrameZeroLooping) {
    qvxAnimation a(tex, 4, 10.0f, 0, 0, 32, 32);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.GetFrame(), 0);
    EXPECT_EQ(a.GetMode(), ANIM_LOOP);
    EXPECT_FLOAT_EQ(a.GetSecondsPerFrame(), 0.1f);
    a.Update(5.0f);
    EXPECT_EQ(a.GetFrame(), 0);  // not playing
}

TEST_F(AnimationTest, FirstUpdateAfterPlayOnlyStartsTheTimer) {
    qvxAnimation a(tex, 8, 4.0f, 0, 0, 32, 32);
    a.Play();
    a.Update(10.0f);
    EXPECT_EQ(a.GetFrame(), 0);
    a.Update(0.25f);
    EXPECT_EQ(a.GetFrame(), 1);
}

TEST_F(AnimationTest, OneUpdateConsumesWholeFrameTimes) {
    qvxAnimation a(tex, 8, 4.0f, 0, 0, 32, 32);
    a.Play();
    a.Update(0.0f);
    a.Update(0.75f);
    EXPECT_EQ(a.GetFrame(), 3);
    // Nothing was left over: just under one more frame time does not advance.
    a.Update(0.24f);
    EXPECT_EQ(a.GetFrame(), 3);
    a.Update(0.01f);
    EXPECT_EQ(a.GetFrame(), 4);
}

TEST_F(AnimationTest, SetFrameWrapsBothWays) {
    qvxAnimation a(tex, 4, 1.0f, 0, 0, 32, 32);
    float x, y;
    a.SetFrame(-1);
    EXPECT_EQ(a.GetFrame(), 3);
    FrameOrigin(a, &x, &y);
    EXPECT_FLOAT_EQ(x, 96);
    a.SetFrame(4);
    EXPECT_EQ(a.GetFrame(), 0);
    FrameOrigin(a, &x, &y);
    EXPECT_FLOAT_EQ(x, 0);
    a.SetFrame(-9);
    EXPECT_EQ(a.GetFrame(), 3);
}

TEST_F(AnimationTest, FramesContinueOnTheNextRowsFromTheLeftEdge) {
    // Four 64-pixel frames starting at x 128 of a 256-pixel-wide image.
    qvxAnimation a(tex, 4, 1.0f, 128, 16, 64, 48);
    struct Expect { int frame; float x, y; };
    const Expect cases[] = {{0, 128, 16}, {1, 192, 16}, {2, 0, 64}, {3, 64, 64}};
    for (const Expect& c : cases) {
        a.SetFrame(c.frame);
        float x, y;
        FrameOrigin(a, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(y, c.y) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(a.GetQuad().v[2].tx * 256.0f, c.x + 64) << "frame " << c.frame;
    }
    // The sprite's own rectangle still describes frame 0.
    float tx, ty, w, h;
    a.GetTextureRect(&tx, &ty, &w, &h);
    EXPECT_EQ(tx, 128);
    EXPECT_EQ(ty, 16);
}

TEST_F(AnimationTest, ModeTable) {
    // Three frames, fps 4; frames after Play and after each of seven steps.
    struct Case { int mode; const char* frames; bool playingAtEnd; };
    const Case cases[] = {
        {0, "0122222", false},  // forward once: stops on the last frame
        {1, "2100000", false},  // reverse once
        {2, "0121000", false},  // ping-pong once: up and back, stops on 0
        {3, "2101222", false},
        {4, "0120120", true},   // loop
        {5, "2102102", true},
        {6, "0121012", true},
        {7, "2101210", true},
    };
    for (const Case& c : cases) {
        qvxAnimation a(tex, 3, 4.0f, 0, 0, 32, 32);
        a.SetMode(c.mode);
        a.Play();
        a.Update(0.0f);
        std::string seen = std::to_string(a.GetFrame());
        for (int step = 0; step < 6; ++step) {
            a.Update(0.25f);
            seen += std::to_string(a.GetFrame());
        }
        EXPECT_EQ(seen, c.frames) << "mode " << c.mode;
        EXPECT_EQ(a.IsPlaying(), c.playingAtEnd) << "mode " << c.mode;
    }
}

TEST_F(AnimationTest, SetModeKeepsTheFrameAndPlayRestarts) {
    qvxAnimation a(tex, 5, 4.0f, 0, 0, 32, 32);
    a.SetFrame(2);
    a.SetMode(ANIM_REV | ANIM_LOOP);
    EXPECT_EQ(a.GetFrame(), 2);
    a.Play();
    EXPECT_EQ(a.GetFrame(), 4);
    a.Update(0.0f);
    a.Update(0.25f);
    EXPECT_EQ(a.GetFrame(), 3);
}

TEST_F(AnimationTest, MirroredFramesStayMirrored) {
    qvxAnimation a(tex, 4, 4.0f, 0, 0, 64, 64);
    a.SetHotSpot(16, 0);
    a.SetFlip(true, false, true);
    a.Play();
    a.Update(0.0f);
    a.Update(0.5f);
    ASSERT_EQ(a.GetFrame(), 2);
    const Quad& q = a.GetQuad();
    // Frame 2 spans 128..192, shown mirrored.
    EXPECT_FLOAT_EQ(q.v[0].tx * 256.0f, 192);
    EXPECT_FLOAT_EQ(q.v[1].tx * 256.0f, 128);
    bool fx, fy;
    a.GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    float hx, hy;
    a.GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 16);  // frame changes do not move the hot spot
}

// A script may give any rate. At an infinite one, or one so high that a
// frame's time is lost against the timer's precision, an update still ends:
// a looping animation keeps playing on a valid frame, a one-shot one reaches
// its end and stops, and later updates go on working.
TEST_F(AnimationTest, RatesTooHighToTimeStillEndEveryUpdate) {
    struct Case {
        const char* name;
        float fps;
        int mode;
        bool playingAfter;
        int frameAfter;  // -1: any valid frame
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"infinite, looping", inf, ANIM_LOOP, true, -1},
        {"1e10, looping", 1e10f, ANIM_LOOP, true, -1},
        {"1e10, ping-pong looping", 1e10f, ANIM_LOOP | ANIM_PINGPONG, true, -1},
        {"infinite, once forward", inf, ANIM_NOLOOP, false, 4},
        {"1e10, once backward", 1e10f, ANIM_NOLOOP | ANIM_REV, false, 0},
    };
    for (const Case& c : cases) {
        qvxAnimation a(tex, 5, c.fps, 0, 0, 32, 32);
        a.SetMode(c.mode);
        a.Play();
        for (int i = 0; i < 3; ++i) a.Update(1.0f / 60.0f);
        EXPECT_EQ(a.IsPlaying(), c.playingAfter) << c.name;
        if (c.frameAfter >= 0) {
            EXPECT_EQ(a.GetFrame(), c.frameAfter) << c.name;
        }
        EXPECT_GE(a.GetFrame(), 0) << c.name;
        EXPECT_LT(a.GetFrame(), 5) << c.name;
    }
}

// A script may put frame 0 anywhere, at any width. Frames past the right
// edge still land on a row inside the image, even when the number of frames
// skipped along the first row does not fit an int.
TEST_F(AnimationTest, FarOriginsWrapOntoRowsInsideTheImage) {
    struct Case { float tx, width; };
    const Case cases[] = {{1.01e11f, 32}, {3e38f, 1}, {300, 1e-30f}};
    for (const Case& c : cases) {
        qvxAnimation a(tex, 4, 1.0f, c.tx, 0, c.width, 32);
        a.SetFrame(1);
        float x, y;
        FrameOrigin(a, &x, &y);
        EXPECT_GE(x, 0) << c.tx << " " << c.width;
        EXPECT_LE(x, 256 - c.width) << c.tx << " " << c.width;
    }
}

TEST_F(AnimationTest, DegenerateValuesAreHarmless) {
    // Zero frames count as one; a rate of 0 or below never advances (and
    // never spins); no texture means no row continuation.
    qvxAnimation none(nullptr, 0, 0.0f, 0, 0, 0, 0);
    none.Play();
    none.Update(0.0f);
    none.Update(100.0f);
    EXPECT_EQ(none.GetFrames(), 1);
    EXPECT_EQ(none.GetFrame(), 0);
    qvxAnimation backwards(tex, 3, -5.0f, 0, 0, 32, 32);
    backwards.Play();
    backwards.Update(0.0f);
    backwards.Update(1.0f);
    EXPECT_EQ(backwards.GetFrame(), 0);
    EXPECT_TRUE(backwards.IsPlaying());
}

}  // namespace
