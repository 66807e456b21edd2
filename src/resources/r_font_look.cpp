/*
 * Reads the look parameters shared by both font kinds, one token at a time. Each font descriptor
 * can then chain it between its own parameters and ResDesc's.
 */
#include "resources/r_font_look.h"

#include "resources/script_lexer.h"

// Each case reads exactly one value, so a repeated parameter overwrites the earlier one.
bool RFontLook::Parse(ScriptLexer& lexer, int token) {
    switch (token) {
        case TOKEN_PAR_MIPMAP: mipmap = lexer.ReadBool(); return true;
        case TOKEN_PAR_BLENDMODE: blend = lexer.ReadBlendMode(blend); return true;
        case TOKEN_PAR_COLOR: color = lexer.ReadColor(); return true;
        case TOKEN_PAR_ZORDER: z = lexer.ReadFloat(); return true;
        case TOKEN_PAR_SCALE: scale = lexer.ReadFloat(); return true;
        case TOKEN_PAR_PROPORTION: proportion = lexer.ReadFloat(); return true;
        case TOKEN_PAR_ROTATION: rotation = lexer.ReadFloat(); return true;
        case TOKEN_PAR_TRACKING: tracking = lexer.ReadFloat(); return true;
        case TOKEN_PAR_SPACING: spacing = lexer.ReadFloat(); return true;
        // False leaves the token to the caller, which passes it on to ResDesc::ParseParameter.
        default: return false;
    }
}
