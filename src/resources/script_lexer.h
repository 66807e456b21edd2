// ScriptLexer: the tokenizer of resource scripts, and the value readers and
// diagnostics that the descriptors' block parsers share.
//
// One lexer reads one script text; an included script gets its own. The
// lexer never owns the text it scans: the caller keeps it alive and
// zero-terminated for the lexer's lifetime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class QVX;

// Token types. The numbers are part of the script language: resource
// keywords are 11..24 (list index = type - 11), parameter keywords 27..51,
// value keywords 54..68. Types 10, 25, 26, 52 and 53 are never produced.
enum ScriptToken {
    TOKEN_NONE = 0,  // before the first token
    TOKEN_EOF = 1,
    TOKEN_NUMBER = 2,
    TOKEN_STRING = 3,
    TOKEN_BOOL = 4,
    TOKEN_EQUALS = 5,  // "="
    TOKEN_BASED = 6,   // ":"
    TOKEN_COMMA = 7,   // ","
    TOKEN_OPEN = 8,    // "{"
    TOKEN_CLOSE = 9,   // "}"

    TOKEN_RES_INCLUDE = 11,
    TOKEN_RES_RESOURCE = 12,
    TOKEN_RES_TEXTURE = 13,
    TOKEN_RES_SOUND = 14,
    TOKEN_RES_MUSIC = 15,
    TOKEN_RES_STREAM = 16,
    TOKEN_RES_TARGET = 17,
    TOKEN_RES_SPRITE = 18,
    TOKEN_RES_ANIMATION = 19,
    TOKEN_RES_FONTX = 20,
    TOKEN_RES_FONT = 21,
    TOKEN_RES_PARTICLE = 22,
    TOKEN_RES_DISTORTION = 23,
    TOKEN_RES_STRINGTABLE = 24,

    TOKEN_PAR_FILENAME = 27,
    TOKEN_PAR_RESGROUP = 28,
    TOKEN_PAR_MIPMAP = 29,
    TOKEN_PAR_AMPLIFY = 30,
    TOKEN_PAR_SIZE = 31,
    TOKEN_PAR_ZBUFFER = 32,
    TOKEN_PAR_TEXTURE = 33,
    TOKEN_PAR_RECT = 34,
    TOKEN_PAR_HOTSPOT = 35,
    TOKEN_PAR_POSITION = 36,
    TOKEN_PAR_BLENDMODE = 37,
    TOKEN_PAR_COLOR = 38,
    TOKEN_PAR_ZORDER = 39,
    TOKEN_PAR_FLIP = 40,
    TOKEN_PAR_SCALE = 41,
    TOKEN_PAR_PROPORTION = 42,
    TOKEN_PAR_ROTATION = 43,
    TOKEN_PAR_FRAMES = 44,
    TOKEN_PAR_FPS = 45,
    TOKEN_PAR_MODE = 46,
    TOKEN_PAR_TRACKING = 47,
    TOKEN_PAR_SPACING = 48,
    TOKEN_PAR_SPRITE = 49,
    TOKEN_PAR_MESH = 50,
    TOKEN_PAR_WRAPPING = 51,

    TOKEN_VAL_COLORMUL = 54,
    TOKEN_VAL_COLORADD = 55,
    TOKEN_VAL_ALPHABLEND = 56,
    TOKEN_VAL_ALPHAADD = 57,
    TOKEN_VAL_ZWRITE = 58,
    TOKEN_VAL_NOZWRITE = 59,
    TOKEN_VAL_FORWARD = 60,
    TOKEN_VAL_REVERSE = 61,
    TOKEN_VAL_PINGPONG = 62,
    TOKEN_VAL_NOPINGPONG = 63,
    TOKEN_VAL_LOOP = 64,
    TOKEN_VAL_NOLOOP = 65,
    TOKEN_VAL_CIRCLE = 66,
    TOKEN_VAL_RECT = 67,
    TOKEN_VAL_ALPHA = 68,
};

inline bool IsResourceKeyword(int type) { return type >= TOKEN_RES_INCLUDE && type <= TOKEN_RES_STRINGTABLE; }
inline bool IsParameterKeyword(int type) { return type >= TOKEN_PAR_FILENAME && type <= TOKEN_PAR_WRAPPING; }

class ScriptLexer {
public:
    static constexpr size_t kMaxTokenLength = 1023;

    // `text` must stay alive and be zero-terminated at text[length]; bytes
    // after an embedded zero are never read. `scriptName` and `engine` are
    // not owned (the engine is used for diagnostics only).
    ScriptLexer(QVX* engine, const char* scriptName, const char* text, size_t length);

    // Scans one token and returns its type.
    int GetToken();
    // Steps back to where the current token started, so the next GetToken
    // scans it again. Only one step back is kept.
    void PutBack();

    int TokenType() const { return m_type; }
    const char* TokenText() const { return m_text; }
    int Line() const { return m_line; }
    const char* ScriptName() const { return m_scriptName; }

    // The block parsers' "next parameter" step. ignore = false asks for a new
    // parameter; ignore = true reports the current, unaccepted token once and
    // skips to the next parameter keyword. Returns false when the block ended
    // (its "}" consumed, or a "'}' missed" reported). After true with ignore
    // = false, the current token is the one to dispatch on.
    bool NextParameter(bool ignore);

    // Value readers: each skips one separator token ("=", ":" or anything)
    // and reads the next token as the value. Pairs and quadruples are read
    // by calling a reader once per value.
    std::string ReadString();
    int ReadInt();
    float ReadFloat();
    bool ReadBool();
    uint32_t ReadColor();
    // Flag lists: edit `blend` (BLEND_* bits) or `mode` (animation mode bits)
    // with "= VALUE , VALUE ..." and return the result. The first separator
    // may be any token; the list goes on while "=" or "," follows a value.
    int ReadBlendMode(int blend);
    int ReadAnimationMode(int mode);

    // Conversions of a value text, as the readers apply them.
    static int ToInt(const char* text);
    static float ToFloat(const char* text);
    static bool ToBool(const char* text);
    static uint32_t ToColor(const char* text);

    // Logs "<script>, line <n>: <first>'<token>'<last>" with the current
    // token ("<EOF>" when its text is empty).
    void PostError(const char* first, const char* last);
    // The same form with another text in place of the current token.
    void PostError(const char* first, const char* token, const char* last);

private:
    enum class FlagKind { Blend, Mode };
    int ReadFlags(int word, FlagKind kind);
    void SetToken(int type, const char* from, size_t length);

    QVX* m_engine;
    const char* m_scriptName;
    const char* m_start;
    const char* m_end;        // the terminating zero (or the first embedded zero)
    const char* m_pos;        // next character to scan
    const char* m_tokenStart; // where the current token began, for PutBack
    int m_tokenLine = 1;      // the line there: a token may hold a line feed (an unterminated string)
    int m_type = TOKEN_NONE;
    int m_line = 1;
    char m_text[kMaxTokenLength + 1];
};
