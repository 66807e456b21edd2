#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "helpers/qvxParticleManager.h"
#include "helpers/qvxParticleSystem.h"
#include "helpers/qvxSprite.h"
#include "support/fake_engine.h"

namespace {

const float kPi = 3.14159265358979323846f;

// Records every Rand_Float range. With `fraction` set, every draw answers
// min + (max - min) x fraction, so positions and speeds are known exactly;
// otherwise the fake's seeded generator answers.
class RandomRecorder : public FakeEngine {
public:
    struct Draw { float min, max, value; };
    std::vector<Draw> draws;
    float fraction = -1.0f;

    float Rand_Float(float min, float max) override {
        float value = fraction >= 0.0f ? min + (max - min) * fraction : FakeEngine::Rand_Float(min, max);
        draws.push_back({min, max, value});
        return value;
    }
};

// A quiet emitter: particles live long, do not move and do not change.
qvxParticleSystemInfo StillInfo(int emission, float lifetime) {
    qvxParticleSystemInfo info;
    info.emission = emission;
    info.lifetime = lifetime;
    info.particleLifeMin = info.particleLifeMax = 100.0f;
    info.sizeStart = info.sizeEnd = 1.0f;
    for (int c = 0; c < 4; ++c) info.colorStart[c] = info.colorEnd[c] = 1.0f;
    return info;
}

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Install(); }

    RandomRecorder engine;
};

TEST_F(ParticleTest, ResidueAccumulatesUntilAWholeParticle) {
    // 10 per second at 0.03 s per frame: 0.3, 0.6, 0.9, then 1.2.
    qvxParticleSystem system(StillInfo(10, -1.0f));
    system.Fire();
    std::vector<int> alive;
    for (int frame = 0; frame < 7; ++frame) {
        system.Update(0.03f);
        alive.push_back(system.GetParticlesAlive());
    }
    EXPECT_EQ(alive, (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
}

TEST_F(ParticleTest, EndlessSystemNeverStops) {
    qvxParticleSystem system(StillInfo(1, -1.0f));
    system.Fire();
    EXPECT_EQ(system.GetAge(), qvxParticleSystem::kEndless);
    for (int frame = 0; frame < 1000; ++frame) system.Update(0.5f);
    EXPECT_EQ(system.GetAge(), qvxParticleSystem::kEndless);
    system.Fire();
    EXPECT_EQ(system.GetAge(), qvxParticleSystem::kEndless);
    system.Stop();
    EXPECT_EQ(system.GetAge(), qvxParticleSystem::kStopped);
}

TEST_F(ParticleTest, LifetimeEndsEmissionButNotTheParticles) {
    qvxParticleSystem system(StillInfo(100, 0.25f));
    system.Fire();
    EXPECT_EQ(system.GetAge(), 0.0f);
    system.Update(0.1f);
    system.Update(0.1f);
    EXPECT_EQ(system.GetParticlesAlive(), 20);
    system.Update(0.1f);  // age 0.3 passes the lifetime before emitting
    EXPECT_EQ(system.GetAge(), qvxParticleSystem::kStopped);
    EXPECT_EQ(system.GetParticlesAlive(), 20);
    system.Update(0.1f);
    EXPECT_EQ(system.GetParticlesAlive(), 20);
}

TEST_F(ParticleTest, StoppedSystemEmitsNothing) {
    qvxParticleSystem system(StillInfo(1000, -1.0f));
    system.Update(1.0f);
    EXPECT_EQ(system.GetParticlesAlive(), 0);
    system.Fire();
    system.Update(0.01f);
    EXPECT_EQ(system.GetParticlesAlive(), 10);
    system.Stop(false);
    system.Update(0.01f);
    EXPECT_EQ(system.GetParticlesAlive(), 10);
    system.Stop(true);
    EXPECT_EQ(system.GetParticlesAlive(), 0);
}

TEST_F(ParticleTest, AtMost500Particles) {
    qvxParticleSystem system(StillInfo(100000, -1.0f));
    system.Fire();
    system.Update(1.0f);
    EXPECT_EQ(system.GetParticlesAlive(), qvxParticleSystem::kMaxParticles);
    system.Update(1.0f);
    EXPECT_EQ(system.GetParticlesAlive(), qvxParticleSystem::kMaxParticles);
}

TEST_F(ParticleTest, DeadParticlesAreReplacedByTheLastLiveOne) {
    qvxParticleSystemInfo info = StillInfo(0, -1.0f);
    info.particleLifeMin = 0.0f;
    info.particleLifeMax = 1.0f;
    info.speedMin = info.speedMax = 0.0f;
    qvxParticleSystem system(info);
    system.Fire();
    // Particle i gets terminal age fraction-driven: spawn them one update at a time.
    const float lives[] = {0.5f, 0.15f, 0.9f, 0.25f};
    for (float life : lives) {
        engine.fraction = life;
        system.Info().emission = 1000;
        system.Update(0.001f);  // one particle
        system.Info().emission = 0;
    }
    ASSERT_EQ(system.GetParticlesAlive(), 4);
    system.Update(0.2f);  // the 0.15 one dies: the last (0.25) takes its slot
    ASSERT_EQ(system.GetParticlesAlive(), 3);
    EXPECT_FLOAT_EQ(system.GetParticle(1).terminalAge, 0.25f);
    system.Update(0.1f);  // 0.25 dies in slot 1; 0.9 from slot 2 moves in
    ASSERT_EQ(system.GetParticlesAlive(), 2);
    EXPECT_FLOAT_EQ(system.GetParticle(0).terminalAge, 0.5f);
    EXPECT_FLOAT_EQ(system.GetParticle(1).terminalAge, 0.9f);
    system.Update(1.0f);  // both die in one pass
    EXPECT_EQ(system.GetParticlesAlive(), 0);
}

TEST_F(ParticleTest, RandomDrawsInTheirOrder) {
    qvxParticleSystemInfo info;
    info.emission = 1000;
    info.lifetime = -1.0f;
    info.particleLifeMin = 1.0f, info.particleLifeMax = 2.0f;
    info.direction = 0.3f;
    info.spread = 0.5f;
    info.speedMin = 10.0f, info.speedMax = 20.0f;
    info.gravityMin = 30.0f, info.gravityMax = 40.0f;
    info.radialAccelMin = 50.0f, info.radialAccelMax = 60.0f;
    info.tangentialAccelMin = 70.0f, info.tangentialAccelMax = 80.0f;
    info.sizeStart = 1.0f, info.sizeEnd = 3.0f, info.sizeVar = 0.5f;
    info.spinStart = 4.0f, info.spinEnd = 8.0f, info.spinVar = 0.25f;
    const float start[4] = {0.2f, 0.3f, 0.4f, 1.0f};
    const float end[4] = {0.6f, 0.7f, 0.8f, 0.0f};
    for (int c = 0; c < 4; ++c) info.colorStart[c] = start[c], info.colorEnd[c] = end[c];
    info.colorVar = 0.5f;
    info.alphaVar = 0.5f;

    engine.Rand_Seed(1234);
    qvxParticleSystem system(info);
    system.FireAt(100, 50);
    system.Update(0.001f);  // exactly one particle
    ASSERT_EQ(system.GetParticlesAlive(), 1);

    const float ranges[15][2] = {
        {1, 2},                         // terminal age
        {0, 1},                         // place along the path
        {-2, 2},          {-2, 2},      // jitter x, y
        {0, 0.5f},                      // spread
        {10, 20},                       // speed
        {30, 40},         {50, 60},     {70, 80},  // gravity, radial, tangential
        {1, 2},                         // size: start .. start + (end - start) x variation
        {4, 5},                         // spin
        {0.2f, 0.4f},     {0.3f, 0.5f}, {0.4f, 0.6f},  // red, green, blue
        {1.0f, 0.5f},                   // alpha
    };
    ASSERT_EQ(engine.draws.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_FLOAT_EQ(engine.draws[i].min, ranges[i][0]) << "draw " << i;
        EXPECT_FLOAT_EQ(engine.draws[i].max, ranges[i][1]) << "draw " << i;
    }

    // The particle is built from the draws, then moved by one update of 0.001 s
    // only in the frame after; here it is as spawned.
    auto value = [&](int i) { return engine.draws[i].value; };
    const qvxParticle& p = system.GetParticle(0);
    EXPECT_FLOAT_EQ(p.terminalAge, value(0));
    EXPECT_FLOAT_EQ(p.x, 100 + value(2));  // the emitter did not move: the path is one point
    EXPECT_FLOAT_EQ(p.y, 50 + value(3));
    float angle = 0.3f - kPi / 2 + value(4) - 0.25f;
    EXPECT_NEAR(p.vx, std::cos(angle) * value(5), 1e-4);
    EXPECT_NEAR(p.vy, std::sin(angle) * value(5), 1e-4);
    EXPECT_FLOAT_EQ(p.gravity, value(6));
    EXPECT_FLOAT_EQ(p.radialAccel, value(7));
    EXPECT_FLOAT_EQ(p.tangentialAccel, value(8));
    EXPECT_FLOAT_EQ(p.size, value(9));
    EXPECT_FLOAT_EQ(p.sizeDelta, (3.0f - value(9)) / value(0));
    EXPECT_FLOAT_EQ(p.spin, value(10));
    EXPECT_FLOAT_EQ(p.spinDelta, (8.0f - value(10)) / value(0));
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(p.color[c], value(11 + c)) << "channel " << c;
        EXPECT_FLOAT_EQ(p.colorDelta[c], (end[c] - value(11 + c)) / value(0)) << "channel " << c;
    }

    // The same seed gives the same particle.
    engine.draws.clear();
    engine.Rand_Seed(1234);
    qvxParticleSystem again(info);
    again.FireAt(100, 50);
    again.Update(0.001f);
    EXPECT_EQ(std::memcmp(&again.GetParticle(0), &p, sizeof(qvxParticle)), 0);
}

TEST_F(ParticleTest, DirectionZeroPointsUpAndRelativeTurnsWithTheMovement) {
    engine.fraction = 0.5f;  // no jitter, no spread, middle of every range
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    info.speedMin = info.speedMax = 10.0f;
    qvxParticleSystem up(info);
    up.FireAt(0, 0);
    up.Update(0.001f);
    ASSERT_EQ(up.GetParticlesAlive(), 1);
    EXPECT_NEAR(up.GetParticle(0).vx, 0, 1e-4);
    EXPECT_NEAR(up.GetParticle(0).vy, -10, 1e-4);

    // Moving right with "relative": the angle gains atan2(previous - location) + pi/2,
    // here pi + pi/2, so direction 0 now points back along the movement.
    info.relative = true;
    qvxParticleSystem relative(info);
    relative.FireAt(0, 0);
    relative.MoveTo(10, 0);
    relative.Update(0.001f);
    ASSERT_EQ(relative.GetParticlesAlive(), 1);
    EXPECT_NEAR(relative.GetParticle(0).vx, -10, 1e-3);
    EXPECT_NEAR(relative.GetParticle(0).vy, 0, 1e-3);
    EXPECT_NEAR(relative.GetParticle(0).x, 5, 1e-4) << "half way along the path";
}

TEST_F(ParticleTest, MovingWithParticlesSpreadsNothingAlongThePath) {
    engine.fraction = 0.5f;
    struct { bool moveParticles; float firstX, newX; } cases[] = {
        // Moved particles: old ones shift by 100, new ones start at the new place.
        {true, 100, 100},
        // Not moved: old ones stay, new ones spread from the old place (half way here).
        {false, 0, 50},
    };
    for (const auto& c : cases) {
        qvxParticleSystem system(StillInfo(1000, -1.0f));
        system.FireAt(0, 0);
        system.Update(0.001f);
        ASSERT_EQ(system.GetParticlesAlive(), 1);
        system.MoveTo(100, 0, c.moveParticles);
        system.Update(0.001f);
        ASSERT_EQ(system.GetParticlesAlive(), 2);
        EXPECT_FLOAT_EQ(system.GetParticle(0).x, c.firstX) << c.moveParticles;
        EXPECT_FLOAT_EQ(system.GetParticle(1).x, c.newX) << c.moveParticles;
        // After the update the path is used up: the next particle starts at the emitter.
        system.Update(0.001f);
        EXPECT_FLOAT_EQ(system.GetParticle(2).x, 100) << c.moveParticles;
    }
}

TEST_F(ParticleTest, StoppedSystemJumpsWithoutAPath) {
    engine.fraction = 0.5f;
    qvxParticleSystem system(StillInfo(1000, -1.0f));
    system.MoveTo(100, 0);  // stopped: no path to spread along
    system.Fire();
    system.Update(0.001f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    EXPECT_FLOAT_EQ(system.GetParticle(0).x, 100);
    // FireAt stops first, so it never spreads particles from the old place either.
    system.FireAt(300, 0);
    system.Update(0.001f);
    EXPECT_FLOAT_EQ(system.GetParticle(1).x, 300);
}

TEST_F(ParticleTest, RadialAndTangentialAccelerationFollowTheEmitterDirection) {
    engine.fraction = 0.5f;
    struct { float radial, tangential, vx, vy; } cases[] = {
        // The particle sits at (3, 4) from the emitter: unit direction (0.6, 0.8).
        {100, 0, 0.6f, 0.8f},
        {-100, 0, -0.6f, -0.8f},
        {0, 100, -0.8f, 0.6f},
    };
    for (const auto& c : cases) {
        qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
        info.radialAccelMin = info.radialAccelMax = c.radial;
        info.tangentialAccelMin = info.tangentialAccelMax = c.tangential;
        qvxParticleSystem system(info);
        system.FireAt(3, 4);
        system.Update(0.001f);
        system.Stop();
        system.MoveTo(0, 0);
        system.Update(0.01f);
        ASSERT_EQ(system.GetParticlesAlive(), 1);
        // The fast inverse length is good to about 0.2 %.
        EXPECT_NEAR(system.GetParticle(0).vx, c.vx, 0.003) << c.radial << ", " << c.tangential;
        EXPECT_NEAR(system.GetParticle(0).vy, c.vy, 0.003) << c.radial << ", " << c.tangential;
    }
    // A particle exactly at the emitter has no direction and feels nothing.
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    info.radialAccelMin = info.radialAccelMax = 100;
    qvxParticleSystem system(info);
    system.FireAt(0, 0);
    system.Update(0.001f);
    system.Stop();
    system.Update(0.01f);
    EXPECT_EQ(system.GetParticle(0).vx, 0.0f);
    EXPECT_EQ(system.GetParticle(0).vy, 0.0f);
}

TEST_F(ParticleTest, ParticlesChangeOverTheirLife) {
    engine.fraction = 0.5f;  // no jitter; the ranges below are single values
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    info.particleLifeMin = info.particleLifeMax = 2.0f;
    info.gravityMin = info.gravityMax = 10.0f;
    info.sizeStart = 1.0f, info.sizeEnd = 3.0f;
    info.spinStart = 0.0f, info.spinEnd = 4.0f;
    info.colorStart[3] = 1.0f, info.colorEnd[3] = 0.0f;
    qvxParticleSystem system(info);
    system.FireAt(0, 0);
    system.Update(0.001f);
    system.Stop();
    system.Update(1.0f);
    const qvxParticle& p = system.GetParticle(0);
    // Halfway through its life everything is halfway from start to end.
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    EXPECT_FLOAT_EQ(p.spin, 2.0f);
    EXPECT_FLOAT_EQ(p.color[3], 0.5f);
    EXPECT_FLOAT_EQ(p.vy, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
}

TEST_F(ParticleTest, RenderDrawsEveryParticleWithItsColourAndKeepsTheSpriteColour) {
    engine.fraction = 0.5f;
    qvxSprite sprite(nullptr, 0, 0, 8, 8);
    sprite.SetHotSpot(4, 4);
    sprite.SetColor(0x12345678u);
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    info.sizeStart = info.sizeEnd = 1.5f;
    const float color[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    for (int c = 0; c < 4; ++c) info.colorStart[c] = info.colorEnd[c] = color[c];
    info.sprite = &sprite;
    qvxParticleSystem system(info);
    system.FireAt(10, 20);
    system.Update(0.002f);
    ASSERT_EQ(system.GetParticlesAlive(), 2);
    system.SetScale(2.0f);
    system.Transpose(5, 6);
    system.Render();
    ASSERT_EQ(engine.quads.size(), 2u);
    const Quad& q = engine.quads[0];
    // Centre (10 x 2 + 5, 20 x 2 + 6), size 8 x 1.5 x 2.
    EXPECT_FLOAT_EQ(q.v[0].x, 25 - 12);
    EXPECT_FLOAT_EQ(q.v[0].y, 46 - 12);
    EXPECT_FLOAT_EQ(q.v[2].x, 25 + 12);
    // ARGB 0x3F FF 7F 00 stored as red, green, blue, alpha bytes.
    EXPECT_EQ(q.v[0].col, 0x3F007FFFu);
    EXPECT_EQ(sprite.GetColor(0), 0x12345678u);
    EXPECT_EQ(sprite.GetColor(3), 0x12345678u);
}

TEST_F(ParticleTest, RenderRotatesBySpinTimesAge) {
    engine.fraction = 0.5f;
    qvxSprite sprite(nullptr, 0, 0, 8, 8);
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    info.spinStart = info.spinEnd = kPi;  // half a turn per second of age
    info.sprite = &sprite;
    qvxParticleSystem system(info);
    system.FireAt(0, 0);
    system.Update(0.001f);
    system.Stop();
    system.Update(0.5f);  // age 0.5: a quarter turn
    system.Render();
    ASSERT_EQ(engine.quads.size(), 1u);
    // Corner 1 (8, 0) turned a quarter about the hot spot (0, 0) lands at (0, 8).
    EXPECT_NEAR(engine.quads[0].v[1].x, 0, 1e-3);
    EXPECT_NEAR(engine.quads[0].v[1].y, 8, 1e-3);
}

TEST_F(ParticleTest, RenderClampsColoursOutsideTheUnitRange) {
    engine.fraction = 0.5f;
    qvxSprite sprite(nullptr, 0, 0, 8, 8);
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    const float color[4] = {1.5f, -0.5f, NAN, 2.0f};
    for (int c = 0; c < 4; ++c) info.colorStart[c] = info.colorEnd[c] = color[c];
    info.sprite = &sprite;
    qvxParticleSystem system(info);
    system.FireAt(0, 0);
    system.Update(0.001f);
    system.Render();
    ASSERT_EQ(engine.quads.size(), 1u);
    EXPECT_EQ(engine.quads[0].v[0].col, 0xFF0000FFu);
}

TEST_F(ParticleTest, BoundingBoxFollowsTheParticlesWhenTracked) {
    engine.fraction = 0.5f;
    qvxParticleSystem system(StillInfo(1000, -1.0f));
    system.TrackBoundingBox(true);
    system.FireAt(10, 20);
    system.Update(0.001f);
    system.MoveTo(30, 60);
    system.Update(0.001f);
    system.SetScale(2.0f);
    system.Transpose(100, 100);
    qvxRect box;
    system.GetBoundingBox(&box);
    EXPECT_FALSE(box.IsClean());
    // Particles at (10, 20) and half way to (30, 60): (20, 40); scaled by 2, offset not added.
    EXPECT_FLOAT_EQ(box.x1, 20);
    EXPECT_FLOAT_EQ(box.y1, 40);
    EXPECT_FLOAT_EQ(box.x2, 40);
    EXPECT_FLOAT_EQ(box.y2, 80);
    system.Stop(true);
    system.GetBoundingBox(&box);
    EXPECT_TRUE(box.IsClean());
}

TEST_F(ParticleTest, CopyTakesTheParticlesAlong) {
    qvxParticleSystem system(StillInfo(1000, -1.0f));
    system.FireAt(5, 5);
    system.Update(0.01f);
    qvxParticleSystem copy(system);
    EXPECT_EQ(copy.GetParticlesAlive(), 10);
    EXPECT_EQ(copy.GetAge(), qvxParticleSystem::kEndless);
    EXPECT_EQ(std::memcmp(&copy.GetParticle(9), &system.GetParticle(9), sizeof(qvxParticle)), 0);
    copy.Stop(true);
    EXPECT_EQ(system.GetParticlesAlive(), 10);
}

// ---- Info records and files

struct OffsetCase {
    size_t offset;
    float qvxParticleSystemInfo::*field;
};

void PutFloat(std::string& bytes, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

TEST_F(ParticleTest, FileRecordIsLittleEndianAtFixedOffsets) {
    using I = qvxParticleSystemInfo;
    const OffsetCase cases[] = {
        {8, &I::lifetime},           {12, &I::particleLifeMin},     {16, &I::particleLifeMax},
        {20, &I::direction},         {24, &I::spread},              {32, &I::speedMin},
        {36, &I::speedMax},          {40, &I::gravityMin},          {44, &I::gravityMax},
        {48, &I::radialAccelMin},    {52, &I::radialAccelMax},      {56, &I::tangentialAccelMin},
        {60, &I::tangentialAccelMax}, {64, &I::sizeStart},          {68, &I::sizeEnd},
        {72, &I::sizeVar},           {76, &I::spinStart},           {80, &I::spinEnd},
        {84, &I::spinVar},           {120, &I::colorVar},           {124, &I::alphaVar},
    };
    std::string bytes(128, '\0');
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = '\x7f';  // the sprite slot is ignored
    bytes[4] = '\x2c';
    bytes[5] = '\x01';  // emission 300
    bytes[28] = '\x01';
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) PutFloat(bytes, cases[i].offset, 1.5f + i);
    for (int c = 0; c < 4; ++c) {
        PutFloat(bytes, 88 + 4 * c, 0.1f * (c + 1));
        PutFloat(bytes, 104 + 4 * c, 0.2f * (c + 1));
    }
    engine.files["fx/spark.psi"] = bytes + "trailing bytes are ignored";
    qvxSprite sprite(nullptr, 0, 0, 4, 4);
    qvxParticleSystem system("fx/spark.psi", &sprite);
    const I& info = system.GetInfo();
    EXPECT_EQ(info.sprite, &sprite);
    EXPECT_EQ(info.emission, 300);
    EXPECT_TRUE(info.relative);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_FLOAT_EQ(info.*(cases[i].field), 1.5f + i) << "offset " << cases[i].offset;
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(info.colorStart[c], 0.1f * (c + 1));
        EXPECT_FLOAT_EQ(info.colorEnd[c], 0.2f * (c + 1));
    }
    EXPECT_EQ(system.GetAge(), qvxParticleSystem::kStopped);
    EXPECT_EQ(system.GetParticlesAlive(), 0);

    // Written back, the record is the file's first 128 bytes with an empty sprite slot.
    uint8_t out[128];
    info.ToBytes(out);
    std::string expected = bytes;
    expected[0] = expected[1] = expected[2] = expected[3] = '\0';
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 128), expected);
}

TEST_F(ParticleTest, ShortOrMissingFilesReadAsZeros) {
    std::string full(128, '\0');
    full[4] = 10;
    PutFloat(full, 8, -1.0f);
    PutFloat(full, 12, 3.0f);
    struct { size_t length; int emission; float lifetime; float lifeMin; } cases[] = {
        {128, 10, -1.0f, 3.0f},
        {12, 10, -1.0f, 0.0f},
        {10, 10, 0.0f, 0.0f},  // the half of the lifetime that is there is its two zero bytes
        {5, 10, 0.0f, 0.0f},
        {0, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        engine.files["fx/short.psi"] = full.substr(0, c.length);
        qvxParticleSystem system("fx/short.psi", nullptr);
        EXPECT_EQ(system.GetInfo().emission, c.emission) << c.length << " bytes";
        EXPECT_FLOAT_EQ(system.GetInfo().lifetime, c.lifetime) << c.length << " bytes";
        EXPECT_FLOAT_EQ(system.GetInfo().particleLifeMin, c.lifeMin) << c.length << " bytes";
        EXPECT_FLOAT_EQ(system.GetInfo().alphaVar, 0.0f);
    }
    qvxParticleSystem missing("fx/none.psi", nullptr);
    EXPECT_EQ(missing.GetInfo().emission, 0);
    EXPECT_EQ(missing.GetInfo().sprite, nullptr);
}

TEST_F(ParticleTest, DamagedRecordsStayHarmless) {
    // Huge, negative and not-a-number values: updates and drawing go on without
    // touching memory past the particles.
    qvxSprite sprite(nullptr, 0, 0, 4, 4);
    const float odd[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.0f};
    for (float value : odd) {
        qvxParticleSystemInfo info;
        info.emission = value > 0 ? 0x7FFFFFFF : -5;
        info.lifetime = -1.0f;
        info.particleLifeMin = info.particleLifeMax = value;
        info.speedMin = info.speedMax = value;
        info.sizeStart = info.colorStart[0] = info.colorEnd[3] = value;
        info.sprite = &sprite;
        qvxParticleSystem system(info);
        system.Fire();
        for (int frame = 0; frame < 5; ++frame) {
            system.Update(0.1f);
            EXPECT_LE(system.GetParticlesAlive(), qvxParticleSystem::kMaxParticles);
            EXPECT_GE(system.GetParticlesAlive(), 0);
        }
        engine.ClearDrawn();
        system.Render();
        EXPECT_EQ(engine.quads.size(), static_cast<size_t>(system.GetParticlesAlive()));
    }
}

// A damaged file may give a life that is not a number or infinite. Such a
// life counts as 0: the system stops, its particles die, and the manager
// frees it, so repeated firing never fills the manager for good.
TEST_F(ParticleTest, NonFiniteLivesEndAndTheManagerEmpties) {
    struct Case {
        const char* name;
        float lifetime, lifeMin, lifeMax;
    };
    const Case cases[] = {
        {"particle life NaN", 0.35f, NAN, NAN},
        {"particle life infinite", 0.35f, INFINITY, INFINITY},
        {"particle life range overflows", 0.35f, -3e38f, 3e38f},
        {"system lifetime NaN", NAN, 0.2f, 0.2f},
        {"system lifetime infinite", INFINITY, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        for (float fraction : {0.0f, 0.5f, 1.0f}) {
            engine.fraction = fraction;
            std::string bytes(128, '\0');
            bytes[4] = 100;  // emission
            PutFloat(bytes, 8, c.lifetime);
            PutFloat(bytes, 12, c.lifeMin);
            PutFloat(bytes, 16, c.lifeMax);
            engine.files["fx/odd.psi"] = bytes;
            qvxParticleSystem fromFile("fx/odd.psi", nullptr);
            qvxParticleManager manager;
            for (int round = 0; round < 3 * qvxParticleManager::kMaxSystems; ++round) {
                manager.SpawnSystem(fromFile.GetInfo(), 0, 0);
                manager.Update(0.1f);
            }
            for (int frame = 0; frame < 10; ++frame) manager.Update(0.1f);
            EXPECT_EQ(manager.Count(), 0) << c.name << ", draws at " << fraction;
        }
    }
}

// ---- Manager

TEST_F(ParticleTest, ManagerRemovesASystemOnceStoppedAndEmpty) {
    engine.fraction = 0.5f;
    qvxParticleManager manager;
    qvxParticleSystemInfo info = StillInfo(100, 0.15f);
    info.particleLifeMin = info.particleLifeMax = 0.2f;
    qvxParticleSystem* system = manager.SpawnSystem(info, 10, 10);
    ASSERT_NE(system, nullptr);
    manager.Update(0.1f);  // emits 10 particles
    EXPECT_EQ(system->GetParticlesAlive(), 10);
    manager.Update(0.1f);  // the emitter stops; the particles live on
    EXPECT_EQ(system->GetAge(), qvxParticleSystem::kStopped);
    ASSERT_TRUE(manager.IsAlive(system));
    EXPECT_EQ(system->GetParticlesAlive(), 10);
    manager.Update(0.1f);  // the last particles die: the system goes with them
    EXPECT_FALSE(manager.IsAlive(system));
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(ParticleTest, ManagerRunsAtMost100Systems) {
    qvxParticleManager manager;
    std::vector<qvxParticleSystem*> systems;
    for (int i = 0; i < qvxParticleManager::kMaxSystems; ++i) {
        systems.push_back(manager.SpawnSystem(StillInfo(1, -1.0f), 0, 0));
        ASSERT_NE(systems.back(), nullptr) << i;
    }
    EXPECT_EQ(manager.SpawnSystem(StillInfo(1, -1.0f), 0, 0), nullptr);
    manager.KillSystem(systems[10]);
    EXPECT_FALSE(manager.IsAlive(systems[10]));
    EXPECT_TRUE(manager.IsAlive(systems[99]));
    EXPECT_EQ(manager.Count(), 99);
    EXPECT_NE(manager.SpawnSystem(StillInfo(1, -1.0f), 0, 0), nullptr);
    manager.KillAll();
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(ParticleTest, ManagerOffsetReachesOldAndNewSystems) {
    engine.fraction = 0.5f;
    qvxSprite sprite(nullptr, 0, 0, 2, 2);
    qvxParticleSystemInfo info = StillInfo(1000, -1.0f);
    info.sprite = &sprite;
    qvxParticleManager manager;
    qvxParticleSystem* first = manager.SpawnSystem(info, 10, 10);
    manager.Transpose(100, 200);
    qvxParticleSystem* second = manager.SpawnSystem(info, 20, 20);
    float tx, ty;
    first->GetTransposition(&tx, &ty);
    EXPECT_EQ(tx, 100);
    second->GetTransposition(&tx, &ty);
    EXPECT_EQ(ty, 200);
    manager.Update(0.001f);
    manager.Render();
    ASSERT_EQ(engine.quads.size(), 2u);
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 110);
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].y, 220);
    // A spawned system fires at once at its place.
    EXPECT_EQ(first->GetAge(), qvxParticleSystem::kEndless);
    float x, y;
    second->GetPosition(&x, &y);
    EXPECT_EQ(x, 20);
}

TEST_F(ParticleTest, SystemsHoldOneEngineReferenceEach) {
    int before = Engine_ReferenceCount();
    {
        qvxParticleManager manager;
        manager.SpawnSystem(StillInfo(1, -1.0f), 0, 0);
        manager.SpawnSystem(StillInfo(1, -1.0f), 0, 0);
        EXPECT_EQ(Engine_ReferenceCount(), before + 2);
    }
    EXPECT_EQ(Engine_ReferenceCount(), before);
}

}  // namespace
