// Descriptor of bitmap fonts ("Font"): a "[QVXFONT]" description file and
// the look applied to every glyph once the font is made.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/r_font_look.h"
#include "resources/resource.h"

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
    RFontLook m_look;
    std::unique_ptr<qvxFont> m_font;
};
