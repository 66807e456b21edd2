#include "resources/resource_script.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qvx.h"
#include "resources/resource.h"
#include "resources/resource_kinds.h"
#include "resources/resource_manager.h"
#include "resources/script_lexer.h"

namespace {

// Includes nested deeper than this are refused: each level keeps its text
// and lexer alive, and a pack could chain scripts without end.
constexpr int kMaxIncludeDepth = 64;

// The descriptor of a script being parsed: it only marks the name as parsed.
class RScript : public ResDesc {
public:
    RScript() : ResDesc(RES_SCRIPT) {}
};

using Factory = ResDesc* (*)(const ResDesc* base);

// By list index; null for the kinds this engine recognises but does not
// build ("Music", "Target").
Factory FactoryOf(int kind) {
    switch (kind) {
        case RES_RAWDATA: return MakeRResource;
        case RES_TEXTURE: return MakeRTexture;
        case RES_EFFECT: return MakeREffect;
        case RES_STREAM: return MakeRStream;
        case RES_SPRITE: return MakeRSprite;
        case RES_ANIMATION: return MakeRAnimation;
        case RES_FONTX: return MakeRFontX;
        case RES_FONT: return MakeRFont;
        case RES_PARTICLE: return MakeRParticle;
        case RES_DISTORT: return MakeRDistort;
        case RES_STRINGTABLE: return MakeRStringTable;
        default: return nullptr;
    }
}

class ScriptParser {
public:
    explicit ScriptParser(qvxResourceManager& manager) : m_manager(manager) {}

    // `includer` is the lexer of the including script, null for the first.
    void Parse(const std::string& name, ScriptLexer* includer, int depth);

private:
    void RunGrammar(ScriptLexer& lexer, int depth);
    void ParseResource(ScriptLexer& lexer, int kind);
    // Reads on from the current token up to a resource keyword or the end,
    // and puts that token back.
    static void SkipToNextResource(ScriptLexer& lexer);

    qvxResourceManager& m_manager;
};

void ScriptParser::Parse(const std::string& name, ScriptLexer* includer, int depth) {
    QVX* engine = m_manager.Engine();
    if (m_manager.FindDesc(RES_SCRIPT, name.c_str())) {
        if (includer) includer->PostError("Script ", name.c_str(), " already has been parsed.");
        return;
    }
    if (depth > kMaxIncludeDepth) {
        if (includer) includer->PostError("Script ", name.c_str(), " is included too deeply.");
        return;
    }
    uint32_t size = 0;
    void* data = engine->Data_Load(name.c_str(), &size);
    if (!data) {
        if (includer) {
            includer->PostError("Script ", name.c_str(), " not found.");
        } else {
            engine->Log_Write("Script '%s' not found.", name.c_str());
        }
        return;
    }
    auto* script = new RScript();
    script->SetName(name);
    m_manager.AddDesc(script);

    // A private, zero-terminated copy: the loader's buffer goes back at once.
    std::vector<char> text(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    text.push_back(0);
    engine->Data_Free(data);

    auto lexer = std::make_unique<ScriptLexer>(engine, name.c_str(), text.data(), size);
    RunGrammar(*lexer, depth);
}

void ScriptParser::RunGrammar(ScriptLexer& lexer, int depth) {
    for (;;) {
        int type = lexer.GetToken();
        if (type == TOKEN_EOF) return;
        if (type == TOKEN_RES_INCLUDE) {
            lexer.GetToken();
            Parse(lexer.TokenText(), &lexer, depth + 1);
            continue;
        }
        if (IsResourceKeyword(type)) {
            ParseResource(lexer, type - TOKEN_RES_INCLUDE);
            continue;
        }
        lexer.PostError("Unrecognized resource specificator ", ".");
        SkipToNextResource(lexer);
    }
}

void ScriptParser::ParseResource(ScriptLexer& lexer, int kind) {
    lexer.GetToken();
    const std::string name = lexer.TokenText();
    if (m_manager.FindDesc(kind, name.c_str())) {
        lexer.PostError("Resource ", " of the same type already has been defined.");
        SkipToNextResource(lexer);
        return;
    }
    if (name.size() > ResDesc::kMaxNameLength) {
        lexer.PostError("Resource name ", " is longer than 127 characters.");
        SkipToNextResource(lexer);
        return;
    }

    const ResDesc* base = nullptr;
    lexer.GetToken();
    if (lexer.TokenType() == TOKEN_BASED) {
        lexer.GetToken();
        base = m_manager.FindDesc(kind, lexer.TokenText());
        if (!base) lexer.PostError("Base resource ", " is not defined.");
        lexer.GetToken();
    }
    if (lexer.TokenType() != TOKEN_OPEN) {
        lexer.PostError("Illegal resource syntax, ", " found; '{' expected.");
        SkipToNextResource(lexer);
        return;
    }

    Factory make = FactoryOf(kind);
    if (!make) return;  // "Music", "Target": the block's contents are read at the top level
    ResDesc* desc = make(base);
    desc->SetName(name);
    desc->ParseBlock(lexer);
    m_manager.AddDesc(desc);  // kept even when the block ended badly
}

void ScriptParser::SkipToNextResource(ScriptLexer& lexer) {
    while (!IsResourceKeyword(lexer.TokenType()) && lexer.TokenType() != TOKEN_EOF) lexer.GetToken();
    lexer.PutBack();
}

}  // namespace

void ParseResourceScript(qvxResourceManager& manager, const char* name) {
    if (!name) return;
    ScriptParser(manager).Parse(name, nullptr, 0);
}
