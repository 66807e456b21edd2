/*
 * Turns one zero-terminated script text into tokens: blanks and ';' comments are skipped, then a
 * token is read as a number, a quoted string, the first keyword that prefixes the text, or a bare
 * word, and copied into a buffer capped at 1023 characters. Each GetToken records where its token
 * began so PutBack can rewind one step, line count included. Descriptor block parsers step between
 * parameters with NextParameter and read values with the Read helpers, which skip one separator
 * token and convert the next; flag lists edit a bit word through the FlagEdit tables. Diagnostics
 * go to the engine log with script name and line.
 */
#include "resources/script_lexer.h"

#include <charconv>
#include <cfloat>
#include <climits>
#include <cstring>

#include "engine/core/qvx.h"

namespace {

struct Keyword {
    const char* text;
    int type;
};

// Searched in this order with a plain prefix comparison; the first match
// wins, which is why "FontX" stands before "Font".
const Keyword kKeywords[] = {
    {"=", TOKEN_EQUALS},
    {":", TOKEN_BASED},
    {",", TOKEN_COMMA},
    {"{", TOKEN_OPEN},
    {"}", TOKEN_CLOSE},
    {"true", TOKEN_BOOL},
    {"false", TOKEN_BOOL},
    {"Include", TOKEN_RES_INCLUDE},
    {"Resource", TOKEN_RES_RESOURCE},
    {"Texture", TOKEN_RES_TEXTURE},
    {"Sound", TOKEN_RES_SOUND},
    {"Music", TOKEN_RES_MUSIC},
    {"Stream", TOKEN_RES_STREAM},
    {"Target", TOKEN_RES_TARGET},
    {"Sprite", TOKEN_RES_SPRITE},
    {"Animation", TOKEN_RES_ANIMATION},
    {"FontX", TOKEN_RES_FONTX},
    {"Font", TOKEN_RES_FONT},
    {"Particle", TOKEN_RES_PARTICLE},
    {"Distortion", TOKEN_RES_DISTORTION},
    {"StringTable", TOKEN_RES_STRINGTABLE},
    {"filename", TOKEN_PAR_FILENAME},
    {"resgroup", TOKEN_PAR_RESGROUP},
    {"mipmap", TOKEN_PAR_MIPMAP},
    {"amplify", TOKEN_PAR_AMPLIFY},
    {"size", TOKEN_PAR_SIZE},
    {"wrapping", TOKEN_PAR_WRAPPING},
    {"zbuffer", TOKEN_PAR_ZBUFFER},
    {"texture", TOKEN_PAR_TEXTURE},
    {"rect", TOKEN_PAR_RECT},
    {"hotspot", TOKEN_PAR_HOTSPOT},
    {"position", TOKEN_PAR_POSITION},
    {"blendmode", TOKEN_PAR_BLENDMODE},
    {"color", TOKEN_PAR_COLOR},
    {"zorder", TOKEN_PAR_ZORDER},
    {"flip", TOKEN_PAR_FLIP},
    {"scale", TOKEN_PAR_SCALE},
    {"proportion", TOKEN_PAR_PROPORTION},
    {"rotation", TOKEN_PAR_ROTATION},
    {"frames", TOKEN_PAR_FRAMES},
    {"fps", TOKEN_PAR_FPS},
    {"mode", TOKEN_PAR_MODE},
    {"tracking", TOKEN_PAR_TRACKING},
    {"spacing", TOKEN_PAR_SPACING},
    {"sprite", TOKEN_PAR_SPRITE},
    {"mesh", TOKEN_PAR_MESH},
    {"COLORMUL", TOKEN_VAL_COLORMUL},
    {"COLORADD", TOKEN_VAL_COLORADD},
    {"ALPHABLEND", TOKEN_VAL_ALPHABLEND},
    {"ALPHAADD", TOKEN_VAL_ALPHAADD},
    {"ZWRITE", TOKEN_VAL_ZWRITE},
    {"NOZWRITE", TOKEN_VAL_NOZWRITE},
    {"FORWARD", TOKEN_VAL_FORWARD},
    {"REVERSE", TOKEN_VAL_REVERSE},
    {"PINGPONG", TOKEN_VAL_PINGPONG},
    {"NOPINGPONG", TOKEN_VAL_NOPINGPONG},
    {"LOOP", TOKEN_VAL_LOOP},
    {"NOLOOP", TOKEN_VAL_NOLOOP},
    {"CIRCLE", TOKEN_VAL_CIRCLE},
    {"RECT", TOKEN_VAL_RECT},
    {"ALPHA", TOKEN_VAL_ALPHA},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// '.' and '-' count anywhere, so "1-2.5" is one number token, handed unchanged to the converters.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool EndsWord(char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == ':' || c == '=' ||
           c == '{' || c == '}';
}

// Bit edits of one flag-list value; `set` false clears the bits.
struct FlagEdit {
    int token;
    int bits;
    bool set;
};

// Each pair of values sets and clears one bit: COLORMUL and COLORADD share BLEND_COLORADD,
// ALPHABLEND and ALPHAADD share BLEND_ALPHABLEND.
const FlagEdit kBlendEdits[] = {
    {TOKEN_VAL_COLORMUL, BLEND_COLORADD, false},  {TOKEN_VAL_COLORADD, BLEND_COLORADD, true},
    {TOKEN_VAL_ALPHABLEND, BLEND_ALPHABLEND, true}, {TOKEN_VAL_ALPHAADD, BLEND_ALPHABLEND, false},
    {TOKEN_VAL_ZWRITE, BLEND_ZWRITE, true},       {TOKEN_VAL_NOZWRITE, BLEND_ZWRITE, false},
};

// Animation mode bits: 1 reverse, 2 ping-pong, 4 loop.
const FlagEdit kModeEdits[] = {
    {TOKEN_VAL_FORWARD, 1, false},  {TOKEN_VAL_REVERSE, 1, true}, {TOKEN_VAL_PINGPONG, 2, true},
    {TOKEN_VAL_NOPINGPONG, 2, false}, {TOKEN_VAL_LOOP, 4, true},  {TOKEN_VAL_NOLOOP, 4, false},
};

}  // namespace

// A null text is read as empty, and strnlen puts the end at the first zero within length, so no
// byte past length is scanned.
ScriptLexer::ScriptLexer(QVX* engine, const char* scriptName, const char* text, size_t length)
    : m_engine(engine), m_scriptName(scriptName ? scriptName : "") {
    if (!text) {
        text = "";
        length = 0;
    }
    m_start = text;
    m_end = text + strnlen(text, length);
    m_pos = m_start;
    m_tokenStart = m_start;
    m_text[0] = 0;
}

void ScriptLexer::SetToken(int type, const char* from, size_t length) {
    if (length > kMaxTokenLength) length = kMaxTokenLength;
    std::memcpy(m_text, from, length);
    m_text[length] = 0;
    m_type = type;
}

int ScriptLexer::GetToken() {
    for (;;) {
        while (m_pos < m_end && IsBlank(*m_pos)) {
            if (*m_pos == '\n') ++m_line;
            ++m_pos;
        }
        if (m_pos < m_end && *m_pos == ';') {
            while (m_pos < m_end && *m_pos != '\n' && *m_pos != '\r') ++m_pos;
            continue;
        }
        break;
    }
    m_tokenStart = m_pos;
    m_tokenLine = m_line;
    const size_t room = static_cast<size_t>(m_end - m_pos);
    // Scans are capped at the buffer size: a 1500-character word becomes a 1023-character token,
    // and the next call returns the remaining 477 characters.
    const size_t limit = room < kMaxTokenLength ? room : kMaxTokenLength;

    if (room == 0) {
        SetToken(TOKEN_EOF, m_pos, 0);
        return m_type;
    }

    // Examples: "-3.5" is a number; "12ab" goes on with hex letters and becomes a string token;
    // "3x" gives the number "3" and then the word "x".
    if (IsNumberChar(*m_pos)) {
        size_t n = 0;
        while (n < limit && IsNumberChar(m_pos[n])) ++n;
        int type = TOKEN_NUMBER;
        if (n < limit && IsHexLetter(m_pos[n])) {
            // A colour such as 80FFA0C0: digits, then hex letters only.
            type = TOKEN_STRING;
            while (n < limit && IsHexLetter(m_pos[n])) ++n;
        }
        SetToken(type, m_pos, n);
        m_pos += n;
        return m_type;
    }

    // The quotes are not copied; the body ends at the closing quote, a line break, the end of text
    // or 1023 characters.
    if (*m_pos == '"') {
        const char* body = m_pos + 1;
        size_t bodyRoom = static_cast<size_t>(m_end - body);
        size_t bodyLimit = bodyRoom < kMaxTokenLength ? bodyRoom : kMaxTokenLength;
        size_t n = 0;
        while (n < bodyLimit && body[n] != '"' && body[n] != '\n' && body[n] != '\r') ++n;
        SetToken(TOKEN_STRING, body, n);
        m_pos = body + n;
        // When the cap or the end of text stopped the scan, nothing past the body is consumed, and
        // the rest of an over-long string is scanned as further tokens.
        if (n < bodyLimit) {
            // The closing character belongs to the string; a line feed that
            // ends an unterminated string still counts as a line.
            if (*m_pos == '\n') ++m_line;
            ++m_pos;
        }
        return m_type;
    }

    // Matching is a case-sensitive prefix test with no word boundary: "Fonts" gives "Font" and
    // then "s", and "texture" and "Texture" are different tokens.
    for (const Keyword& kw : kKeywords) {
        size_t len = std::strlen(kw.text);
        if (len <= room && std::memcmp(m_pos, kw.text, len) == 0) {
            SetToken(kw.type, m_pos, len);
            m_pos += len;
            return m_type;
        }
    }

    // At least one character is always taken here, because every character that ends a word is a
    // blank, the end of text, or a keyword matched above, so each call advances.
    size_t n = 0;
    while (n < limit && !EndsWord(m_pos[n])) ++n;
    SetToken(TOKEN_STRING, m_pos, n);
    m_pos += n;
    return m_type;
}

void ScriptLexer::PutBack() {
    // The line goes back too, so that a line feed inside the token is not
    // counted again when the token is read once more.
    m_pos = m_tokenStart;
    m_line = m_tokenLine;
}

// With ignore false, "}" is consumed and ends the block, while a resource keyword or the end of
// text is put back and reported as a missing "}". With ignore true every exit returns true and
// puts back the token it stopped at, for the caller's next NextParameter(false) to read.
bool ScriptLexer::NextParameter(bool ignore) {
    bool toReport = ignore;
    // Putting the rejected token back makes the loop read it again, so the report names it.
    if (ignore) PutBack();
    for (;;) {
        GetToken();
        if (m_type == TOKEN_CLOSE) {
            if (ignore) {
                PutBack();
                return true;
            }
            return false;
        }
        if (IsResourceKeyword(m_type) || m_type == TOKEN_EOF) {
            PutBack();
            if (ignore) return true;
            PostError("'}' missed, ", " encountered.");
            return false;
        }
        if (toReport) {
            toReport = false;
            PostError("Unsupported resource parameter ", ".");
            // Skips the parameter's values up to a token the block parser can act on; that token
            // is put back and read again on the next turn.
            do {
                GetToken();
            } while (!IsParameterKeyword(m_type) && !IsResourceKeyword(m_type) && m_type != TOKEN_CLOSE &&
                     m_type != TOKEN_EOF);
            PutBack();
            continue;
        }
        if (ignore) PutBack();
        return true;
    }
}

// The first token is dropped unchecked as the separator: in filename = "a.png" the "=" is skipped
// and a.png is returned.
std::string ScriptLexer::ReadString() {
    GetToken();
    GetToken();
    return m_text;
}

int ScriptLexer::ReadInt() {
    GetToken();
    GetToken();
    return ToInt(m_text);
}

float ScriptLexer::ReadFloat() {
    GetToken();
    GetToken();
    return ToFloat(m_text);
}

bool ScriptLexer::ReadBool() {
    GetToken();
    GetToken();
    return ToBool(m_text);
}

uint32_t ScriptLexer::ReadColor() {
    GetToken();
    GetToken();
    return ToColor(m_text);
}

int ScriptLexer::ReadBlendMode(int blend) { return ReadFlags(blend, FlagKind::Blend); }
int ScriptLexer::ReadAnimationMode(int mode) { return ReadFlags(mode, FlagKind::Mode); }

// Example: mode 0 with "= REVERSE, LOOP" becomes 1, then 1 | 4 = 5; the token after LOOP is
// neither "=" nor "," and is put back.
int ScriptLexer::ReadFlags(int word, FlagKind kind) {
    // The separator after the keyword is skipped unseen, as for every other
    // value; the list goes on while "=" or "," follows a value.
    GetToken();
    for (;;) {
        GetToken();
        const FlagEdit* edit = nullptr;
        if (kind == FlagKind::Blend) {
            for (const FlagEdit& e : kBlendEdits)
                if (e.token == m_type) edit = &e;
        } else {
            for (const FlagEdit& e : kModeEdits)
                if (e.token == m_type) edit = &e;
        }
        if (edit) {
            word = edit->set ? (word | edit->bits) : (word & ~edit->bits);
        } else {
            PostError("Unsupported value ", ".");
        }
        GetToken();
        if (m_type != TOKEN_EQUALS && m_type != TOKEN_COMMA) {
            PutBack();
            return word;
        }
    }
}

// Trace: "2147483648" is capped at INT_MAX + 1 and then clamped to INT_MAX, while "-2147483648"
// becomes exactly INT_MIN; "12abc" gives 12 and "abc" gives 0.
int ScriptLexer::ToInt(const char* text) {
    // Leading digits with an optional sign, like atoi, but saturating
    // instead of overflowing on huge numbers.
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

float ScriptLexer::ToFloat(const char* text) {
    // Independent of the process locale: scripts always use '.'.
    const char* p = text;
    // std::from_chars rejects a leading '+', so it is stepped over here; a leading '-' is handled
    // by from_chars itself.
    if (*p == '+') ++p;
    const char* end = p + std::strlen(p);
    float value = 0.0f;
    // Text after a valid number is ignored ("1.5x" gives 1.5); text with no number at its start
    // gives 0.
    auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a float: a negative exponent means a tiny value, anything
        // else a huge one, which keeps its sign.
        const char* e = std::strpbrk(p, "eE");
        bool tiny = e && e[1] == '-';
        // So "1e-50" gives 0 and "-1e50" gives -FLT_MAX.
        value = tiny ? 0.0f : (*p == '-' ? -FLT_MAX : FLT_MAX);
    } else if (result.ec != std::errc()) {
        value = 0.0f;
    }
    return value;
}

// Only the first character counts: "true", "True" and "t" give true, while "1", "false" and an
// empty text give false.
bool ScriptLexer::ToBool(const char* text) { return text[0] == 'T' || text[0] == 't'; }

// Each character becomes a nibble by ASCII arithmetic: 'a'..'f' drop by 39 and then 7, 'A'..'F' by
// 7, landing after '9' so that subtracting 48 yields 10..15, and letters past 'f' cap at 15.
// "80ffa0c0" gives 0x80FFA0C0; of a longer text only the last eight digits survive the shifts.
uint32_t ScriptLexer::ToColor(const char* text) {
    uint32_t value = 0;
    for (const char* p = text; *p; ++p) {
        int digit = static_cast<signed char>(*p);
        if (digit > 96) digit -= 39;
        if (digit > 64) digit -= 7;
        digit -= 48;
        if (digit > 15) digit = 15;
        // A negative digit (a character below '0') sets every higher bit.
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

void ScriptLexer::PostError(const char* first, const char* last) { PostError(first, m_text, last); }

void ScriptLexer::PostError(const char* first, const char* token, const char* last) {
    if (!m_engine) return;
    m_engine->Log_Write("%s, line %d: %s'%s'%s", m_scriptName, m_line, first, token[0] ? token : "<EOF>", last);
}
