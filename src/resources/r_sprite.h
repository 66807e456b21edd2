// Descriptors of sprites ("Sprite") and animations ("Animation"). An
// animation takes every sprite parameter plus "frames", "fps" and "mode".
// The "texture" value (kept as the file name) names a Texture resource or an
// image file; without a texture the object is still made, untextured.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/resource.h"

class qvxSprite;
class qvxAnimation;

struct SpriteParameters {
    float rect[4] = {0, 0, 0, 0};  // x, y, width, height in texture pixels
    float hotspot[2] = {0, 0};
    float position[2] = {0, 0};
    int blend = 2;                 // ALPHABLEND
    uint32_t color = 0xFFFFFFFFu;  // ARGB
    float z = 0.5f;
    bool flip[2] = {false, false};
};

class RSprite : public ResDesc {
public:
    RSprite() : ResDesc(RES_SPRITE) {}
    ~RSprite() override;
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    const SpriteParameters& Parameters() const { return m_params; }
    void CopyParameters(const RSprite& base);

protected:
    RSprite(int kind) : ResDesc(kind) {}
    bool ParseParameter(ScriptLexer& lexer, int token) override;
    // Colour, z, blend mode, hot spot, flip and position, in that order.
    void Dress(qvxSprite& sprite) const;

    SpriteParameters m_params;

private:
    std::unique_ptr<qvxSprite> m_sprite;
};

class RAnimation : public RSprite {
public:
    RAnimation() : RSprite(RES_ANIMATION) {}
    ~RAnimation() override;
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    int Frames() const { return m_frames; }
    float Fps() const { return m_fps; }
    int Mode() const { return m_mode; }
    void CopyParameters(const RAnimation& base);

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    int m_frames = 1;
    float m_fps = 12.0f;
    int m_mode = 4;  // FORWARD, NOPINGPONG, LOOP
    std::unique_ptr<qvxAnimation> m_animation;
};
