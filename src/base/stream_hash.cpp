#include "base/stream_hash.h"

#include <cstring>

namespace {

// The finaliser of MurmurHash3: every bit of the input moves every bit of
// the output.
uint64_t Avalanche(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

uint64_t WordAt(const unsigned char* bytes) {
    uint64_t word = 0;
    for (int at = 7; at >= 0; --at) word = (word << 8) | bytes[at];  // the same on any byte order
    return word;
}

}  // namespace

// Eight bytes a step: a profile of a million solves is some 180 MB, read
// once at start-up, so the hash must keep up with the disk.
void StreamHash::Mix(uint64_t word) {
    m_state ^= word;
    m_state *= 0x9e3779b97f4a7c15ULL;
    m_state ^= m_state >> 29;
}

void StreamHash::Add(std::string_view bytes) {
    m_size += bytes.size();
    const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t left = bytes.size();
    if (m_tailSize > 0) {
        const size_t take = left < 8 - m_tailSize ? left : 8 - m_tailSize;
        std::memcpy(m_tail + m_tailSize, at, take);
        m_tailSize += take;
        at += take;
        left -= take;
        if (m_tailSize < 8) return;
        Mix(WordAt(m_tail));
        m_tailSize = 0;
    }
    for (; left >= 8; at += 8, left -= 8) Mix(WordAt(at));
    std::memcpy(m_tail, at, left);
    m_tailSize = left;
}

uint64_t StreamHash::Value() const {
    uint64_t state = m_state;
    uint64_t last = 0;
    for (size_t at = m_tailSize; at-- > 0;) last = (last << 8) | m_tail[at];
    state ^= last;
    state *= 0x9e3779b97f4a7c15ULL;
    return Avalanche(state ^ m_size);
}
