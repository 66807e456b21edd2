// qvxParticleSystem: an emitter of up to 500 particles, all drawn with one
// shared sprite, each coloured, scaled and spun on its own. The behaviour is
// described by a qvxParticleSystemInfo; random values come from the engine's
// Rand_Float.
//
// A system is stopped after construction; Fire starts emission, which ends
// after the lifetime (never with -1) or at Stop. Particles already emitted
// live out their own lives.
#pragma once

#include "engine/core/qvx.h"
#include "helpers/qvxParticleSystemInfo.h"
#include "helpers/qvxRect.h"

class qvxSprite;

struct qvxParticle {
    float x, y;
    float vx, vy;
    float gravity;
    float radialAccel;
    float tangentialAccel;
    float spin, spinDelta;
    float size, sizeDelta;
    float color[4];       // red, green, blue, alpha
    float colorDelta[4];
    float age;
    float terminalAge;
};

class qvxParticleSystem {
public:
    static constexpr int kMaxParticles = 500;
    // Ages with a meaning of their own; any other age counts seconds since Fire.
    static constexpr float kStopped = -2.0f;
    static constexpr float kEndless = -1.0f;

    // The first 128 bytes of the file become the info (zeros past the end of
    // a shorter file, all zeros when it cannot be read); `sprite` (not owned,
    // must outlive the system) draws the particles.
    qvxParticleSystem(const char* fileName, qvxSprite* sprite);
    explicit qvxParticleSystem(const qvxParticleSystemInfo& info);
    qvxParticleSystem(const qvxParticleSystem& other);  // particles included
    qvxParticleSystem& operator=(const qvxParticleSystem& other);
    virtual ~qvxParticleSystem();

    void Fire();
    // Stop (keeping particles), jump to (x, y) and fire.
    void FireAt(float x, float y);
    void Stop(bool killParticles = false);
    // Moves the emitter. With moveParticles every live particle moves along;
    // without, a running emitter spreads its next particles along the path.
    void MoveTo(float x, float y, bool moveParticles = false);
    void Update(float dt);
    void Render();

    void Transpose(float x, float y) { m_tx = x; m_ty = y; }
    void SetScale(float scale) { m_scale = scale; }
    void TrackBoundingBox(bool track) { m_trackBounds = track; }
    // The particles' bounds times the drawing scale (the offset is not added).
    qvxRect* GetBoundingBox(qvxRect* rect) const;

    void GetPosition(float* x, float* y) const;
    void GetTransposition(float* x, float* y) const;
    float GetScale() const { return m_scale; }
    float GetAge() const { return m_age; }
    int GetParticlesAlive() const { return m_alive; }
    const qvxParticle& GetParticle(int index) const { return m_particles[index]; }
    const qvxParticleSystemInfo& GetInfo() const { return m_info; }
    qvxParticleSystemInfo& Info() { return m_info; }

private:
    void Init();
    void UpdateParticles(float dt);
    void Emit(float dt);
    void SpawnParticle();

    QVX* m_engine;  // one reference per system, copies included
    qvxParticleSystemInfo m_info;
    float m_age = kStopped;
    float m_residue = 0.0f;  // fraction of a particle carried to the next update
    float m_prevX = 0.0f, m_prevY = 0.0f;
    float m_x = 0.0f, m_y = 0.0f;
    float m_tx = 0.0f, m_ty = 0.0f;
    float m_scale = 1.0f;
    int m_alive = 0;  // live particles occupy the first slots
    qvxRect m_box;
    bool m_trackBounds = false;
    qvxParticle m_particles[kMaxParticles];
};
