// The settings file on disk. The engine keeps the settings (the INI
// document) in memory and writes them to their file at a clean exit; a
// setting the user changes is written at once, so that a crash or a kill
// never takes the choice back.
#pragma once

class QVX;

// Writes the engine's settings document to its file now. Without a settings
// file (no per-user folder) nothing is written.
void WriteSettingsNow(QVX& engine);
