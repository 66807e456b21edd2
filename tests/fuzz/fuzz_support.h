// Shared pieces of the fuzz targets: a fake engine installed for one input,
// and the splitting of one input into several files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_engine.h"

namespace fuzz {

// A FakeEngine that Engine_Acquire hands out while this object lives; every
// reader under test gets its files and images from it.
class InstalledEngine : public FakeEngine {
public:
    InstalledEngine() { Install(); }
};

// Splits `data` at `separator` into at most `maxParts` parts; the last part
// keeps any further separators. Lets one input carry several files.
inline std::vector<std::string> Split(const uint8_t* data, size_t size, char separator, size_t maxParts) {
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == separator && parts.size() + 1 < maxParts) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Aborts the run with a message: libFuzzer keeps the input that got here.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz
