// StreamHash: a 64-bit fingerprint of bytes that arrive in pieces of any
// size; the same bytes give the same value however they were cut. It tells
// whether a file is still the one a record was written after, and whether a
// line reached the disk whole. It guards against accidents, not against
// someone forging a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class StreamHash {
public:
    void Add(std::string_view bytes);
    // Of everything added so far, its length included; adding more later
    // goes on from where it stood.
    uint64_t Value() const;
    uint64_t Size() const { return m_size; }

    static uint64_t Of(std::string_view bytes) {
        StreamHash hash;
        hash.Add(bytes);
        return hash.Value();
    }

private:
    void Mix(uint64_t word);

    uint64_t m_state = 0x6a09e667f3bcc909ULL;
    uint64_t m_size = 0;
    unsigned char m_tail[8] = {};  // bytes not yet making a whole word
    size_t m_tailSize = 0;
};
