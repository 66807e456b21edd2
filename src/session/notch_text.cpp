#include "session/notch_text.h"

#include <cstring>
#include <ostream>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The words that get one byte: every move the program's scrambles are made
// of (the cube faces with their turn, the wide and numbered layers of the
// big cubes, the Pyraminx tips, the Square-1 twists from (-5,-5) to (6,6),
// and "n/a"), and the lower-case slice moves of other notations. There
// must be at most 255 of them.
class WordTable {
public:
    WordTable() {
        const char* const turns[] = {"", "'", "2"};
        for (const char* faces : {"LRFBUD", "lrfbud"})
            for (const char* face = faces; *face; ++face)
                for (const char* turn : turns) Add(std::string(1, *face) + turn);
        for (const char* face = "LRFBUD"; *face; ++face)
            for (const char* turn : turns) {
                Add(std::string(1, *face) + "w" + turn);
                Add(std::string("2") + *face + turn);
                Add(std::string("3") + *face + turn);
            }
        for (int top = -5; top <= 6; ++top)
            for (int bottom = -5; bottom <= 6; ++bottom)
                Add("(" + std::to_string(top) + "," + std::to_string(bottom) + ")");
        Add("n/a");
    }

    // The code of the word whose key is `key` (KeyOf), 1..255, or 0 when
    // it is not in the table.
    uint8_t CodeOf(uint64_t key) const {
        for (size_t slot = SlotOf(key);; slot = (slot + 1) % kSlots) {
            if (m_slots[slot].key == key) return m_slots[slot].code;
            if (m_slots[slot].key == 0) return 0;
        }
    }

    // The word of `code` followed by a space, in eight bytes (the rest is
    // padding), so that it is copied in one move; and its length.
    const char* PaddedWord(uint8_t code) const { return m_words[code].bytes; }
    size_t Length(uint8_t code) const { return m_words[code].length; }

    static constexpr size_t kMaxWord = 7;  // the length goes into the key's eighth byte

    // A word of 1 to kMaxWord bytes as a number: its bytes, and its length in
    // the highest byte.
    static uint64_t KeyOf(std::string_view word) {
        uint64_t key = static_cast<uint64_t>(word.size()) << 56;
        for (size_t i = 0; i < word.size(); ++i) key |= static_cast<uint64_t>(static_cast<uint8_t>(word[i])) << (8 * i);
        return key;
    }

private:
    static constexpr size_t kSlots = 512;  // at most half full, so a search ends quickly

    struct Word {
        char bytes[kMaxWord + 1];
        uint8_t length;
    };
    struct Slot {
        uint64_t key;  // 0: free
        uint8_t code;
    };

    static size_t SlotOf(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 55); }

    void Add(const std::string& word) {
        const uint8_t code = static_cast<uint8_t>(++m_count);
        std::memcpy(m_words[code].bytes, word.data(), word.size());
        m_words[code].bytes[word.size()] = ' ';
        m_words[code].length = static_cast<uint8_t>(word.size());
        size_t slot = SlotOf(KeyOf(word));
        while (m_slots[slot].key != 0) slot = (slot + 1) % kSlots;
        m_slots[slot] = Slot{KeyOf(word), code};
    }

    Word m_words[256] = {};  // by code; 0 is the marker of a word kept as it is
    Slot m_slots[kSlots] = {};
    int m_count = 0;
};

// Built once, on first use, and never changed.
const WordTable& Words() {
    static const WordTable table;
    return table;
}

// Variable-length numbers: seven bits a byte, low bits first, the high bit
// set on every byte but the last.
size_t PutNumber(uint8_t* out, size_t value) {
    size_t written = 0;
    while (value >= 0x80) {
        out[written++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[written++] = static_cast<uint8_t>(value);
    return written;
}

size_t GetNumber(const uint8_t** in) {
    size_t value = 0;
    int shift = 0;
    uint8_t byte;
    do {
        byte = *(*in)++;
        value |= static_cast<size_t>(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

// The eight bytes at `at` as a number, the first byte lowest; fewer at the
// end of the text, the rest zero.
uint64_t EightBytesAt(const char* at, const char* end) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "word keys are read little-endian");
    uint64_t bytes = 0;
    if (end - at >= 8)
        std::memcpy(&bytes, at, 8);
    else
        std::memcpy(&bytes, at, static_cast<size_t>(end - at));
    return bytes;
}

// Bit i set when at[i] is a space, for the 64 bytes from `at`; past `end`
// there are no spaces. Finding all the word ends of a block at once, rather
// than each from the end of the word before, lets the processor work on
// several words together: it halves the time of a load.
uint64_t SpaceBits(const char* at, const char* end) {
    char padded[64];
    if (end - at < 64) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, at, static_cast<size_t>(end - at));
        at = padded;
    }
    uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        const auto marks = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, spaces)));
        bits |= static_cast<uint64_t>(marks) << (16 * part);
    }
#else
    for (int i = 0; i < 64; ++i) bits |= static_cast<uint64_t>(at[i] == ' ') << i;
#endif
    return bits;
}

// WordTable::KeyOf of a word of `length` (1..7) bytes that starts with `bytes`.
uint64_t KeyOf(uint64_t bytes, size_t length) {
    return (bytes & ((1ULL << (8 * length)) - 1)) | static_cast<uint64_t>(length) << 56;
}

}  // namespace

NotchText::NotchText(const NotchText& other) { *this = other; }

NotchText& NotchText::operator=(const NotchText& other) {
    if (this == &other) return *this;
    if (!other.m_bytes) {
        m_bytes.reset();
        return *this;
    }
    const size_t size = other.StoredSize();
    m_bytes.reset(new uint8_t[size]);
    std::memcpy(m_bytes.get(), other.m_bytes.get(), size);
    return *this;
}

void NotchText::Assign(std::string_view text) {
    if (text.empty()) {
        m_bytes.reset();
        return;
    }
    // A word kept as it is costs its bytes, a marker and its length, one
    // byte more than the word and its space in the text as long as it is
    // shorter than 128 bytes; twice the text is ample.
    const size_t bound = 2 * text.size() + 16;
    uint8_t onStack[512];
    std::vector<uint8_t> onHeap;
    uint8_t* codes = onStack;
    if (bound > sizeof onStack) {
        onHeap.resize(bound);
        codes = onHeap.data();
    }

    const WordTable& words = Words();
    const char* const end = text.data() + text.size();
    const char* block = text.data();             // the 64 bytes that `spaces` covers
    uint64_t spaces = SpaceBits(block, end);      // the spaces not yet passed
    const char* word = text.data();
    size_t count = 0;
    for (;;) {
        while (spaces == 0 && end - block > 64) {
            block += 64;
            spaces = SpaceBits(block, end);
        }
        const char* const wordEnd = spaces != 0 ? block + __builtin_ctzll(spaces) : end;
        spaces &= spaces - 1;
        const size_t length = static_cast<size_t>(wordEnd - word);
        const uint8_t code =
            length >= 1 && length <= WordTable::kMaxWord ? words.CodeOf(KeyOf(EightBytesAt(word, end), length)) : 0;
        codes[count++] = code;
        if (code == 0) {
            count += PutNumber(codes + count, length);
            std::memcpy(codes + count, word, length);
            count += length;
        }
        if (wordEnd == end) break;
        word = wordEnd + 1;
    }

    uint8_t header[10];
    const size_t headerSize = PutNumber(header, count);
    m_bytes.reset(new uint8_t[headerSize + count]);
    std::memcpy(m_bytes.get(), header, headerSize);
    std::memcpy(m_bytes.get() + headerSize, codes, count);
}

void NotchText::AppendTo(std::string& out) const {
    if (!m_bytes) return;
    const uint8_t* at = m_bytes.get();
    const size_t count = GetNumber(&at);
    const uint8_t* const end = at + count;
    // Each code gives at most eight bytes (a word and its space), a kept
    // word no more than the bytes it takes; every word is written with a
    // space after it, and the last space is taken off at the end.
    const size_t start = out.size();
    out.resize(start + 8 * count);
    char* to = &out[start];
    const WordTable& words = Words();
    while (at < end) {
        const uint8_t code = *at++;
        if (code != 0) {
            std::memcpy(to, words.PaddedWord(code), 8);
            to += words.Length(code) + 1;
        } else {
            const size_t length = GetNumber(&at);
            std::memcpy(to, at, length);
            at += length;
            to += length;
            *to++ = ' ';
        }
    }
    out.resize(static_cast<size_t>(to - out.data()) - 1);
}

std::string NotchText::str() const {
    std::string text;
    AppendTo(text);
    return text;
}

size_t NotchText::StoredSize() const {
    if (!m_bytes) return 0;
    const uint8_t* at = m_bytes.get();
    const size_t count = GetNumber(&at);
    return static_cast<size_t>(at - m_bytes.get()) + count;
}

// The encoding is the same for the same text, so equal bytes mean equal texts.
bool operator==(const NotchText& a, const NotchText& b) {
    const size_t size = a.StoredSize();
    return size == b.StoredSize() && (size == 0 || std::memcmp(a.m_bytes.get(), b.m_bytes.get(), size) == 0);
}

std::ostream& operator<<(std::ostream& out, const NotchText& text) { return out << '"' << text.str() << '"'; }
