// Descriptor of FreeType fonts ("FontX"). The font starts with an empty
// character set, so its atlas is built by the first text it draws.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/r_font_look.h"
#include "resources/resource.h"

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
    RFontLook m_look;  // "mipmap" is accepted for symmetry with "Font"; no effect
    int m_size = 10;
    bool m_wrapping = true;
    std::unique_ptr<qvxFontX> m_font;
};
