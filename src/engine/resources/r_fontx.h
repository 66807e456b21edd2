// Descriptor of FreeType fonts ("FontX"). The font starts with an empty
// character set, so its atlas is built by the first text it draws.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/resource.h"

class qvxFontX;

class RFontX : public ResDesc {
public:
    RFontX() : ResDesc(RES_FONTX) {}
    ~RFontX() override;
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    void CopyParameters(const RFontX& base);

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    bool m_mipmap = false;  // accepted for symmetry with "Font"; no effect
    int m_size = 10;
    int m_blend = 2;
    uint32_t m_color = 0xFFFFFFFFu;
    float m_z = 0.5f;
    float m_scale = 1.0f;
    float m_proportion = 1.0f;
    float m_rotation = 0.0f;
    float m_tracking = 0.0f;
    float m_spacing = 1.0f;
    bool m_wrapping = true;
    std::unique_ptr<qvxFontX> m_font;
};
