// The UTF-8 <-> UTF-16 converter on arbitrary bytes. Whatever comes in, what
// comes out must be well formed, so that converting it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/utf8.h"
#include "fuzz_support.h"

namespace {

bool IsWellFormedUtf16(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes as UTF-8.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = utf8::Utf8ToUtf16(bytes);
    if (wide.size() > bytes.size()) fuzz::Fail("more UTF-16 units than input bytes");
    if (!IsWellFormedUtf16(wide)) fuzz::Fail("UTF-8 decoding produced an unpaired surrogate");
    const std::string narrow = utf8::Utf16ToUtf8(wide);
    if (utf8::Utf8ToUtf16(narrow) != wide) fuzz::Fail("re-decoding the encoded text changed it");

    // The same bytes as UTF-16 code units, lone surrogates included.
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::string encoded = utf8::Utf16ToUtf8(units);
    const std::u16string decoded = utf8::Utf8ToUtf16(encoded);
    if (!IsWellFormedUtf16(decoded)) fuzz::Fail("encoded text decodes to an unpaired surrogate");
    if (IsWellFormedUtf16(units) && decoded != units) fuzz::Fail("well-formed UTF-16 did not survive a round trip");
    if (utf8::Utf16ToUtf8(decoded) != encoded) fuzz::Fail("UTF-16 encoding is not stable");
    return 0;
}
