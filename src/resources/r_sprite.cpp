/*
 * Reads Sprite and Animation blocks and builds the drawable object from them on first use.
 * RAnimation reads "frames", "fps" and "mode" itself and passes every other token to
 * RSprite::ParseParameter. Both kinds therefore share the texture, rectangle, hot spot, position,
 * blend, colour, z and flip parameters kept in m_params. Dress gives those settings to either
 * object, the animation being passed as a qvxSprite reference. Each class owns its own object
 * pointer, so an animation never fills RSprite's m_sprite.
 */
#include "resources/r_sprite.h"

#include "helpers/qvxAnimation.h"
#include "helpers/qvxSprite.h"
#include "resources/resource_kinds.h"
#include "resources/resource_manager.h"
#include "resources/script_lexer.h"

// ---- RSprite

RSprite::~RSprite() = default;

bool RSprite::ParseParameter(ScriptLexer& lexer, int token) {
    SpriteParameters& p = m_params;
    switch (token) {
        case TOKEN_PAR_TEXTURE:
            SetFileName(lexer.ReadString());
            return true;
        case TOKEN_PAR_RECT:
            // The four floats are read in script order into x, y, width and height.
            for (float& v : p.rect) v = lexer.ReadFloat();
            return true;
        case TOKEN_PAR_HOTSPOT:
            for (float& v : p.hotspot) v = lexer.ReadFloat();
            return true;
        case TOKEN_PAR_POSITION:
            for (float& v : p.position) v = lexer.ReadFloat();
            return true;
        case TOKEN_PAR_BLENDMODE:
            p.blend = lexer.ReadBlendMode(p.blend);
            return true;
        case TOKEN_PAR_COLOR:
            p.color = lexer.ReadColor();
            return true;
        case TOKEN_PAR_ZORDER:
            p.z = lexer.ReadFloat();
            return true;
        case TOKEN_PAR_FLIP:
            // "flip" takes two booleans, stored in order and passed to SetFlip as its first two
            // arguments.
            p.flip[0] = lexer.ReadBool();
            p.flip[1] = lexer.ReadBool();
            return true;
        case TOKEN_PAR_FRAMES:
        case TOKEN_PAR_FPS:
        case TOKEN_PAR_MODE:
            // Known keywords without a value in a sprite: what follows them
            // is reported as the next, unsupported parameter.
            return true;
        default:
            return ResDesc::ParseParameter(lexer, token);
    }
}

void RSprite::CopyParameters(const RSprite& base) {
    CopyCommon(base);
    // The whole parameter struct is copied at once, arrays included.
    m_params = base.m_params;
}

void RSprite::Dress(qvxSprite& sprite) const {
    sprite.SetColor(m_params.color);
    sprite.SetZ(m_params.z);
    sprite.SetBlendMode(m_params.blend);
    sprite.SetHotSpot(m_params.hotspot[0], m_params.hotspot[1]);
    sprite.SetFlip(m_params.flip[0], m_params.flip[1], false);
    sprite.SetPosition(m_params.position[0], m_params.position[1]);
}

void* RSprite::GetObject(qvxResourceManager* manager) {
    if (!m_sprite) {
        qvxTexture* tex = manager->GetTexture(FileName().c_str());
        const float* r = m_params.rect;
        // The rectangle is passed in the order x, y, width, height.
        m_sprite.reset(new qvxSprite(tex, r[0], r[1], r[2], r[3]));
        Dress(*m_sprite);
    }
    return m_sprite.get();
}

void RSprite::FreeObject() { m_sprite.reset(); }

// ---- RAnimation

RAnimation::~RAnimation() = default;

bool RAnimation::ParseParameter(ScriptLexer& lexer, int token) {
    // RAnimation must see these tokens before RSprite does. RSprite accepts them without reading a
    // value, so the animation's values would otherwise be left unread.
    switch (token) {
        case TOKEN_PAR_FRAMES:
            m_frames = lexer.ReadInt();
            return true;
        case TOKEN_PAR_FPS:
            m_fps = lexer.ReadFloat();
            return true;
        case TOKEN_PAR_MODE:
            m_mode = lexer.ReadAnimationMode(m_mode);
            return true;
        default:
            return RSprite::ParseParameter(lexer, token);
    }
}

void RAnimation::CopyParameters(const RAnimation& base) {
    // The shared sprite fields are copied through RSprite, then the three animation fields.
    RSprite::CopyParameters(base);
    m_frames = base.m_frames;
    m_fps = base.m_fps;
    m_mode = base.m_mode;
}

void* RAnimation::GetObject(qvxResourceManager* manager) {
    if (!m_animation) {
        qvxTexture* tex = manager->GetTexture(FileName().c_str());
        const float* r = m_params.rect;
        // Frame count and frame rate come before the rectangle in the constructor's arguments.
        m_animation.reset(new qvxAnimation(tex, m_frames, m_fps, r[0], r[1], r[2], r[3]));
        Dress(*m_animation);
        // The mode is set after Dress because it is not one of the shared sprite settings.
        m_animation->SetMode(m_mode);
    }
    return m_animation.get();
}

// Only m_animation needs freeing, since RAnimation's GetObject never fills RSprite's m_sprite.
void RAnimation::FreeObject() { m_animation.reset(); }

// ---- Factories

ResDesc* MakeRSprite(const ResDesc* base) { return CopyOf<RSprite>(base); }

ResDesc* MakeRAnimation(const ResDesc* base) { return CopyOf<RAnimation>(base); }
