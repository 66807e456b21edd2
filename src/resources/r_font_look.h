// The look that both font kinds ("Font" and "FontX") read from a script and
// give every glyph once the font is made.
#pragma once

#include <cstdint>

class ScriptLexer;

struct RFontLook {
    bool mipmap = false;  // the bitmap font passes it to its image load
    int blend = 2;        // ALPHABLEND
    uint32_t color = 0xFFFFFFFFu;
    float z = 0.5f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float rotation = 0.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;

    // Reads the parameter `token` if it is one of the look's; false if not.
    bool Parse(ScriptLexer& lexer, int token);

    // Both font classes have the same setters.
    template <typename Font>
    void ApplyTo(Font& font) const {
        font.SetColor(color);
        font.SetZ(z);
        font.SetBlendMode(blend);
        font.SetScale(scale);
        font.SetProportion(proportion);
        font.SetTracking(tracking);
        font.SetSpacing(spacing);
        font.SetRotation(rotation);
    }
};
