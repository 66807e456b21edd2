// qvxFontX with texts of any bytes (they come from typed comments and from
// the scripts' strings): the first byte picks word wrap, alignment and the
// box width, the rest is the UTF-8 text. Measuring, wrapping and drawing must
// end without a crash, and every drawn quad must lie on the atlas.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "helpers/qvxxFont/qvxFontX.h"

namespace {

const std::string& FontBytes() {
    static const std::string bytes = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
        std::stringstream data;
        data << in.rdbuf();
        return data.str();
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    fuzz::InstalledEngine engine;
    engine.files["mono.ttf"] = FontBytes();
    const uint8_t settings = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    qvxFontX font("mono.ttf", 12);
    font.SetWordWrap(settings & 1);
    const int align = (settings >> 1) & 15;
    const float width = static_cast<float>((settings >> 5) * 40);
    font.GetTextWidth(text.c_str(), true);
    font.GetBoxHeight(0, 0, width, align, text.c_str());
    font.RenderText(10, 10, align, text.c_str());
    font.RenderBox(10, 10, width, 200, align, text.c_str());
    font.RenderTextF(0, 0, align, "%s|%s", text.c_str(), text.c_str());
    for (const Quad& q : engine.quads) {
        if (q.tex != font.GetTexture()) fuzz::Fail("a glyph quad off the atlas");
        for (const Vertex& v : q.v) {
            if (v.tx < 0.0f || v.tx > 1.0f || v.ty < 0.0f || v.ty > 1.0f) fuzz::Fail("texture coordinates off the atlas");
        }
    }
    return 0;
}
