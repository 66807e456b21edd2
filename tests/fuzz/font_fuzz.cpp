// Bitmap font descriptions on arbitrary bytes. The description is read as
// zero-terminated text, so whatever follows a zero byte is used as the text
// to measure and draw with the font that was read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "helpers/qvxFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InstalledEngine engine;
    // The images the seed descriptions name, so glyphs get real textures.
    engine.textureSizes["font/digits.png"] = {256, 32};
    engine.textureSizes["font/glyphs.png"] = {64, 64};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine.files["font/any.fnt"] = bytes;

    const size_t zero = bytes.find('\0');
    const std::string text = zero == std::string::npos ? std::string("12:34.56\nDNF") : bytes.substr(zero + 1);

    qvxFont font("font/any.fnt");
    font.SetTracking(1.0f);
    font.GetTextWidth(text.c_str(), true);
    font.GetTextWidth(text.c_str(), false);
    font.RenderText(400.0f, 105.0f, ALIGN_CENTER, text.c_str());
    font.RenderText(10.0f, 10.0f, ALIGN_RIGHT | ALIGN_BOTTOM, text.c_str());
    font.SetScale(0.75f);
    font.RenderTextF(0.0f, 0.0f, ALIGN_LEFT, "%s", text.c_str());
    font.RenderBoxF(171.0f, 142.0f, 458.0f, 188.0f, ALIGN_CENTER | ALIGN_MIDDLE, "%s", text.c_str());
    font.RenderBoxF(0.0f, 0.0f, 1.0f, 1.0f, ALIGN_RIGHT | ALIGN_BOTTOM, "%s", text.c_str());
    return 0;
}
