// qvxFontX with font files of any bytes, seeded with fonts made only of
// embedded bitmaps of 1, 2, 4 and 8 bits a pixel (make_bitmap_fonts.py):
// building the atlas, measuring and drawing must end without a crash, and
// every drawn quad must lie on the atlas.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::InstalledEngine engine;
    engine.files["font.ttf"] = std::string(reinterpret_cast<const char*>(data), size);

    // The seeds' strike is 12 pixels; other sizes take the scalable path or fail.
    for (int pixelSize : {12, 20}) {
        qvxFontX font("font.ttf", pixelSize, u"0123456789:.");
        // A text with characters the atlas lacks rebuilds it before drawing,
        // possibly as a new texture: the quads of each call are checked
        // against the atlas that call drew from.
        auto checkDrawn = [&] {
            for (const Quad& q : engine.quads) {
                if (q.tex != font.GetTexture()) fuzz::Fail("a glyph quad off the atlas");
                for (const Vertex& v : q.v) {
                    if (v.tx < 0.0f || v.tx > 1.0f || v.ty < 0.0f || v.ty > 1.0f)
                        fuzz::Fail("texture coordinates off the atlas");
                }
            }
            engine.ClearDrawn();
        };
        font.GetTextWidth("Lapvane 12.34\nAMW#@gj", true);
        font.RenderText(10, 10, ALIGN_LEFT, "Lapvane 12.34 AMW#@gj");
        checkDrawn();
        font.RenderBox(10, 40, 120, 100, ALIGN_CENTER, "R U R' U' F2 D L2 B' x y z");
        checkDrawn();
    }
    return 0;
}
