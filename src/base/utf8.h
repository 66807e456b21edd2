// UTF-8, the encoding of every text the program stores or shows, and the
// UTF-16 that the comments dialog edits in. Malformed input never stops a
// walk: it becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>

namespace utf8 {

// One code point from NUL-terminated UTF-8; advances `p`. Malformed input
// gives U+FFFD and consumes one byte, so decoding always moves on.
uint32_t NextCodePoint(const unsigned char*& p);

// Appends `cp` as UTF-8 to anything with push_back(char).
template <typename Out>
void AppendUtf8(Out& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-8 to UTF-16 and back. Invalid or truncated input becomes U+FFFD; code
// points above U+FFFF become surrogate pairs, unpaired surrogates U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace utf8
