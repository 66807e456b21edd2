#include "app/settings_file.h"

#include <string>

#include "engine/core/qvx.h"

void WriteSettingsNow(QVX& engine) {
    // The engine writes its INI document to the file when the file is named
    // again.
    const char* file = engine.System_GetText(STATE_INI_FILE);
    if (file && *file) {
        std::string name = file;  // the engine's text is replaced by the call
        engine.System_SetText(STATE_INI_FILE, name.c_str());
    }
}
