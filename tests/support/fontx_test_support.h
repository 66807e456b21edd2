// Shared set-up of the FreeType font tests: a fake engine serving real
// DejaVu fonts through Data_Load.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "support/fake_engine.h"
#include "support/temp_files.h"

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kMonoPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Serves "fonts/sans.ttf" and "fonts/mono.ttf".
inline void ServeFonts(FakeEngine& engine) {
    engine.files["fonts/sans.ttf"] = ReadFile(kSansPath);
    engine.files["fonts/mono.ttf"] = ReadFile(kMonoPath);
}
