#include "resources/resource.h"

#include "resources/script_lexer.h"

void* ResDesc::GetObject(qvxResourceManager*) { return nullptr; }

void* ResDesc::GetHandle(qvxResourceManager*) { return nullptr; }

void ResDesc::ParseBlock(ScriptLexer& lexer) {
    while (lexer.NextParameter(false)) {
        // A token the kind does not take is reported once and skipped, with
        // its value, up to the next parameter; the "}" or resource keyword
        // that ends the skip is put back for the next round.
        if (!ParseParameter(lexer, lexer.TokenType())) lexer.NextParameter(true);
    }
}

bool ResDesc::ParseParameter(ScriptLexer& lexer, int token) {
    if (token == TOKEN_PAR_RESGROUP) {
        m_resgroup = lexer.ReadInt();
        return true;
    }
    return false;
}

void ResDesc::CopyCommon(const ResDesc& base) {
    m_name = base.m_name;
    m_filename = base.m_filename;
    m_resgroup = base.m_resgroup;
}
