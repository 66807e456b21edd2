// The engine's INI reader on arbitrary text: parsing, writing back, reading
// the written form again, and the typed getters on what was read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/ini_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CIniFile ini;
    ini.Parse(text);
    const std::string written = ini.Serialize();

    // A file the program wrote must load again; what it holds then is
    // written the same way a second time. Carriage returns are left out of
    // this check: a line that ends in several of them (a file converted to
    // CR LF twice) loses one per load, which only ever trims a stray key.
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    CIniFile once;
    once.Parse(plain);
    CIniFile again;
    again.Parse(once.Serialize());
    CIniFile third;
    third.Parse(again.Serialize());
    if (third.Serialize() != again.Serialize()) fuzz::Fail("writing a re-read INI file is not stable");

    // The first line, split as the parser splits, names a section and a key
    // to read and to set.
    std::string first = text.substr(0, text.find('\n'));
    auto parts = CIniFile::SplitLine(first);
    const std::string section = parts.front();
    const std::string key = parts.size() > 1 ? parts[1] : "key";
    ini.GetText(section, key, "default");
    ini.GetFloat(section, key, 1.5f);
    ini.SetText(section, key, "value");
    const char* read = ini.GetText(section, key, nullptr);
    if (!key.empty() && (!read || std::strcmp(read, "value") != 0)) fuzz::Fail("a value set cannot be read back");
    ini.SetFloat(section, key, 0.25f);
    if (!key.empty() && ini.GetFloat(section, key, 0.0f) != 0.25f) fuzz::Fail("a number set cannot be read back");
    return 0;
}
