// Serving the pack's own resource scripts through the fake engine, so that a
// widget or a panel is tested with the layout users get.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/fake_engine.h"
#include "support/temp_files.h"

// Serves the script `name` (a path under assets/, as the program names it).
// Every texture it names loads (1024 x 1024 holds any of its rects) and its
// DejaVu fonts come from the system's copy, the files the pack is built from.
// Use with ASSERT_NO_FATAL_FAILURE.
inline void ServePackScript(FakeEngine& engine, const std::string& name) {
    const std::string script = ReadFile(std::string(LAPVANE_SOURCE_DIR) + "/assets/" + name);
    ASSERT_FALSE(script.empty()) << "missing assets/" << name;
    engine.files[name] = script;
    const std::regex texture("texture\\s*=\\s*\"([^\"]+)\"");
    for (std::sregex_iterator it(script.begin(), script.end(), texture), end; it != end; ++it)
        engine.textureSizes[(*it)[1]] = {1024, 1024};
    const std::regex font("filename\\s*=\\s*\"(res/fonts/([^\"]+))\"");
    for (std::sregex_iterator it(script.begin(), script.end(), font), end; it != end; ++it) {
        const std::string bytes = ReadFile("/usr/share/fonts/truetype/dejavu/" + (*it)[2].str());
        ASSERT_FALSE(bytes.empty()) << "missing font " << (*it)[2];
        engine.files[(*it)[1]] = bytes;
    }
}
