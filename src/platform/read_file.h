// Reading a whole file into memory, for files the program reads at once (a
// file to import, the profile's journal).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Appends the file's bytes to `text`. False with `reason` (empty when the
// file does not exist, so that a caller can take that as "none") when it
// cannot be opened or read, or is larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason,
                   size_t maxBytes = static_cast<size_t>(-1));

}  // namespace platform
