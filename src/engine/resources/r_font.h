// Descriptor of bitmap fonts ("Font"): a "[QVXFONT]" description file and
// the look applied to every glyph once the font is made.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/resource.h"

class qvxFont;

class RFont : public ResDesc {
public:
    RFont() : ResDesc(RES_FONT) {}
    ~RFont() override;
    // The font, made on first use; a missing or malformed description still
    // gives a font (an empty one that draws nothing).
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    void CopyParameters(const RFont& base);

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    bool m_mipmap = false;  // passed to the glyph image load
    int m_blend = 2;        // ALPHABLEND
    uint32_t m_color = 0xFFFFFFFFu;
    float m_z = 0.5f;
    float m_scale = 1.0f;
    float m_proportion = 1.0f;
    float m_rotation = 0.0f;
    float m_tracking = 0.0f;
    float m_spacing = 1.0f;
    std::unique_ptr<qvxFont> m_font;
};
