/*
 * Builds a bitmap font from its description file and the shared RFontLook settings. The font is
 * created once, on the first GetObject, and the look is applied right after construction.
 */
#include "resources/r_font.h"

#include "helpers/qvxFont.h"
#include "resources/resource_kinds.h"
#include "resources/script_lexer.h"

RFont::~RFont() = default;

bool RFont::ParseParameter(ScriptLexer& lexer, int token) {
    if (token == TOKEN_PAR_FILENAME) {
        SetFileName(lexer.ReadString());
        return true;
    }
    // The file name is checked first, then the look parameters, then "resgroup" through ResDesc;
    // any other token returns false.
    return m_look.Parse(lexer, token) || ResDesc::ParseParameter(lexer, token);
}

void RFont::CopyParameters(const RFont& base) {
    CopyCommon(base);
    m_look = base.m_look;
}

void* RFont::GetObject(qvxResourceManager*) {
    if (!m_font) {
        // Mipmap is the only look field the constructor takes; ApplyTo sets the rest afterwards.
        m_font = std::make_unique<qvxFont>(FileName().c_str(), m_look.mipmap);
        m_look.ApplyTo(*m_font);
    }
    return m_font.get();
}

void RFont::FreeObject() { m_font.reset(); }

ResDesc* MakeRFont(const ResDesc* base) { return CopyOf<RFont>(base); }
