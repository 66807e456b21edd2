/*
 * Pairs a particle description file with a sprite name and builds the particle system from both on
 * the first GetObject. The sprite is looked up in the manager at that moment.
 */
#include "resources/r_particle.h"

#include "helpers/qvxParticleSystem.h"
#include "resources/resource_kinds.h"
#include "resources/resource_manager.h"
#include "resources/script_lexer.h"

RParticle::~RParticle() = default;

bool RParticle::ParseParameter(ScriptLexer& lexer, int token) {
    switch (token) {
        case TOKEN_PAR_FILENAME:
            SetFileName(lexer.ReadString());
            return true;
        case TOKEN_PAR_SPRITE:
            m_sprite = lexer.ReadString();
            // A 200-character name keeps only its first 127 characters.
            if (m_sprite.size() > kMaxSpriteName) m_sprite.resize(kMaxSpriteName);
            return true;
        default:
            return ResDesc::ParseParameter(lexer, token);
    }
}

void RParticle::CopyParameters(const RParticle& base) {
    CopyCommon(base);
    // Only the sprite name is copied, never the system.
    m_sprite = base.m_sprite;
}

void* RParticle::GetObject(qvxResourceManager* manager) {
    if (!m_system) {
        // The lookup runs each time the system is rebuilt after FreeObject, so the system gets
        // whatever sprite the manager holds under that name at that time.
        qvxSprite* sprite = manager->GetSprite(m_sprite.c_str());
        m_system = std::make_unique<qvxParticleSystem>(FileName().c_str(), sprite);
    }
    return m_system.get();
}

void RParticle::FreeObject() { m_system.reset(); }

ResDesc* MakeRParticle(const ResDesc* base) { return CopyOf<RParticle>(base); }
