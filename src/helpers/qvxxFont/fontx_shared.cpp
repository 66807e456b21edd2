/*
 * Holds the state that all fonts share: a FreeType library handle and reusable text buffers,
 * counted by AcquireShared and ReleaseShared. The first acquire initialises FreeType and sizes the
 * buffers; the last release closes FreeType and frees the memory. The formatting helpers print
 * into the shared narrow buffer and convert the UTF-8 result to UTF-16 in the shared wide buffer.
 * A returned pointer therefore holds its text only until the next call to any of these helpers.
 */
#include "helpers/qvxxFont/fontx_shared.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>
#include <vector>

#include "base/utf8.h"
#include "engine/core/qvx.h"

namespace fontx {
namespace {

constexpr size_t kStartSize = 1024;

struct LibraryDeleter {
    void operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }
};

struct Shared {
    int liveFonts = 0;
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;  // reset by the last font's release
    std::vector<char> narrow;       // formatting output
    std::vector<char16_t> wide;     // conversion output
    std::vector<char> wideFormat;   // a UTF-16 format as UTF-8
};

Shared g_shared;  // the one set the fonts share

void Reserve(std::vector<char16_t>& buffer, size_t units) {
    // Grows to exactly what is needed; the old contents are not kept.
    if (buffer.size() < units) {
        buffer.clear();
        buffer.resize(units);
    }
}

const char* FormatNarrow(const char* format, va_list args) {
    std::vector<char>& buf = g_shared.narrow;
    if (buf.size() < kStartSize) buf.assign(kStartSize, 0);
    // A few rounds are always enough: the second one is sized by the first.
    for (int attempt = 0; attempt < 8; ++attempt) {
        va_list copy;
        va_copy(copy, args);
        // vsnprintf returns the full length it wanted. Each round uses a fresh copy of args
        // because a va_list cannot be reused once consumed.
        int n = std::vsnprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        size_t size = buf.size();
        if (n < 0) {
            size *= 2;
        } else if (static_cast<size_t>(n) >= size - 1) {
            if (static_cast<size_t>(n) == size - 1) return buf.data();  // fits exactly
            size = static_cast<size_t>(n) + 50;
        } else {
            return buf.data();
        }
        buf.clear();
        buf.resize(size);
    }
    // If eight rounds do not succeed, an empty string is returned.
    buf[0] = 0;
    return buf.data();
}

}  // namespace

void AcquireShared(QVX* engine) {
    if (g_shared.liveFonts == 0) {
        FT_Library library = nullptr;
        // A failed init leaves the library empty, so Library() returns null. The count still
        // rises, which keeps the releases balanced.
        if (FT_Init_FreeType(&library) == 0) {
            g_shared.library.reset(library);
        } else if (engine) {
            engine->Log_Write("(EE) Error initing FreeType2");
        }
        g_shared.narrow.assign(kStartSize, 0);
        g_shared.wide.assign(kStartSize, 0);
    }
    ++g_shared.liveFonts;
}

void ReleaseShared() {
    // A release with no live font is ignored instead of driving the count negative.
    if (g_shared.liveFonts <= 0) return;
    if (--g_shared.liveFonts > 0) return;
    g_shared.library.reset();
    // Give the memory back, not just the contents.
    std::vector<char>().swap(g_shared.narrow);
    std::vector<char16_t>().swap(g_shared.wide);
    std::vector<char>().swap(g_shared.wideFormat);
}

FT_LibraryRec_* Library() { return g_shared.library.get(); }

size_t DecodeUtf8(const char* utf8, char16_t* out) {
    size_t n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*p) {
        uint32_t cp = utf8::NextCodePoint(p);
        // Code points above the 16-bit range become a surrogate pair. For U+1F600, subtracting
        // 0x10000 leaves 0xF600, which gives 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            if (out) {
                out[n] = static_cast<char16_t>(0xD800 + (cp >> 10));
                out[n + 1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            }
            n += 2;
        } else {
            if (out) out[n] = static_cast<char16_t>(cp);
            ++n;
        }
    }
    return n;
}

const char16_t* ToWide(const char* utf8) {
    // A first pass with null output counts the units, so the buffer is sized to exactly that count
    // plus the terminator.
    size_t units = DecodeUtf8(utf8, nullptr);
    Reserve(g_shared.wide, units + 1);
    DecodeUtf8(utf8, g_shared.wide.data());
    g_shared.wide[units] = 0;
    return g_shared.wide.data();
}

const char16_t* FormatWide(const char* format, va_list args) {
    // A null format yields an empty literal, not the shared buffer.
    if (!format) return u"";
    return ToWide(FormatNarrow(format, args));
}

const char16_t* FormatWide(const char16_t* format, va_list args) {
    if (!format) return u"";
    std::vector<char>& fmt = g_shared.wideFormat;
    fmt.clear();
    for (const char16_t* p = format; *p; ++p) {
        uint32_t cp = *p;
        // A high surrogate followed by a low one is joined into one code point; a lone surrogate
        // becomes U+FFFD before the text is encoded as UTF-8.
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        utf8::AppendUtf8(fmt, cp);
    }
    fmt.push_back(0);
    return ToWide(FormatNarrow(fmt.data(), args));
}

}  // namespace fontx
