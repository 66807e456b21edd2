// Reading one entry of a zip pack into a heap block. minizip walks the
// archive; the entry's raw bytes are decoded by zipcrypt (decryption, inflating,
// CRC check). The archive is opened and closed within each call.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

namespace pack {

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
// A malloc block, so that it can be handed to callers who release it with free().
using HeapBlock = std::unique_ptr<unsigned char, FreeDeleter>;

// Reads the entry named exactly `entryName` (case-sensitive, '/' separators)
// from the archive at `archivePath`, decrypting with `password` when the entry
// is encrypted. On success `size` holds the entry's size and the block is
// non-null (one spare byte is allocated for empty entries). Returns null when
// the archive cannot be opened, the entry is absent, the password is wrong or
// the entry is damaged; nothing is logged.
HeapBlock ReadEntry(const std::string& archivePath, const std::string& entryName,
                    const std::string& password, size_t& size);

}  // namespace pack
