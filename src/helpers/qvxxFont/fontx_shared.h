// What every qvxFontX shares: the FreeType library handle, the count of
// living fonts, and the formatting and conversion buffers. The library and
// the buffers live from the first font's construction to the last font's
// destruction. Single-threaded, like everything that draws.
#pragma once

#include <cstdarg>
#include <cstddef>

class QVX;
struct FT_LibraryRec_;

namespace fontx {

// Counts a font as alive; the first one starts FreeType (logging
// "(EE) Error initing FreeType2" through `engine` when that fails).
void AcquireShared(QVX* engine);
// Counts a font as dead; the last one shuts FreeType down and frees the buffers.
void ReleaseShared();
// The running library, or null.
FT_LibraryRec_* Library();

// UTF-8 into the shared wide buffer (invalid bytes become U+FFFD, code
// points above U+FFFF surrogate pairs). The result stays valid until the
// next call of any function here.
const char16_t* ToWide(const char* utf8);
// printf into the shared narrow buffer, then into the wide one. A wide
// format is converted to UTF-8 first, so its string arguments are UTF-8 too.
// Never null: a format that cannot be formatted gives "".
const char16_t* FormatWide(const char* format, va_list args);
const char16_t* FormatWide(const char16_t* format, va_list args);

// Decodes UTF-8 into `out` (may be null to count) and returns the number of
// UTF-16 units, without a terminator.
size_t DecodeUtf8(const char* utf8, char16_t* out);

}  // namespace fontx
