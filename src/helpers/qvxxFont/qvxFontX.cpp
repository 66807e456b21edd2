#include "helpers/qvxxFont/qvxFontX.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "engine/core/texture_list.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/fontx_shared.h"
#include "helpers/qvxxFont/glyph_coverage.h"

namespace {

constexpr int kFirstAtlasSide = 512;
// At pixel scale 1; glyphs rasterised for a larger window need a larger
// atlas, so the limit doubles with the scale (4096 at scale 3).
constexpr int kLargestAtlasSide = 1024;

int LargestAtlasSide(float rasterScale) {
    int side = kLargestAtlasSide;
    for (float room = 1.0f; room < rasterScale && side < 4 * kLargestAtlasSide; room *= 2.0f) side *= 2;
    return side;
}

// The second half of a surrogate pair, after its first: the pair is one
// character beyond U+FFFF, which the 16-bit glyph set cannot hold. Its first
// half stands for it and gets the face's glyph for a missing character (no
// face maps a surrogate code), so the pair shows as one box; the second half
// draws nothing and takes no room.
bool SecondHalfOfPair(const char16_t* text, size_t i) {
    return i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF && text[i] >= 0xDC00 && text[i] <= 0xDFFF;
}

size_t Length(const char16_t* text) {
    size_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

// Float to int by truncation toward zero, safe for NaN and huge values.
int Truncate(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return static_cast<int>(v);
}

// What Data_Load gave goes back to the engine that gave it.
struct EngineDataDeleter {
    QVX* engine;
    void operator()(void* data) const { engine->Data_Free(data); }
};
using EngineData = std::unique_ptr<void, EngineDataDeleter>;

struct FaceDeleter {
    void operator()(FT_FaceRec* face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec, FaceDeleter>;

}  // namespace

qvxFontX::qvxFontX(const char* filename, int size, const char16_t* chars)
    : m_engine(Engine_Acquire()), m_size(static_cast<float>(size)), m_filename(filename ? filename : "") {
    fontx::AcquireShared(m_engine);
    m_rasterScale = PixelScaleNow();
    if (chars) {
        m_charSet = chars;
        BuildGlyphTexture();
    }
}

qvxFontX::~qvxFontX() {
    m_charSet.clear();
    m_glyphs.clear();  // glyph sprites and pixel copies
    fontx::ReleaseShared();
    if (m_atlas) m_engine->Texture_Delete(m_atlas);
    m_engine->Engine_Release();
}

// ---- Character set and atlas ----------------------------------------------

bool qvxFontX::AddChars(const char16_t* chars) {
    Extend(chars, Length(chars), true);
    return true;
}

void qvxFontX::Extend(const char16_t* text, size_t length, bool always) {
    size_t before = m_charSet.size();
    for (size_t i = 0; i < length; ++i) {
        if (m_charSet.find(text[i]) == std::u16string::npos) m_charSet.push_back(text[i]);
    }
    // A failed build (missing file, bad face) would fail again for the same
    // set; measuring and drawing only rebuild when the set really grew.
    if (!always && m_charSet.size() == before) return;
    // Quads already batched may still point at the atlas being replaced: the
    // line makes the renderer flush them first.
    m_engine->Render_Line(-1.0f, -1.0f, 0.0f, 0.0f, 0, 0.0f);
    BuildGlyphTexture();
}

float qvxFontX::PixelScaleNow() const {
    int percent = m_engine->System_GetNumber(STATE_PIXEL_SCALE);
    return percent > 0 ? static_cast<float>(percent) / 100.0f : 1.0f;
}

void qvxFontX::FollowPixelScale() {
    const float scale = PixelScaleNow();
    if (scale == m_rasterScale) return;
    m_rasterScale = scale;
    if (m_charSet.empty()) return;
    // Quads already batched may still point at the atlas: the line makes the
    // renderer flush them before it goes. The new one starts small again.
    m_engine->Render_Line(-1.0f, -1.0f, 0.0f, 0.0f, 0, 0.0f);
    for (auto& entry : m_glyphs) entry.second.sprite.reset();
    if (m_atlas) m_engine->Texture_Delete(m_atlas);
    m_atlas = nullptr;
    BuildGlyphTexture();
}

bool qvxFontX::BuildGlyphTexture() {
    ++m_atlasBuilds;
    FT_Library library = fontx::Library();
    if (!library) return false;

    uint32_t fileSize = 0;
    // FreeType reads the face from the file's memory for as long as the face
    // lives: the file is held first, so that it is freed after the face.
    const EngineData data(m_engine->Data_Load(m_filename.c_str(), &fileSize), EngineDataDeleter{m_engine});
    if (!data) return false;
    FT_Face newFace = nullptr;
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data.get()), static_cast<FT_Long>(fileSize), 0,
                           &newFace) != 0) {
        m_engine->Log_Write("(EE) Error creating face");
        return false;
    }
    const FacePtr face(newFace);
    const int largestSide = LargestAtlasSide(m_rasterScale);
    int pixelSize = Truncate(m_size * m_rasterScale);
    // No glyph of a larger pixel size can fit the largest atlas; refusing such
    // sizes up front also keeps FreeType from rasterising giant bitmaps.
    if (pixelSize < 1 || pixelSize > largestSide - 2 || FT_Set_Pixel_Sizes(face.get(), 0, pixelSize) != 0) {
        m_engine->Log_Write("(EE) Error set font size");
        return false;
    }

    for (auto& entry : m_glyphs) entry.second.sprite.reset();
    LoadGlyphs(face.get());

    int width = kFirstAtlasSide, height = kFirstAtlasSide;
    if (m_atlas) {
        width = m_engine->Texture_QueryWidth(m_atlas, false);
        height = m_engine->Texture_QueryHeight(m_atlas, false);
    }
    while (!Pack(width, height)) {
        if (width > height) {
            height *= 2;
        } else {
            width *= 2;
        }
        if (width > largestSide || height > largestSide) {
            m_engine->Log_Write("(EE) texture to big");
            return false;
        }
    }

    if (m_atlas && (m_engine->Texture_QueryWidth(m_atlas, false) != width ||
                    m_engine->Texture_QueryHeight(m_atlas, false) != height)) {
        m_engine->Texture_Delete(m_atlas);
        m_atlas = nullptr;
    }
    if (!m_atlas) m_atlas = m_engine->Texture_CreateBlank(width, height);

    FillAtlas();
    MakeSprites();
    return true;
}

bool qvxFontX::LoadGlyphs(void* faceHandle) {
    FT_Face face = static_cast<FT_Face>(faceHandle);
    for (char16_t ch : m_charSet) {
        GlyphRecord& g = m_glyphs[ch];
        g = GlyphRecord();
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;  // every field 0: drawn as nothing
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = static_cast<int>(slot->advance.x >> 6);
        g.hasPixels = true;
        g.pitch = g.width;
        g.pixels = fontx::GlyphCoverage(bm);
    }
    return true;
}

bool qvxFontX::Pack(int width, int height) {
    // Rows advance by the tallest glyph met so far (never reset), plus one
    // empty pixel; glyphs in a row are one empty column apart.
    int x = 1, y = 1, tallest = 0;
    for (auto& entry : m_glyphs) {
        GlyphRecord& g = entry.second;
        int w = g.width, h = g.rows;
        if (h > tallest) tallest = h;
        if (h + y + 1 >= height) return false;
        if (w + x + 1 >= width) {
            y = y + tallest + 1;
            x = 1;
            if (y + tallest + 1 >= height) return false;
            // A glyph wider than a whole row would spill out of the texture.
            if (w + x + 1 >= width) return false;
        }
        g.atlasX = x;
        g.atlasY = y;
        x = x + w + 1;
    }
    return true;
}

void qvxFontX::FillAtlas() {
    if (!m_atlas) return;
    int width = m_engine->Texture_QueryWidth(m_atlas, false);
    int height = m_engine->Texture_QueryHeight(m_atlas, false);
    uint32_t* pixels = m_engine->Texture_LockPixels(m_atlas, false, 0, 0, width, height);
    if (!pixels) return;
    std::memset(pixels, 0, static_cast<size_t>(width) * height * sizeof(uint32_t));
    for (const auto& entry : m_glyphs) {
        const GlyphRecord& g = entry.second;
        if (!g.hasPixels) continue;
        for (int r = 0; r < g.rows; ++r) {
            int row = g.atlasY + 1 + r;  // one row below the packed place
            if (row < 0 || row >= height) continue;
            for (int c = 0; c < g.width; ++c) {
                int col = g.atlasX + c;
                if (col < 0 || col >= width) continue;
                uint32_t coverage = g.pixels[static_cast<size_t>(r) * g.pitch + c];
                // Stored bytes read R, G, B, A: white, with coverage as alpha.
                pixels[static_cast<size_t>(row) * width + col] = (coverage << 24) + 0xFFFFFFu;
            }
        }
    }
    m_engine->Texture_UnlockPixels(m_atlas);
    m_engine->Log_Write("Texture ID %d (%dx%d) with %d / %d symbols from %s has been created.",
                        static_cast<int>(m_atlas->glName), width, height, static_cast<int>(m_glyphs.size()),
                        static_cast<int>(m_charSet.size()), m_filename.c_str());
}

void qvxFontX::MakeSprites() {
    for (auto& entry : m_glyphs) {
        GlyphRecord& g = entry.second;
        if (!g.hasPixels) continue;
        g.sprite.reset(new qvxSprite(m_atlas, static_cast<float>(g.atlasX), static_cast<float>(g.atlasY),
                                     static_cast<float>(g.width), static_cast<float>(g.rows + 1)));
        g.sprite->SetColor(m_color);
        g.sprite->SetZ(m_z);
        g.sprite->SetBlendMode(m_blend);
        std::vector<uint8_t>().swap(g.pixels);
    }
}

// ---- Measuring --------------------------------------------------------------

const qvxFontX::GlyphRecord* qvxFontX::Find(char16_t ch, const char16_t* rest, size_t restLength) {
    auto it = m_glyphs.find(ch);
    if (it == m_glyphs.end()) {
        Extend(rest, restLength, false);
        it = m_glyphs.find(ch);
        if (it == m_glyphs.end()) return nullptr;
    }
    return &it->second;
}

float qvxFontX::MeasureLine(const char16_t* text, size_t length) {
    float sum = 0.0f;
    for (size_t i = 0; i < length && text[i] != u'\n'; ++i) {
        if (SecondHalfOfPair(text, i)) continue;
        const GlyphRecord* g = Find(text[i], text + i, length - i);
        if (g) sum += static_cast<float>(g->advance) / m_rasterScale + m_tracking;
    }
    return sum;
}

float qvxFontX::Measure(const char16_t* text, size_t length, bool multiLine) {
    float widest = 0.0f;
    size_t i = 0;
    while (i < length) {
        size_t end = i;
        while (end < length && text[end] != u'\n') ++end;
        // The line's measure stops at its line feed, but a missing character
        // adds the rest of the whole text, so later lines need no rebuild.
        float line = MeasureLine(text + i, length - i);
        if (!multiLine) return line * m_scale * m_proportion;
        if (line > widest) widest = line;
        i = end;
        while (i < length && (text[i] == u'\n' || text[i] == u'\r')) ++i;
    }
    return widest * m_scale * m_proportion;
}

float qvxFontX::GetTextWidth(const char16_t* text, bool multiLine) {
    if (!text) return 0.0f;
    FollowPixelScale();
    return Measure(text, Length(text), multiLine);
}

float qvxFontX::GetTextWidth(const char* utf8, bool multiLine) {
    if (!utf8) return 0.0f;
    return GetTextWidth(fontx::ToWide(utf8), multiLine);
}

float qvxFontX::LineHeight() const { return static_cast<float>(Truncate(m_scale * m_size * m_spacing)); }

// ---- Drawing ----------------------------------------------------------------

float qvxFontX::AlignedPen(float x, int align, const char16_t* text, size_t length) {
    const int horizontal = HorizontalAlign(align);
    if (horizontal == ALIGN_RIGHT) return x - Measure(text, length, false);
    if (horizontal == ALIGN_CENTER) return x - static_cast<float>(Truncate(Measure(text, length, false) / 2.0f));
    return x;
}

void qvxFontX::RenderText(float x, float y, int align, const char16_t* text) {
    if (!text) return;
    FollowPixelScale();
    const size_t length = Length(text);
    const float lineHeight = LineHeight();
    const float hscale = m_scale * m_proportion;
    // Glyph metrics and bitmaps are in window pixels; layout is in screen pixels.
    const float unit = 1.0f / m_rasterScale;
    const bool snap = m_rasterScale != 1.0f && m_rotation == 0.0f;
    float baseline = y + lineHeight;
    float pen = AlignedPen(x, align, text, length);
    for (size_t i = 0; i < length; ++i) {
        char16_t ch = text[i];
        if (ch == u'\n') {
            baseline += lineHeight;
            pen = AlignedPen(x, align, text + i + 1, length - i - 1);
            continue;
        }
        if (SecondHalfOfPair(text, i)) continue;
        const GlyphRecord* g = Find(ch, text + i, length - i);
        if (!g || !g->sprite) continue;  // FreeType could not load it: no glyph, no advance
        // The bearing above the baseline scales with the glyph; unscaled, a
        // small glyph such as '.' would drop below the digits at scale 0.75.
        float glyphX = pen + static_cast<float>(g->left) * unit * hscale;
        float glyphY = baseline - static_cast<float>(g->top) * unit * m_scale;
        if (snap) {
            // On whole window pixels, so that the bitmap's texels meet them
            // one to one instead of being blurred between two.
            glyphX = std::round(glyphX * m_rasterScale) * unit;
            glyphY = std::round(glyphY * m_rasterScale) * unit;
        }
        g->sprite->RenderTransformed(glyphX, glyphY, m_rotation, hscale * unit, m_scale * unit);
        pen += (static_cast<float>(g->advance) * unit + m_tracking) * hscale;
    }
}

void qvxFontX::RenderText(float x, float y, int align, const char* utf8) {
    if (!utf8) return;
    RenderText(x, y, align, fontx::ToWide(utf8));
}

void qvxFontX::RenderTextF(float x, float y, int align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const char16_t* text = fontx::FormatWide(format, args);
    va_end(args);
    RenderText(x, y, align, text);
}

void qvxFontX::RenderTextF(float x, float y, int align, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const char16_t* text = fontx::FormatWide(format, args);
    va_end(args);
    RenderText(x, y, align, text);
}

// ---- Boxes ------------------------------------------------------------------

int qvxFontX::WrapLines(float w, const char16_t* s, std::u16string* out) {
    const size_t length = Length(s);
    if (out) out->clear();
    int lines = 1;
    const char16_t space[] = u" ";
    const float spaceWidth = Measure(space, 1, true);
    float lineWidth = 0.0f;
    int pending = 0;
    bool lineStart = true;
    size_t i = 0;
    for (;;) {
        size_t end = i;
        if (m_wordWrap) {
            while (end < length && s[end] != u' ' && s[end] != u'\n') ++end;
        } else if (end < length) {
            ++end;
        }
        const float tw = Measure(s + i, end - i, true);
        if (tw + lineWidth >= w) {
            if (lineStart) {
                // Wider than the box: alone on its line.
                if (out) {
                    out->append(s + i, end - i);
                    out->push_back(u'\n');
                }
            } else {
                if (out) {
                    out->push_back(u'\n');
                    out->append(s + i, end - i);
                }
                lineWidth = tw;
            }
            ++lines;
        } else {
            lineWidth += tw;
            for (int k = 0; k < pending; ++k) {
                if (out) out->push_back(u' ');
                lineWidth += spaceWidth;
            }
            if (out) out->append(s + i, end - i);
            lineStart = false;
        }
        i = end;
        if (i >= length) break;
        pending = 0;
        while (i < length && (s[i] == u' ' || s[i] == u'\n')) {
            if (s[i] == u' ') {
                if (!lineStart) ++pending;  // spaces at the start of a line are dropped
            } else {
                if (out) out->push_back(u'\n');
                lineStart = true;
                ++lines;
                lineWidth = 0.0f;
                pending = 0;
            }
            ++i;
        }
        // A run that reaches the end still leads to one more (empty) token,
        // which can close an overfull line.
    }
    return lines;
}

void qvxFontX::DrawBox(float x, float y, float w, float h, int align, const char16_t* text) {
    FollowPixelScale();
    int lines = WrapLines(w, text, &m_boxText);
    const int horizontal = HorizontalAlign(align);
    if (horizontal == ALIGN_RIGHT) {
        x += w;
    } else if (horizontal == ALIGN_CENTER) {
        x += static_cast<float>(Truncate(w / 2.0f));
    }
    float free = h - static_cast<float>(lines) * (m_spacing * m_size * m_scale);
    if (align & ALIGN_BOTTOM) {
        y += free;
    } else if (align & ALIGN_MIDDLE) {
        y += static_cast<float>(Truncate(free / 2.0f));
    }
    RenderText(x, y, align, m_boxText.c_str());
}

void qvxFontX::RenderBox(float x, float y, float w, float h, int align, const char16_t* text) {
    if (!text) return;
    DrawBox(x, y, w, h, align, text);
}

void qvxFontX::RenderBox(float x, float y, float w, float h, int align, const char* utf8) {
    if (!utf8) return;
    DrawBox(x, y, w, h, align, fontx::ToWide(utf8));
}

void qvxFontX::RenderBoxF(float x, float y, float w, float h, int align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const char16_t* text = fontx::FormatWide(format, args);
    va_end(args);
    DrawBox(x, y, w, h, align, text);
}

void qvxFontX::RenderBoxF(float x, float y, float w, float h, int align, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const char16_t* text = fontx::FormatWide(format, args);
    va_end(args);
    DrawBox(x, y, w, h, align, text);
}

void qvxFontX::GetBoxEnd(float w, const char16_t* text, float* x, float* y) {
    *x = *y = 0.0f;
    if (!text) return;
    FollowPixelScale();
    WrapLines(w, text, &m_boxText);
    // A word too wide for the box ends its line, and the layout a line break
    // after it; the pen after that word is still on its line.
    const size_t length = Length(text);
    if (!m_boxText.empty() && m_boxText.back() == u'\n' && (length == 0 || text[length - 1] != u'\n'))
        m_boxText.pop_back();
    const size_t lineStart = m_boxText.rfind(u'\n');
    const size_t from = lineStart == std::u16string::npos ? 0 : lineStart + 1;
    const size_t lines = static_cast<size_t>(std::count(m_boxText.begin(), m_boxText.end(), u'\n'));
    *x = Measure(m_boxText.c_str() + from, m_boxText.size() - from, false);
    *y = static_cast<float>(lines) * LineHeight();
}

float qvxFontX::GetBoxHeight(float, float, float w, int, const char16_t* text) {
    if (!text) return 0.0f;
    FollowPixelScale();
    return static_cast<float>(WrapLines(w, text, nullptr)) * (m_spacing * m_size * m_scale);
}

float qvxFontX::GetBoxHeight(float x, float y, float w, int align, const char* utf8) {
    if (!utf8) return 0.0f;
    return GetBoxHeight(x, y, w, align, fontx::ToWide(utf8));
}

// ---- Glyph appearance -------------------------------------------------------

void qvxFontX::SetColor(uint32_t argb) {
    // Every glyph already has the font's colour: callers that set it each
    // frame (a state's colour, a row's penalty) cost nothing when it stays.
    if (argb == m_color) return;
    m_color = argb;
    for (auto& entry : m_glyphs)
        if (entry.second.sprite) entry.second.sprite->SetColor(argb);
}

void qvxFontX::SetZ(float z) {
    m_z = z;
    for (auto& entry : m_glyphs)
        if (entry.second.sprite) entry.second.sprite->SetZ(z);
}

void qvxFontX::SetBlendMode(int blend) {
    m_blend = blend;
    for (auto& entry : m_glyphs)
        if (entry.second.sprite) entry.second.sprite->SetBlendMode(blend);
}

qvxSprite* qvxFontX::GetSprite(char16_t ch) const {
    auto it = m_glyphs.find(ch);
    return it == m_glyphs.end() ? nullptr : it->second.sprite.get();
}
