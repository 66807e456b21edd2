// qvxFontX: text in any 16-bit character, rasterised by FreeType on demand.
//
// The font keeps a growing character set. The first time a text needs a
// character that is not in the set, the set is extended and one atlas
// texture is rebuilt with every glyph of the set; each glyph is then a
// qvxSprite on that atlas. Drawing text that was seen before allocates
// nothing and builds nothing.
//
// Glyphs are rasterised at the engine's pixel scale (STATE_PIXEL_SCALE) and
// drawn at its inverse, so that text in a scaled window is as sharp as at
// scale 1 while its layout stays in screen pixels. A change of the pixel
// scale rebuilds the atlas at the next use.
//
// Texts come as UTF-8 or as UTF-16 (char16_t). A character the face lacks is
// drawn as the face's own glyph for a missing character (DejaVu's: a hollow
// box) and takes its room; so is a character beyond U+FFFF (a surrogate
// pair), as one box. Formatted forms take printf arguments, strings among them as
// UTF-8 (char*), whichever width the format has.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qvx.h"
#include "helpers/text_align.h"

class qvxSprite;


class qvxFontX {
public:
    // The font file is read with Data_Load whenever the atlas is built.
    // `chars` (may be null) is an initial character set; with one the atlas
    // is built at once.
    qvxFontX(const char* filename, int size, const char16_t* chars = nullptr);
    ~qvxFontX();
    qvxFontX(const qvxFontX&) = delete;
    qvxFontX& operator=(const qvxFontX&) = delete;

    // Adds the characters of `chars` that are new and rebuilds the atlas.
    bool AddChars(const char16_t* chars);

    // Width of the first line, or of the widest line when multiLine is set.
    float GetTextWidth(const char16_t* text, bool multiLine);
    float GetTextWidth(const char* utf8, bool multiLine);
    // Where the pen stands after the last character of `text` laid out as
    // RenderBox lays it out in a box of width w, aligned left and top: x from
    // the box's left, y the top of its line from the box's top.
    void GetBoxEnd(float w, const char16_t* text, float* x, float* y);
    // Height of the text wrapped into a box of width w; x, y and align are
    // accepted for symmetry with RenderBox and not used.
    float GetBoxHeight(float x, float y, float w, int align, const char16_t* text);
    float GetBoxHeight(float x, float y, float w, int align, const char* utf8);

    // (x, y) is the top of the first line; align takes the horizontal bits.
    void RenderText(float x, float y, int align, const char16_t* text);
    void RenderText(float x, float y, int align, const char* utf8);
    void RenderTextF(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    void RenderTextF(float x, float y, int align, const char16_t* format, ...);
    // Wraps the text into the box (at spaces, or anywhere with word wrap
    // off) and aligns it in the box with both the horizontal and the
    // vertical bits.
    void RenderBox(float x, float y, float w, float h, int align, const char16_t* text);
    void RenderBox(float x, float y, float w, float h, int align, const char* utf8);
    void RenderBoxF(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    void RenderBoxF(float x, float y, float w, float h, int align, const char16_t* format, ...);

    // Colour (ARGB), z and blend mode apply to every glyph at once.
    void SetColor(uint32_t argb);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { m_scale = scale; }
    void SetProportion(float proportion) { m_proportion = proportion; }
    void SetRotation(float radians) { m_rotation = radians; }
    void SetTracking(float tracking) { m_tracking = tracking; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }

    uint32_t GetColor() const { return m_color; }
    float GetZ() const { return m_z; }
    int GetBlendMode() const { return m_blend; }
    float GetScale() const { return m_scale; }
    float GetProportion() const { return m_proportion; }
    float GetRotation() const { return m_rotation; }
    float GetTracking() const { return m_tracking; }
    float GetSpacing() const { return m_spacing; }
    bool GetWordWrap() const { return m_wordWrap; }
    float GetSize() const { return m_size; }
    // Distance from one line to the next: scale x size x spacing, truncated
    // to whole pixels.
    float LineHeight() const;
    // The glyph sprite of a character, null when it has none (yet).
    qvxSprite* GetSprite(char16_t ch) const;
    qvxTexture* GetTexture() const { return m_atlas; }
    const std::u16string& GetCharSet() const { return m_charSet; }
    // How many times the atlas has been built (tried), for tests and checks.
    int GetAtlasBuilds() const { return m_atlasBuilds; }

private:
    struct GlyphRecord {
        std::unique_ptr<qvxSprite> sprite;
        std::vector<uint8_t> pixels;  // coverage rows, `pitch` bytes apart, until the atlas is filled
        bool hasPixels = false;       // also true for an empty bitmap such as a space
        int width = 0, rows = 0, pitch = 0;
        int left = 0, top = 0, advance = 0;
        int atlasX = 0, atlasY = 0;
    };
    using GlyphMap = std::map<char16_t, GlyphRecord>;

    bool BuildGlyphTexture();
    // Follows a change of the engine's pixel scale: the atlas is built anew.
    void FollowPixelScale();
    float PixelScaleNow() const;
    bool LoadGlyphs(void* face);
    bool Pack(int width, int height);
    void FillAtlas();
    void MakeSprites();
    // Grows the set by the new characters of text[0..length) and rebuilds
    // the atlas when the set grew (always when `always` is set).
    void Extend(const char16_t* text, size_t length, bool always);
    // Looks `ch` up; a missing character extends the set with the rest of
    // the text (from `rest`, `restLength` units) and is looked up again.
    const GlyphRecord* Find(char16_t ch, const char16_t* rest, size_t restLength);
    // Width of the line that starts `text`, up to its line feed; `length`
    // is the rest of the whole text, which a missing character adds to the set.
    float MeasureLine(const char16_t* text, size_t length);
    float Measure(const char16_t* text, size_t length, bool multiLine);
    float AlignedPen(float x, int align, const char16_t* text, size_t length);
    // Runs the box layout; with `out` the wrapped text is built there.
    int WrapLines(float w, const char16_t* text, std::u16string* out);
    void DrawBox(float x, float y, float w, float h, int align, const char16_t* text);

    QVX* m_engine;
    float m_size;
    float m_rasterScale = 1.0f;  // window pixels per screen pixel the atlas was built for; glyph metrics are in those
    float m_scale = 1.0f;
    float m_proportion = 1.0f;
    float m_rotation = 0.0f;
    float m_tracking = 0.0f;
    float m_spacing = 1.0f;
    float m_z = 0.5f;
    int m_blend = BLEND_DEFAULT;
    uint32_t m_color = 0xFFFFFFFFu;
    bool m_wordWrap = true;
    qvxTexture* m_atlas = nullptr;  // owned: deleted with the font
    std::u16string m_charSet;
    std::string m_filename;
    GlyphMap m_glyphs;
    std::u16string m_boxText;  // reused by RenderBox, so steady drawing does not allocate
    int m_atlasBuilds = 0;
};
