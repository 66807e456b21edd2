#include "session/notch_text.h"

#include <cstring>
#include <ostream>
#include <vector>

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

    // The word's code, 1..255, or 0 when it is not in the table.
    uint8_t CodeOf(std::string_view word) const {
        if (word.empty() || word.size() > kMaxWord) return 0;
        const uint64_t key = KeyOf(word);
        for (size_t slot = SlotOf(key);; slot = (slot + 1) % kSlots) {
            if (m_slots[slot].key == key) return m_slots[slot].code;
            if (m_slots[slot].key == 0) return 0;
        }
    }

    std::string_view WordOf(uint8_t code) const { return std::string_view(m_words[code].bytes, m_words[code].length); }

private:
    static constexpr size_t kMaxWord = 7;  // the length goes into the key's eighth byte
    static constexpr size_t kSlots = 512;  // at most half full, so a search ends quickly

    struct Word {
        char bytes[kMaxWord];
        uint8_t length;
    };
    struct Slot {
        uint64_t key;  // 0: free
        uint8_t code;
    };

    static uint64_t KeyOf(std::string_view word) {
        uint64_t key = static_cast<uint64_t>(word.size()) << 56;
        for (size_t i = 0; i < word.size(); ++i) key |= static_cast<uint64_t>(static_cast<uint8_t>(word[i])) << (8 * i);
        return key;
    }
    static size_t SlotOf(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 55); }

    void Add(const std::string& word) {
        const uint8_t code = static_cast<uint8_t>(++m_count);
        std::memcpy(m_words[code].bytes, word.data(), word.size());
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
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(' ', start);
        const std::string_view word = text.substr(start, space == std::string_view::npos ? space : space - start);
        const uint8_t code = words.CodeOf(word);
        codes[count++] = code;
        if (code == 0) {
            count += PutNumber(codes + count, word.size());
            std::memcpy(codes + count, word.data(), word.size());
            count += word.size();
        }
        if (space == std::string_view::npos) break;
        start = space + 1;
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
    const uint8_t* end = at + count;
    const WordTable& words = Words();
    bool first = true;
    while (at < end) {
        if (!first) out += ' ';
        first = false;
        const uint8_t code = *at++;
        if (code != 0) {
            out += words.WordOf(code);
        } else {
            const size_t length = GetNumber(&at);
            out.append(reinterpret_cast<const char*>(at), length);
            at += length;
        }
    }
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
