/*
 * Describes a FreeType font resource and makes its qvxFontX on demand. Script tokens fill the
 * pixel size and look fields, and CopyParameters takes them from a base descriptor. GetObject
 * builds the font once from the file name and size, then applies every stored look setting, word
 * wrap included. FreeObject deletes the font, so the next GetObject rebuilds it from the current
 * fields.
 */
#include "engine/resources/r_fontx.h"

#include "engine/resources/resource_kinds.h"
#include "engine/resources/script_lexer.h"
#include "helpers/qvxxFont/qvxFontX.h"

RFontX::~RFontX() = default;

bool RFontX::ParseParameter(ScriptLexer& lexer, int token) {
    switch (token) {
        case TOKEN_PAR_FILENAME: SetFileName(lexer.ReadString()); return true;
        // m_mipmap is read and copied, but GetObject never passes it to the font.
        case TOKEN_PAR_MIPMAP: m_mipmap = lexer.ReadBool(); return true;
        // The size goes to the qvxFontX constructor, so a new size reaches an already built font
        // only after FreeObject.
        case TOKEN_PAR_SIZE: m_size = lexer.ReadInt(); return true;
        case TOKEN_PAR_BLENDMODE: m_blend = lexer.ReadBlendMode(m_blend); return true;
        case TOKEN_PAR_COLOR: m_color = lexer.ReadColor(); return true;
        case TOKEN_PAR_ZORDER: m_z = lexer.ReadFloat(); return true;
        case TOKEN_PAR_SCALE: m_scale = lexer.ReadFloat(); return true;
        case TOKEN_PAR_PROPORTION: m_proportion = lexer.ReadFloat(); return true;
        case TOKEN_PAR_ROTATION: m_rotation = lexer.ReadFloat(); return true;
        case TOKEN_PAR_TRACKING: m_tracking = lexer.ReadFloat(); return true;
        case TOKEN_PAR_SPACING: m_spacing = lexer.ReadFloat(); return true;
        case TOKEN_PAR_WRAPPING: m_wrapping = lexer.ReadBool(); return true;
        default: return ResDesc::ParseParameter(lexer, token);
    }
}

// Copies every parameter field but not m_font, so the copy builds its own font on first use.
void RFontX::CopyParameters(const RFontX& base) {
    CopyCommon(base);
    m_mipmap = base.m_mipmap;
    m_size = base.m_size;
    m_blend = base.m_blend;
    m_color = base.m_color;
    m_z = base.m_z;
    m_scale = base.m_scale;
    m_proportion = base.m_proportion;
    m_rotation = base.m_rotation;
    m_tracking = base.m_tracking;
    m_spacing = base.m_spacing;
    m_wrapping = base.m_wrapping;
}

// Built once and then reused; the manager argument is not used.
void* RFontX::GetObject(qvxResourceManager*) {
    if (!m_font) {
        m_font.reset(new qvxFontX(FileName().c_str(), m_size, nullptr));
        m_font->SetColor(m_color);
        m_font->SetZ(m_z);
        m_font->SetBlendMode(m_blend);
        m_font->SetScale(m_scale);
        m_font->SetProportion(m_proportion);
        m_font->SetTracking(m_tracking);
        m_font->SetSpacing(m_spacing);
        m_font->SetRotation(m_rotation);
        m_font->SetWordWrap(m_wrapping);
    }
    return m_font.get();
}

// Pointers returned by earlier GetObject calls no longer refer to a live font after this.
void RFontX::FreeObject() { m_font.reset(); }

ResDesc* MakeRFontX(const ResDesc* base) {
    auto* desc = new RFontX();
    // The base must really be an RFontX; the static_cast does not check its kind.
    if (base) desc->CopyParameters(static_cast<const RFontX&>(*base));
    return desc;
}
