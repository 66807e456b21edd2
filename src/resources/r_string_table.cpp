/*
 * Builds a string table from one file on the first GetObject and keeps it until FreeObject.
 * "filename" is the kind's only parameter besides "resgroup".
 */
#include "resources/r_string_table.h"

#include "helpers/qvxStringTable.h"
#include "resources/resource_kinds.h"
#include "resources/script_lexer.h"

RStringTable::~RStringTable() = default;

bool RStringTable::ParseParameter(ScriptLexer& lexer, int token) {
    if (token == TOKEN_PAR_FILENAME) {
        SetFileName(lexer.ReadString());
        return true;
    }
    return ResDesc::ParseParameter(lexer, token);
}

void* RStringTable::GetObject(qvxResourceManager*) {
    // The manager is not used; the table depends only on the file name.
    if (!m_table) m_table = std::make_unique<qvxStringTable>(FileName().c_str());
    return m_table.get();
}

void RStringTable::FreeObject() { m_table.reset(); }

ResDesc* MakeRStringTable(const ResDesc* base) { return CopyOf<RStringTable>(base); }
