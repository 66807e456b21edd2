// NotchText: the text of a notch (its scramble or its comment), held small.
// A session can hold a hundred thousand notches, and their scrambles are
// most of its memory. A scramble is a line of moves separated by single
// spaces, and the moves come from a small fixed set, so each word of that
// set is kept as one byte; any other word is kept as it is. Every text comes
// back exactly as it was stored; an empty text costs no memory beyond the
// pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class NotchText {
public:
    NotchText() = default;
    explicit NotchText(std::string_view text) { Assign(text); }
    NotchText(const NotchText& other);
    NotchText& operator=(const NotchText& other);
    NotchText(NotchText&&) noexcept = default;
    NotchText& operator=(NotchText&&) noexcept = default;
    NotchText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    bool empty() const { return m_bytes == nullptr; }
    void clear() { m_bytes.reset(); }

    std::string str() const;
    // Appends the text to `out`, which is how the profile writer reads a
    // hundred thousand of them without a string each.
    void AppendTo(std::string& out) const;

    // Bytes held for the text, 0 when empty (for the memory figures).
    size_t StoredSize() const;

    friend bool operator==(const NotchText& a, const NotchText& b);
    friend bool operator==(const NotchText& a, std::string_view b) { return a.str() == b; }
    friend bool operator!=(const NotchText& a, const NotchText& b) { return !(a == b); }
    friend bool operator!=(const NotchText& a, std::string_view b) { return !(a == b); }

private:
    void Assign(std::string_view text);

    // Null for the empty text. Otherwise: the number of code bytes that
    // follow (a variable-length number), then one code per word: 1..255
    // for a word of the fixed set, or 0, the word's length (variable-length)
    // and its bytes. Words are separated by single spaces, which are not
    // stored; two spaces in a row make an empty word.
    std::unique_ptr<uint8_t[]> m_bytes;
};

std::ostream& operator<<(std::ostream& out, const NotchText& text);
