/*
 * Loads a bitmap font from a "[QVXFONT]" text description and draws text with it byte by byte. A
 * Bitmap line loads a texture and makes it current, and each Char line cuts a glyph sprite from
 * that texture with its pre and post spacing. Drawing and measuring share one sum per glyph: pre +
 * width + post + tracking, scaled by scale times proportion. A code without a glyph falls back to
 * the '?' glyph. RenderBoxF wraps formatted text into a box by turning blanks into line feeds
 * before aligning it. Look setters update every existing glyph, and glyphs made later take the
 * stored values.
 */
#include "helpers/qvxFont.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "helpers/qvxSprite.h"

namespace {

const char kHeader[] = "[QVXFONT]";

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The blanks a scanf pattern skips inside one line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Returns -1 for any byte that is not a hexadecimal digit, which ends the hex code loop in
// ReadCharLine.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits description text into lines: any run of CR and LF separates two
// lines. Lines longer than qvxFont::kMaxLine are cut, the rest dropped.
class LineReader {
public:
    explicit LineReader(const std::string& text) : m_text(text) {}

    // A run of CR and LF separates two lines, so blank lines vanish: "a\r\n\r\nb" yields "a" then
    // "b". "a\n" yields only "a", and an empty text yields one empty line.
    bool Next(std::string* line) {
        if (m_pos >= m_text.size() && !m_first) return false;
        m_first = false;
        line->clear();
        while (m_pos < m_text.size() && !IsLineEnd(m_text[m_pos])) {
            if (line->size() < qvxFont::kMaxLine) *line += m_text[m_pos];
            ++m_pos;
        }
        while (m_pos < m_text.size() && IsLineEnd(m_text[m_pos])) ++m_pos;
        return true;
    }

private:
    // Only a reference is held: the text must outlive the reader.
    const std::string& m_text;
    size_t m_pos = 0;
    bool m_first = true;  // an empty text still has one (empty) first line
};

void SkipBlanks(const std::string& line, size_t* pos) {
    while (*pos < line.size() && IsBlank(line[*pos])) ++*pos;
}

// One "%d" of scanf: optional sign and at least one digit. Values beyond the
// int range are clamped.
bool ReadInt(const std::string& line, size_t* pos, int* value) {
    size_t p = *pos;
    SkipBlanks(line, &p);
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) negative = line[p++] == '-';
    if (p >= line.size() || line[p] < '0' || line[p] > '9') return false;
    // Digits stop accumulating once the number passes INT_MAX, so the long long cannot overflow.
    // The clamp then turns "-99999999999" into INT_MIN.
    long long number = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        if (number <= INT_MAX) number = number * 10 + (line[p] - '0');
        ++p;
    }
    if (negative) number = -number;
    number = std::min<long long>(std::max<long long>(number, INT_MIN), INT_MAX);
    *value = static_cast<int>(number);
    *pos = p;
    return true;
}

}  // namespace

// A failed load leaves an empty font that draws nothing; the constructor reports no error.
qvxFont::qvxFont(const char* fileName, bool mipmap) : m_engine(Engine_Acquire()) { Load(fileName, mipmap); }

qvxFont::~qvxFont() {
    // Glyph sprites go before the textures they point into are deleted.
    for (auto& glyph : m_glyphs) glyph.reset();
    for (qvxTexture* tex : m_textures) m_engine->Texture_Delete(tex);
    m_engine->Engine_Release();
}

void qvxFont::Load(const char* fileName, bool mipmap) {
    uint32_t size = 0;
    void* data = m_engine->Data_Load(fileName, &size);
    if (!data) return;
    // The description is read as zero-terminated text: a zero byte ends it.
    const char* bytes = static_cast<const char*>(data);
    // strnlen bounds the scan by the loaded size, so data with no zero byte is taken whole.
    std::string text(bytes, strnlen(bytes, size));
    m_engine->Data_Free(data);

    LineReader lines(text);
    std::string line;
    lines.Next(&line);
    // The whole first line must equal the header exactly; a trailing blank already fails it.
    if (line != kHeader) {
        m_engine->Log_Write("Font %s has incorrect format.", fileName);
        return;
    }
    // Image names are relative to the description's own folder.
    std::string name(fileName);
    // The last backslash wins; a slash is looked for only when there is none. For
    // "data/fonts/big.fnt" the folder is "data/fonts/".
    size_t slash = name.find_last_of('\\');
    if (slash == std::string::npos) slash = name.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);

    while (lines.Next(&line)) {
        // Prefix tests are case-sensitive; lines starting with anything else are skipped.
        if (line.compare(0, 6, "Bitmap") == 0) {
            // A texture that fails to load stops reading, keeping the glyphs made so far.
            if (!ReadBitmapLine(line, folder, mipmap)) return;
        } else if (line.compare(0, 4, "Char") == 0) {
            ReadCharLine(line);
        }
    }
}

bool qvxFont::ReadBitmapLine(const std::string& line, const std::string& folder, bool mipmap) {
    // "Bitmap = %s": blanks around '=' optional, the name ends at a blank.
    size_t pos = 6;
    SkipBlanks(line, &pos);
    // A malformed Bitmap line is skipped, not treated as failure: true keeps the load going.
    if (pos >= line.size() || line[pos] != '=') return true;
    ++pos;
    SkipBlanks(line, &pos);
    size_t end = pos;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == pos) return true;
    std::string path = folder + line.substr(pos, end - pos);
    qvxTexture* tex = m_engine->Texture_LoadFile(path.c_str(), 0, mipmap);
    if (!tex) return false;
    m_textures.push_back(tex);
    // Each following Char line cuts its glyph from this texture until the next Bitmap line.
    m_current = tex;
    return true;
}

void qvxFont::ReadCharLine(const std::string& line) {
    size_t pos = line.find('=');
    if (pos == std::string::npos) return;
    ++pos;
    SkipBlanks(line, &pos);
    if (pos >= line.size()) return;

    unsigned code = 0;
    // The closing quote is skipped without being checked: pos moves three bytes past the opening
    // quote.
    if (line[pos] == '"') {
        // A quote, the character itself, a quote.
        if (pos + 1 >= line.size()) return;
        code = static_cast<unsigned char>(line[pos + 1]);
        pos = std::min(pos + 3, line.size());
    } else {
        size_t digits = 0;
        // "1FF" reaches 0x1F and then 511 on its third digit, so the whole line is ignored.
        for (int d; pos < line.size() && (d = HexDigit(line[pos])) >= 0; ++pos, ++digits) {
            code = code * 16 + static_cast<unsigned>(d);
            if (code > 255) return;  // only single-byte codes have glyphs
        }
        if (digits == 0) return;
    }

    // " , %d , %d , %d , %d , %d , %d"; values the line does not give stay 0.
    int values[6] = {};
    for (int& value : values) {
        size_t p = pos;
        SkipBlanks(line, &p);
        if (p >= line.size() || line[p] != ',') break;
        ++p;
        if (!ReadInt(line, &p, &value)) break;
        pos = p;
    }
    const float x = static_cast<float>(values[0]), y = static_cast<float>(values[1]);
    const float w = static_cast<float>(values[2]), h = static_cast<float>(values[3]);

    auto glyph = std::make_unique<qvxSprite>(m_current, x, y, w, h);
    glyph->SetColor(m_color);
    glyph->SetZ(m_z);
    glyph->SetBlendMode(m_blend);
    // A second Char line for the same code replaces the first glyph; the new one takes the font's
    // current colour, depth and blend.
    m_glyphs[code] = std::move(glyph);
    m_pre[code] = static_cast<float>(values[4]);
    m_post[code] = static_cast<float>(values[5]);
    // The tallest glyph sets the line height used by RenderText and WrapAndRender.
    m_height = std::max(m_height, h);
}

// Null when neither the code nor '?' has a glyph. Otherwise shown names the glyph actually used,
// so callers read its pre and post spacing.
qvxSprite* qvxFont::Glyph(unsigned char code, unsigned char* shown) const {
    if (m_glyphs[code]) {
        *shown = code;
        return m_glyphs[code].get();
    }
    *shown = '?';
    return m_glyphs['?'].get();
}

// Unscaled sum; bytes with no glyph and no '?' glyph add nothing.
float qvxFont::LineWidth(const char* begin, const char* end) const {
    float width = 0.0f;
    for (const char* p = begin; p < end; ++p) {
        unsigned char shown;
        if (qvxSprite* glyph = Glyph(static_cast<unsigned char>(*p), &shown))
            width += m_pre[shown] + glyph->GetWidth() + m_post[shown] + m_tracking;
    }
    return width;
}

// Lines split at '\n' only, and following CR and LF bytes are skipped. Single-line mode measures
// up to the first '\n': for "ab\ncdef" only "ab".
float qvxFont::Width(const char* begin, const char* end, bool multiline) const {
    float widest = 0.0f;
    const char* p = begin;
    while (true) {
        const char* lineEnd = std::find(p, end, '\n');
        float width = LineWidth(p, lineEnd);
        if (!multiline) return width * m_scale * m_proportion;
        widest = std::max(widest, width);
        p = lineEnd;
        while (p < end && IsLineEnd(*p)) ++p;
        if (p >= end) break;
    }
    return widest * m_scale * m_proportion;
}

float qvxFont::GetTextWidth(const char* text, bool multiline) const {
    if (!text) return 0.0f;
    return Width(text, text + std::strlen(text), multiline);
}

// Only '\n' starts a new line here; any other byte, CR included, goes through Glyph.
void qvxFont::RenderText(float x, float y, int align, const char* text) {
    if (!text) return;
    const char* end = text + std::strlen(text);
    // Each line is aligned by its own width.
    auto lineStart = [&](const char* line) {
        // Measures from this line's start to its '\n', so each line is aligned on its own.
        float width = Width(line, end, false);
        if (HorizontalAlign(align) == ALIGN_RIGHT) return x - width;
        if (HorizontalAlign(align) == ALIGN_CENTER) return x - std::trunc(width / 2.0f);
        return x;
    };
    const float advance = m_scale * m_proportion;
    float pen = lineStart(text);
    for (const char* p = text; p < end; ++p) {
        if (*p == '\n') {
            // The line step is cut to whole pixels, like the centring offset.
            y += std::trunc(m_scale * m_height * m_spacing);
            pen = lineStart(p + 1);
            continue;
        }
        unsigned char shown;
        qvxSprite* glyph = Glyph(static_cast<unsigned char>(*p), &shown);
        if (!glyph) continue;
        pen += m_pre[shown] * advance;
        // Drawn with horizontal scale advance and vertical scale m_scale, so proportion widens
        // glyphs without making them taller.
        glyph->RenderTransformed(pen, y, m_rotation, advance, m_scale);
        pen += (m_post[shown] + glyph->GetWidth() + m_tracking) * advance;
    }
}

void qvxFont::RenderTextF(float x, float y, int align, const char* format, ...) {
    if (!format) return;
    // Longer output is cut to kMaxFormatted bytes by vsnprintf.
    char text[kMaxFormatted + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    RenderText(x, y, align, text);
}

void qvxFont::RenderBoxF(float x, float y, float w, float h, int align, const char* format, ...) {
    if (!format) return;
    char buffer[kMaxFormatted + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // Copied into a std::string because WrapAndRender rewrites blanks in place.
    std::string text(buffer);
    WrapAndRender(x, y, w, h, align, text);
}

// With 10-pixel glyphs, blanks included, and w 100, "aaaa bbbbbbb" measures 120 once the second
// token is added. That blank, at index 4, becomes '\n', the line restarts at 5, and breaks becomes
// 1.
void qvxFont::WrapAndRender(float x, float y, float w, float h, int align, std::string& text) {
    // Wraps in place: the blank before a token that would overflow the box
    // becomes a line feed. Tokens end at a blank, a line feed or the end.
    const size_t length = text.size();
    char* s = &text[0];
    size_t lineStart = 0;
    size_t previousSeparator = 0;
    size_t pos = 0;
    int breaks = 0;
    while (true) {
        size_t tokenEnd = pos;
        while (tokenEnd < length && s[tokenEnd] != ' ' && s[tokenEnd] != '\n') ++tokenEnd;
        // A line feed already in the text also counts a line and starts the next measurement after
        // it.
        const bool writtenLineFeed = tokenEnd < length && s[tokenEnd] == '\n';
        if (Width(s + lineStart, s + tokenEnd, true) > w) {
            if (pos == lineStart) {
                // A token wider than the box keeps its own line; the text
                // after it moves down. A line feed already there, or the end
                // of the text, adds no line.
                if (tokenEnd < length && !writtenLineFeed) {
                    s[tokenEnd] = '\n';
                    lineStart = tokenEnd + 1;
                    ++breaks;
                }
            } else {
                // The token moves down to a line of its own.
                s[previousSeparator] = '\n';
                lineStart = previousSeparator + 1;
                ++breaks;
            }
        }
        if (writtenLineFeed) {
            ++breaks;
            lineStart = tokenEnd + 1;
        }
        if (tokenEnd >= length) break;
        previousSeparator = tokenEnd;
        pos = tokenEnd + 1;
    }

    // breaks + 1 lines: with 2 breaks, glyph height 16, scale 1 and spacing 1 the block is 48
    // tall.
    const float textHeight = m_spacing * m_height * m_scale * static_cast<float>(breaks + 1);
    if (HorizontalAlign(align) == ALIGN_RIGHT)
        x += w;
    else if (HorizontalAlign(align) == ALIGN_CENTER)
        x += std::trunc(w / 2.0f);
    // ALIGN_BOTTOM is tested before ALIGN_MIDDLE, so with both set the text goes to the bottom.
    if (align & ALIGN_BOTTOM)
        y += h - textHeight;
    else if (align & ALIGN_MIDDLE)
        y += std::trunc((h - textHeight) / 2.0f);
    // The same align is passed on, so RenderText places each line right of, around or left of the
    // shifted x.
    RenderText(x, y, align, s);
}

// Stores the colour for glyphs made later and updates each existing one.
void qvxFont::SetColor(uint32_t argb) {
    m_color = argb;
    for (auto& glyph : m_glyphs)
        if (glyph) glyph->SetColor(argb);
}

void qvxFont::SetZ(float z) {
    m_z = z;
    for (auto& glyph : m_glyphs)
        if (glyph) glyph->SetZ(z);
}

void qvxFont::SetBlendMode(int blend) {
    m_blend = blend;
    for (auto& glyph : m_glyphs)
        if (glyph) glyph->SetBlendMode(blend);
}
