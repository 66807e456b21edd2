/*
 * Decodes UTF-8 code point by code point and converts between UTF-8 and UTF-16, turning malformed
 * input into U+FFFD.
 */
#include "base/utf8.h"

namespace utf8 {

static void AppendUtf16(std::u16string& out, uint32_t cp) {
    // Above U+FFFF, the 20 bits left after subtracting 0x10000 split into a high and a low
    // surrogate: U+1F600 gives 0xD83D 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

uint32_t NextCodePoint(const unsigned char*& p) {
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra;
    uint32_t cp, minimum;
    // 0xC0, 0xC1 and leads above 0xF4 fall to U+FFFD here, as they only start overlong or
    // out-of-range sequences.
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; minimum = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; minimum = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; minimum = 0x10000; }
    else return 0xFFFD;
    // Continuation bytes are checked through a copy, so p moves past them only when the whole
    // sequence is valid; otherwise just the lead byte is consumed.
    const unsigned char* q = p;
    for (int i = 0; i < extra; ++i, ++q) {
        if ((*q & 0xC0) != 0x80) return 0xFFFD;  // also stops at the terminator
        cp = (cp << 6) | (*q & 0x3F);
    }
    // Catches overlong forms such as 0xE0 0x80 0x80 (0, below 0x800) and encoded surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    p = q;
    return cp;
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    // The string's own terminator ends the walk; an embedded NUL is kept as
    // a character and the walk goes on after it.
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p == 0) {
            out.push_back(0);
            ++p;
            continue;
        }
        AppendUtf16(out, NextCodePoint(p));
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace utf8
