// qvxFont: single-byte text drawn with glyphs cut from one prepared image.
//
// A font description file looks like this (lines end with LF or CR LF):
//   [QVXFONT]
//   Bitmap = digits.png          image, relative to this file's folder
//   Char = "A", 0, 0, 12, 16, 1, 1
//   Char = 3F, 12, 0, 10, 16, 0, 1
// Each "Char" line gives a code (a quoted character or hexadecimal number),
// the glyph's rectangle in the image (x, y, width, height) and the space
// before and after it. Codes above FF are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qvx.h"
#include "helpers/text_align.h"

class qvxSprite;


class qvxFont {
public:
    // Formatted texts are cut to this many bytes.
    static constexpr size_t kMaxFormatted = 1023;
    // Description lines are cut to this many characters.
    static constexpr size_t kMaxLine = 255;

    // Loads the description through Data_Load; a missing file leaves an empty
    // font that draws nothing, a wrong header logs "Font %s has incorrect
    // format.". `mipmap` is passed on to the image load.
    qvxFont(const char* fileName, bool mipmap = false);
    virtual ~qvxFont();
    qvxFont(const qvxFont&) = delete;
    qvxFont& operator=(const qvxFont&) = delete;

    // Width in pixels of the first line, or of the widest line with
    // multiline. Lines end with a line feed.
    float GetTextWidth(const char* text, bool multiline) const;
    // Draws `text` with its first glyph's top-left corner at y; a line feed
    // starts a new line, aligned again.
    void RenderText(float x, float y, int align, const char* text);
    // printf-style; the formatted text is cut at 1023 bytes.
    void RenderTextF(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Formats, wraps at blanks to the box width (a word wider than the box
    // keeps a line of its own) and aligns the text inside the box.
    void RenderBoxF(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    // Applied to every glyph sprite (colour and z on all four corners).
    void SetColor(uint32_t argb);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { m_scale = scale; }
    void SetProportion(float proportion) { m_proportion = proportion; }
    void SetRotation(float radians) { m_rotation = radians; }
    void SetTracking(float tracking) { m_tracking = tracking; }
    void SetSpacing(float spacing) { m_spacing = spacing; }

    uint32_t GetColor() const { return m_color; }
    float GetZ() const { return m_z; }
    int GetBlendMode() const { return m_blend; }
    float GetScale() const { return m_scale; }
    float GetProportion() const { return m_proportion; }
    float GetRotation() const { return m_rotation; }
    float GetTracking() const { return m_tracking; }
    float GetSpacing() const { return m_spacing; }
    float GetHeight() const { return m_height; }
    // The glyph of a byte, or null (font-owned).
    qvxSprite* GetSprite(unsigned char code) const { return m_glyphs[code].get(); }
    float GetPreWidth(unsigned char code) const { return m_pre[code]; }
    float GetPostWidth(unsigned char code) const { return m_post[code]; }

private:
    void Load(const char* fileName, bool mipmap);
    // False when the image cannot be loaded (the rest of the file is then ignored).
    bool ReadBitmapLine(const std::string& line, const std::string& folder, bool mipmap);
    void ReadCharLine(const std::string& line);
    // The glyph drawn for `code`: its own, else '?', else none; `shown` gets
    // the code whose metrics apply.
    qvxSprite* Glyph(unsigned char code, unsigned char* shown) const;
    float LineWidth(const char* begin, const char* end) const;
    float Width(const char* begin, const char* end, bool multiline) const;
    void WrapAndRender(float x, float y, float w, float h, int align, std::string& text);

    QVX* m_engine;  // one reference, held for the font's life
    // Every image a "Bitmap" line loaded (owned): glyphs made before a later
    // "Bitmap" line keep theirs.
    std::vector<qvxTexture*> m_textures;
    qvxTexture* m_current = nullptr;  // image of the glyphs being read
    std::unique_ptr<qvxSprite> m_glyphs[256];
    float m_pre[256] = {};
    float m_post[256] = {};
    float m_height = 0.0f;
    float m_scale = 1.0f;
    float m_proportion = 1.0f;
    float m_rotation = 0.0f;
    float m_tracking = 0.0f;
    float m_spacing = 1.0f;
    uint32_t m_color = 0xFFFFFFFFu;
    float m_z = 0.5f;
    int m_blend = BLEND_DEFAULT;
};
