/*
 * Builds a FreeType font from a file name, pixel size, word-wrap flag and the shared font look. It
 * is created on the first GetObject and kept until FreeObject.
 */
#include "resources/r_fontx.h"

#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_kinds.h"
#include "resources/script_lexer.h"

RFontX::~RFontX() = default;

bool RFontX::ParseParameter(ScriptLexer& lexer, int token) {
    switch (token) {
        case TOKEN_PAR_FILENAME: SetFileName(lexer.ReadString()); return true;
        case TOKEN_PAR_SIZE: m_size = lexer.ReadInt(); return true;
        case TOKEN_PAR_WRAPPING: m_wrapping = lexer.ReadBool(); return true;
        // The kind's own parameters are tried first, then the look, then "resgroup" through
        // ResDesc.
        default: return m_look.Parse(lexer, token) || ResDesc::ParseParameter(lexer, token);
    }
}

void RFontX::CopyParameters(const RFontX& base) {
    CopyCommon(base);
    m_look = base.m_look;
    m_size = base.m_size;
    m_wrapping = base.m_wrapping;
}

void* RFontX::GetObject(qvxResourceManager*) {
    if (!m_font) {
        // Only the file name and m_size reach the constructor; the look's mipmap is never read
        // here.
        m_font.reset(new qvxFontX(FileName().c_str(), m_size, nullptr));
        m_look.ApplyTo(*m_font);
        // Word wrap is set separately because it is not part of the shared look.
        m_font->SetWordWrap(m_wrapping);
    }
    return m_font.get();
}

void RFontX::FreeObject() { m_font.reset(); }

ResDesc* MakeRFontX(const ResDesc* base) { return CopyOf<RFontX>(base); }
