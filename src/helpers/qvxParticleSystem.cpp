/*
 * Simulates a fixed-size array of particles around an emitter point. Fire starts the emitter, and
 * Update ages it and advances the live particles, removing dead ones by swapping in the last.
 * Update then emits new particles spread along the path from the previous position to the current
 * one. m_prevX and m_prevY carry that path between MoveTo, Update and SpawnParticle. Render draws
 * every live particle with the one shared sprite, scaled by m_scale and shifted by m_tx and m_ty.
 */
#include "helpers/qvxParticleSystem.h"

#include <cmath>
#include <cstring>

#include "helpers/qvxSprite.h"

namespace {

const float kPi = 3.14159265358979323846f;

// Approximates 1 / sqrt(q) with one Newton step from the classic bit-level
// first guess; cheap enough to run for every particle every frame.
float InverseLength(float q) {
    uint32_t bits;
    std::memcpy(&bits, &q, sizeof(bits));
    bits = 0x5F3759DFu - (bits >> 1);
    float r;
    std::memcpy(&r, &bits, sizeof(r));
    return r * (1.5f - 0.4999f * q * r * r);
}

// One colour component 0..1 as a byte; out-of-range and NaN values are held
// at the ends so that one component never spills into another.
uint32_t ColorByte(float value) {
    float scaled = value * 255.0f;
    // The negated test sends NaN and every value up to 0 to 0; 0.5 gives 127.5, truncated to 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

}  // namespace

qvxParticleSystem::qvxParticleSystem(const char* fileName, qvxSprite* sprite) : m_engine(Engine_Acquire()) {
    uint32_t size = 0;
    void* data = m_engine->Data_Load(fileName, &size);
    // A missing file gives FromBytes null and size 0.
    m_info = qvxParticleSystemInfo::FromBytes(data, data ? size : 0);
    if (data) m_engine->Data_Free(data);
    // The sprite passed in replaces whatever the info had.
    m_info.sprite = sprite;
    Init();
}

qvxParticleSystem::qvxParticleSystem(const qvxParticleSystemInfo& info) : m_engine(Engine_Acquire()), m_info(info) {
    Init();
}

// The engine reference is acquired first; the assignment then copies everything else.
qvxParticleSystem::qvxParticleSystem(const qvxParticleSystem& other) : m_engine(Engine_Acquire()) { *this = other; }

qvxParticleSystem& qvxParticleSystem::operator=(const qvxParticleSystem& other) {
    if (this == &other) return *this;
    // The engine reference stays this system's own.
    m_info = other.m_info;
    m_age = other.m_age;
    m_residue = other.m_residue;
    m_prevX = other.m_prevX;
    m_prevY = other.m_prevY;
    m_x = other.m_x;
    m_y = other.m_y;
    m_tx = other.m_tx;
    m_ty = other.m_ty;
    m_scale = other.m_scale;
    m_alive = other.m_alive;
    m_box = other.m_box;
    m_trackBounds = other.m_trackBounds;
    // Only live particles are copied; the slots past m_alive are never read.
    std::memcpy(m_particles, other.m_particles, sizeof(qvxParticle) * static_cast<size_t>(other.m_alive));
    return *this;
}

qvxParticleSystem::~qvxParticleSystem() { m_engine->Engine_Release(); }

void qvxParticleSystem::Init() {
    // A damaged file's lifetime that is not a number or infinite would keep
    // the system emitting for good: it counts as 0, like every non-finite life.
    if (!std::isfinite(m_info.lifetime)) m_info.lifetime = 0.0f;
    // The system starts stopped, so nothing is emitted until Fire.
    m_age = kStopped;
    m_residue = 0.0f;
    m_prevX = m_prevY = m_x = m_y = 0.0f;
    m_tx = m_ty = 0.0f;
    m_scale = 1.0f;
    m_alive = 0;
    m_box.Clear();
    m_trackBounds = false;
}

// Any other lifetime restarts the age at 0, and Update counts it up to that lifetime.
void qvxParticleSystem::Fire() { m_age = m_info.lifetime == kEndless ? kEndless : 0.0f; }

void qvxParticleSystem::FireAt(float x, float y) {
    // Stopping first makes MoveTo take its stopped branch and set the previous position to (x, y),
    // so the first emission starts at the new point instead of trailing from the old one.
    Stop(false);
    MoveTo(x, y, false);
    Fire();
}

void qvxParticleSystem::Stop(bool killParticles) {
    m_age = kStopped;
    if (killParticles) {
        m_alive = 0;
        m_box.Clear();
    }
}

void qvxParticleSystem::MoveTo(float x, float y, bool moveParticles) {
    if (moveParticles) {
        // Particles and the previous position shift together, so the system moves as a whole and
        // no particles are emitted along the jump.
        float dx = x - m_x, dy = y - m_y;
        for (int i = 0; i < m_alive; ++i) {
            m_particles[i].x += dx;
            m_particles[i].y += dy;
        }
        m_prevX += dx;
        m_prevY += dy;
    } else if (m_age == kStopped) {
        m_prevX = x;
        m_prevY = y;
    } else {
        // The old position becomes the previous one, so the next emission fills the path from old
        // to new.
        m_prevX = m_x;
        m_prevY = m_y;
    }
    m_x = x;
    m_y = y;
}

void qvxParticleSystem::Update(float dt) {
    if (m_age >= 0.0f) {
        m_age += dt;
        // Reaching the lifetime stops emission; live particles keep running until they die.
        if (m_age >= m_info.lifetime) m_age = kStopped;
    }
    // The box is rebuilt each frame from the surviving and the new particles.
    if (m_trackBounds) m_box.Clear();
    UpdateParticles(dt);
    // Particles are advanced before emitting, so new ones do not take this frame's step.
    if (m_age != kStopped) Emit(dt);
    // The next frame's emission path starts here.
    m_prevX = m_x;
    m_prevY = m_y;
}

void qvxParticleSystem::UpdateParticles(float dt) {
    int i = 0;
    while (i < m_alive) {
        qvxParticle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.terminalAge) {
            // The last live particle takes the slot, which is processed again.
            --m_alive;
            // The slot now holds the former last particle and is processed again, so particle
            // order is not kept.
            p = m_particles[m_alive];
            continue;
        }
        // Unit vector from the emitter to the particle: the radial push acts along it, and the
        // tangential push acts along it rotated a quarter turn.
        float nx = p.x - m_x, ny = p.y - m_y;
        float r = InverseLength(nx * nx + ny * ny);
        nx *= r;
        ny *= r;
        float radialX = nx * p.radialAccel, radialY = ny * p.radialAccel;
        float tangentialX = -ny * p.tangentialAccel, tangentialY = nx * p.tangentialAccel;
        p.vx += (radialX + tangentialX) * dt;
        p.vy += (radialY + tangentialY) * dt;
        // Gravity acts on vy only.
        p.vy += p.gravity * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        for (int c = 0; c < 4; ++c) p.color[c] += p.colorDelta[c] * dt;
        if (m_trackBounds) m_box.Encapsulate(p.x, p.y);
        ++i;
    }
}

void qvxParticleSystem::Emit(float dt) {
    // Example: emission 30 and dt 0.05 give 1.5, so 1 particle is emitted and 0.5 is kept; the
    // next such frame gives 2.0, so 2 are emitted.
    float needed = static_cast<float>(m_info.emission) * dt + m_residue;
    float whole = std::trunc(needed);
    m_residue = needed - whole;
    // Counted in floats so that a huge emission from a damaged file cannot
    // overflow; only free slots are filled anyway.
    int count = 0;
    // The count is capped at kMaxParticles before converting to int.
    if (whole >= 1.0f) count = whole < kMaxParticles ? static_cast<int>(whole) : kMaxParticles;
    for (int k = 0; k < count && m_alive < kMaxParticles; ++k) SpawnParticle();
}

void qvxParticleSystem::SpawnParticle() {
    const qvxParticleSystemInfo& in = m_info;
    qvxParticle& p = m_particles[m_alive];
    // The draws happen in this fixed order, one Rand_Float each.
    p.age = 0.0f;
    p.terminalAge = m_engine->Rand_Float(in.particleLifeMin, in.particleLifeMax);
    // Not a number or infinite (from the file, or a range too wide for a
    // float): such a particle would never die, so its life counts as 0.
    if (!std::isfinite(p.terminalAge)) p.terminalAge = 0.0f;

    float along = m_engine->Rand_Float(0.0f, 1.0f);
    // A random point on the segment from the previous to the current position, plus up to 2 units
    // of jitter on each axis.
    p.x = m_prevX + (m_x - m_prevX) * along;
    p.y = m_prevY + (m_y - m_prevY) * along;
    p.x += m_engine->Rand_Float(-2.0f, 2.0f);
    p.y += m_engine->Rand_Float(-2.0f, 2.0f);

    // The angle spans direction - π/2 ± spread/2; direction 0 with no spread gives -π/2, so vx is
    // 0 and vy = -speed.
    float angle = in.direction - kPi / 2.0f + m_engine->Rand_Float(0.0f, in.spread) - in.spread / 2.0f;
    // Example: the emitter moves along +x, with direction 0 and no spread; atan2 gives π, so the
    // angle is -π/2 + π + π/2 = π and particles leave backwards along -x.
    if (in.relative) angle += std::atan2(m_prevY - m_y, m_prevX - m_x) + kPi / 2.0f;
    float speed = m_engine->Rand_Float(in.speedMin, in.speedMax);
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;

    p.gravity = m_engine->Rand_Float(in.gravityMin, in.gravityMax);
    p.radialAccel = m_engine->Rand_Float(in.radialAccelMin, in.radialAccelMax);
    p.tangentialAccel = m_engine->Rand_Float(in.tangentialAccelMin, in.tangentialAccelMax);

    p.size = m_engine->Rand_Float(in.sizeStart, in.sizeStart + (in.sizeEnd - in.sizeStart) * in.sizeVar);
    // The delta makes the size reach sizeEnd at terminalAge: a size of 1, sizeEnd 3 and a life of
    // 2 give 1 per second.
    p.sizeDelta = (in.sizeEnd - p.size) / p.terminalAge;
    p.spin = m_engine->Rand_Float(in.spinStart, in.spinStart + (in.spinEnd - in.spinStart) * in.spinVar);
    p.spinDelta = (in.spinEnd - p.spin) / p.terminalAge;

    for (int c = 0; c < 4; ++c) {
        // Slots 0 to 2 are red, green and blue, using colorVar; slot 3 is alpha, using alphaVar,
        // matching the packing in Render.
        float variation = c < 3 ? in.colorVar : in.alphaVar;
        float start = in.colorStart[c], end = in.colorEnd[c];
        p.color[c] = m_engine->Rand_Float(start, start + (end - start) * variation);
        p.colorDelta[c] = (end - p.color[c]) / p.terminalAge;
    }

    if (m_trackBounds) m_box.Encapsulate(p.x, p.y);
    ++m_alive;
}

void qvxParticleSystem::Render() {
    qvxSprite* sprite = m_info.sprite;
    if (!sprite) return;
    // The sprite is shared, so its colour, read from corner 0, is put back after drawing.
    const uint32_t remembered = sprite->GetColor(0);
    for (int i = 0; i < m_alive; ++i) {
        const qvxParticle& p = m_particles[i];
        uint32_t argb = ColorByte(p.color[3]) << 24 | ColorByte(p.color[0]) << 16 | ColorByte(p.color[1]) << 8 |
                        ColorByte(p.color[2]);
        sprite->SetColor(argb);
        // The rotation is spin times age; the position and size are scaled, and then the offset is
        // added to the position.
        sprite->RenderTransformed(p.x * m_scale + m_tx, p.y * m_scale + m_ty, p.spin * p.age, p.size * m_scale,
                                  p.size * m_scale);
    }
    sprite->SetColor(remembered);
}

qvxRect* qvxParticleSystem::GetBoundingBox(qvxRect* rect) const {
    if (!rect) return nullptr;
    *rect = m_box;
    // The box is kept in the system's own coordinates, so only the scale is applied, not the
    // offset.
    rect->x1 *= m_scale;
    rect->y1 *= m_scale;
    rect->x2 *= m_scale;
    rect->y2 *= m_scale;
    return rect;
}

void qvxParticleSystem::GetPosition(float* x, float* y) const {
    if (x) *x = m_x;
    if (y) *y = m_y;
}

void qvxParticleSystem::GetTransposition(float* x, float* y) const {
    if (x) *x = m_tx;
    if (y) *y = m_ty;
}
