// Descriptor of particle systems ("Particle"): a 128-byte particle
// description file paired with the Sprite resource that draws the particles.
//
// The system shares the sprite the same manager hands out under that name
// (not a copy), so the sprite must stay: scripts keep both in one group.
#pragma once

#include <memory>
#include <string>

#include "resources/resource.h"

class qvxParticleSystem;

class RParticle : public ResDesc {
public:
    // Longest sprite name (the format's 128-character field).
    static constexpr size_t kMaxSpriteName = 127;

    RParticle() : ResDesc(RES_PARTICLE) {}
    ~RParticle() override;
    // The system, made on first use: a missing file gives a system of zeros,
    // an unknown sprite one that draws nothing.
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    void CopyParameters(const RParticle& base);
    const std::string& SpriteName() const { return m_sprite; }

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    std::string m_sprite;  // name of a Sprite resource of the same manager
    std::unique_ptr<qvxParticleSystem> m_system;
};
