// Data area. Packs are still to come; files load from beside the executable.
#include <cstdio>
#include <cstdlib>

#include "engine/core/qvx_main.h"

void* QVX_main::Data_Load(const char*, uint32_t* size) {
    if (size) *size = 0;
    return nullptr;
}
void QVX_main::Data_Free(void* data) { std::free(data); }
bool QVX_main::Pack_Attach(const char*, const char*) { return false; }
void QVX_main::Pack_Detach(const char*) {}
void QVX_main::Pack_DetachAll() { m_packs.packs.clear(); }
void* QVX_main::Data_Reserved1() { return nullptr; }
void* QVX_main::Data_Reserved2() { return nullptr; }
const char* QVX_main::Data_MakePath(const char* name) {
    m_madePath = m_exeFolder + (name ? name : "");
    return m_madePath.c_str();
}
