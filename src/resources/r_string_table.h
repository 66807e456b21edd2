// Descriptor of string tables ("StringTable"): one "[QVXSTRINGTABLE]" file.
// The resource manager also makes these for file names no script declared.
#pragma once

#include <memory>

#include "resources/resource.h"

class qvxStringTable;

class RStringTable : public ResDesc {
public:
    RStringTable() : ResDesc(RES_STRINGTABLE) {}
    ~RStringTable() override;
    // The table, made on first use; a missing or malformed file gives an
    // empty table, never null.
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    std::unique_ptr<qvxStringTable> m_table;
};
