// Ini area: the typed operations on the engine's INI document.
#include <cstdio>
#include <cstdlib>

#include "engine/core/qvx_main.h"

// Typed reads and writes on the INI document m_ini, by section and key: a null section or key
// makes writes do nothing and reads return the default. Numbers and flags pass through the text
// calls as decimal and "true"/"false", while reals use the document's own float calls.
void QVX_main::Ini_WriteText(const char* section, const char* key, const char* value) {
    if (!section || !key) return;
    m_ini.SetText(section, key, value ? value : "");
}

const char* QVX_main::Ini_ReadText(const char* section, const char* key, const char* def) {
    if (!section || !key) return def;
    return m_ini.GetText(section, key, def);
}

void QVX_main::Ini_WriteNumber(const char* section, const char* key, int value) {
    char text[100];
    std::snprintf(text, sizeof(text), "%d", value);
    Ini_WriteText(section, key, text);
}

int QVX_main::Ini_ReadNumber(const char* section, const char* key, int def) {
    char text[100];
    std::snprintf(text, sizeof(text), "%d", def);
    // The default goes in as text so a missing key parses back to it; atoi reads non-numeric text
    // such as "abc" as 0, not def.
    return std::atoi(Ini_ReadText(section, key, text));
}

void QVX_main::Ini_WriteFlag(const char* section, const char* key, bool value) {
    Ini_WriteText(section, key, value ? "true" : "false");
}

bool QVX_main::Ini_ReadFlag(const char* section, const char* key, bool def) {
    // Only the exact text "true" counts; "TRUE" or "1" read as false.
    return std::string(Ini_ReadText(section, key, def ? "true" : "false")) == "true";
}

void QVX_main::Ini_WriteReal(const char* section, const char* key, float value) {
    if (!section || !key) return;
    m_ini.SetFloat(section, key, value);
}

float QVX_main::Ini_ReadReal(const char* section, const char* key, float def) {
    if (!section || !key) return def;
    return m_ini.GetFloat(section, key, def);
}
