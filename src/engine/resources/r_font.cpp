/*
 * Describes a bitmap font resource and makes its qvxFont on demand. ParseParameter fills the look
 * fields from script tokens, and CopyParameters takes them from a base descriptor. GetObject
 * builds the font once and hands it every stored setting. FreeObject deletes it, so the next
 * GetObject builds a new one from the current fields.
 */
#include "engine/resources/r_font.h"

#include "engine/resources/resource_kinds.h"
#include "engine/resources/script_lexer.h"
#include "helpers/qvxFont.h"

RFont::~RFont() = default;

bool RFont::ParseParameter(ScriptLexer& lexer, int token) {
    switch (token) {
        case TOKEN_PAR_FILENAME: SetFileName(lexer.ReadString()); return true;
        case TOKEN_PAR_MIPMAP: m_mipmap = lexer.ReadBool(); return true;
        case TOKEN_PAR_BLENDMODE: m_blend = lexer.ReadBlendMode(m_blend); return true;
        case TOKEN_PAR_COLOR: m_color = lexer.ReadColor(); return true;
        case TOKEN_PAR_ZORDER: m_z = lexer.ReadFloat(); return true;
        case TOKEN_PAR_SCALE: m_scale = lexer.ReadFloat(); return true;
        case TOKEN_PAR_PROPORTION: m_proportion = lexer.ReadFloat(); return true;
        case TOKEN_PAR_ROTATION: m_rotation = lexer.ReadFloat(); return true;
        case TOKEN_PAR_TRACKING: m_tracking = lexer.ReadFloat(); return true;
        case TOKEN_PAR_SPACING: m_spacing = lexer.ReadFloat(); return true;
        // Tokens not handled here go to the common parser; true means the token was consumed.
        default: return ResDesc::ParseParameter(lexer, token);
    }
}

// Copies every look field but not m_font, so the copy builds its own font on first use.
void RFont::CopyParameters(const RFont& base) {
    CopyCommon(base);
    m_mipmap = base.m_mipmap;
    m_blend = base.m_blend;
    m_color = base.m_color;
    m_z = base.m_z;
    m_scale = base.m_scale;
    m_proportion = base.m_proportion;
    m_rotation = base.m_rotation;
    m_tracking = base.m_tracking;
    m_spacing = base.m_spacing;
}

// Settings take effect only when the font is built: changes made after the first call reach the
// font only after FreeObject.
void* RFont::GetObject(qvxResourceManager*) {
    if (!m_font) {
        m_font = std::make_unique<qvxFont>(FileName().c_str(), m_mipmap);
        m_font->SetColor(m_color);
        m_font->SetZ(m_z);
        m_font->SetBlendMode(m_blend);
        m_font->SetScale(m_scale);
        m_font->SetProportion(m_proportion);
        m_font->SetTracking(m_tracking);
        m_font->SetSpacing(m_spacing);
        m_font->SetRotation(m_rotation);
    }
    return m_font.get();
}

// Pointers returned by earlier GetObject calls no longer refer to a live font after this.
void RFont::FreeObject() { m_font.reset(); }

ResDesc* MakeRFont(const ResDesc* base) {
    auto* desc = new RFont();
    // The base must really be an RFont; the static_cast does not check its kind.
    if (base) desc->CopyParameters(static_cast<const RFont&>(*base));
    return desc;
}
