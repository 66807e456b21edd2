// Resource scripts: what each snippet registers and the exact diagnostics it
// produces, inheritance, includes, and scripts made of arbitrary bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/qvxAnimation.h"
#include "resources/r_file_kinds.h"
#include "resources/r_sprite.h"
#include "resources/resource_manager.h"
#include "support/fake_engine.h"

namespace {

// A kind and a name to look up with FindDesc; the loop replaces a null name with 127 'k'
// characters.
struct Registered {
    int kind;
    const char* name;
};

class ResourceScriptTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Install(); }

    // Loads `text` as "res/test" into a fresh manager.
    qvxResourceManager& Load(const std::string& text) {
        // The log is cleared before the new manager parses, so the comparison starts at this
        // parse's messages.
        engine.files["res/test"] = text;
        engine.log.clear();
        // reset constructs the new manager before the previous one is destroyed.
        manager.reset(new qvxResourceManager("res/test"));
        return *manager;
    }
    const RSprite* Sprite(const char* name) {
        // The RES_SPRITE lookup makes the cast to RSprite match the list searched; a missing name
        // stays null.
        return static_cast<const RSprite*>(manager->FindDesc(RES_SPRITE, name));
    }

    FakeEngine engine;
    std::unique_ptr<qvxResourceManager> manager;
};

// Each case gives a script, descriptors that must exist, descriptors that must not, and the exact
// log. The whole log vector is compared, so the count, order and wording of messages all matter.
TEST_F(ResourceScriptTest, SnippetsRegisterAndReport) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<Registered> present;
        std::vector<Registered> absent;
        std::vector<std::string> log;
    };
    // In "Fontface" the keyword Font is read as a token of its own, so face is met where '{' is
    // expected and nothing is registered. A colour is read up to its letters, leaving 0000 as a
    // stray parameter. Music and Target register nothing and report their first inner token. A
    // 128-character name is refused while a 127-character one is kept.
    const Case cases[] = {
        {"a block without any blanks",
         "Texture tex{filename=\"a.png\"mipmap=true}Sprite spr{texture=tex rect=1,2,3,4}",
         {{RES_TEXTURE, "tex"}, {RES_SPRITE, "spr"}}, {}, {}},
        {"Font and FontX are told apart",
         "FontX fntA { filename = \"a.ttf\" size = 20 }\nFont fntB { filename = \"b.fnt\" }",
         {{RES_FONTX, "fntA"}, {RES_FONT, "fntB"}}, {{RES_FONT, "fntA"}, {RES_FONTX, "fntB"}}, {}},
        {"a name starting with a keyword splits",
         "Texture Fontface { filename = x }",
         {}, {{RES_TEXTURE, "Font"}, {RES_TEXTURE, "Fontface"}},
         {"res/test, line 1: Illegal resource syntax, 'face' found; '{' expected."}},
        {"a bitmap font takes no size",
         "Font fntC { size = 20 filename = c.fnt }",
         {{RES_FONT, "fntC"}}, {},
         {"res/test, line 1: Unsupported resource parameter 'size'."}},
        {"the digits after a colour's letters are a stray parameter",
         "Sprite s { color = 80FF0000 zorder = 0.25 }",
         {{RES_SPRITE, "s"}}, {},
         {"res/test, line 1: Unsupported resource parameter '0000'."}},
        {"a texture and a sprite may share a name; a second one of a kind may not",
         "Texture a { filename = x }\nSprite a { texture = a }\nTexture a { filename = y }\nSprite b { }",
         {{RES_TEXTURE, "a"}, {RES_SPRITE, "a"}, {RES_SPRITE, "b"}}, {},
         {"res/test, line 3: Resource 'a' of the same type already has been defined."}},
        {"an unknown base",
         "Sprite b : nosuch { rect = 1,2,3,4 }",
         {{RES_SPRITE, "b"}}, {},
         {"res/test, line 1: Base resource 'nosuch' is not defined."}},
        {"a base of another kind is unknown too",
         "Texture tx { filename = x }\nSprite s : tx { }",
         {{RES_SPRITE, "s"}}, {},
         {"res/test, line 2: Base resource 'tx' is not defined."}},
        {"a missing '{' skips the resource",
         "Sprite s rect = 1,2,3,4 }\nTexture t { filename = x }",
         {{RES_TEXTURE, "t"}}, {{RES_SPRITE, "s"}},
         {"res/test, line 1: Illegal resource syntax, 'rect' found; '{' expected."}},
        {"Music registers nothing and reports its first inner token once",
         "Music m { filename = x.ogg resgroup = 2 }\nTexture t { filename = y }",
         {{RES_TEXTURE, "t"}}, {{RES_MUSIC, "m"}},
         {"res/test, line 1: Unrecognized resource specificator 'filename'."}},
        {"Target likewise",
         "Target rt {\n size = 4 }",
         {}, {{RES_TARGET, "rt"}},
         {"res/test, line 2: Unrecognized resource specificator 'size'."}},
        {"a script ending inside a block keeps the resource",
         "Sprite s { rect = 1,2,3,4",
         {{RES_SPRITE, "s"}}, {},
         {"res/test, line 1: '}' missed, '<EOF>' encountered."}},
        {"a block cut by the next resource",
         "Sprite a { rect = 1,2,3,4\nSprite b { }",
         {{RES_SPRITE, "a"}, {RES_SPRITE, "b"}}, {},
         {"res/test, line 2: '}' missed, 'Sprite' encountered."}},
        {"an unsupported parameter is skipped with its value",
         "Texture t { filename = x rect = 1, 2, 3, 4 mipmap = true }",
         {{RES_TEXTURE, "t"}}, {},
         {"res/test, line 1: Unsupported resource parameter 'rect'."}},
        {"amplify and zbuffer belong to no kind",
         "Texture t { amplify = 2 }\nSprite s { zbuffer = true }",
         {{RES_TEXTURE, "t"}, {RES_SPRITE, "s"}}, {},
         {"res/test, line 1: Unsupported resource parameter 'amplify'.",
          "res/test, line 2: Unsupported resource parameter 'zbuffer'."}},
        {"animation keywords in a sprite read no value",
         "Sprite s { frames = 4 rect = 0,0,8,8 }",
         {{RES_SPRITE, "s"}}, {},
         {"res/test, line 1: Unsupported resource parameter '='."}},
        {"an unsupported flag value",
         "Sprite s { blendmode = COLORADD, LOOP, ZWRITE }\nAnimation a { mode = REVERSE, COLORADD }",
         {{RES_SPRITE, "s"}, {RES_ANIMATION, "a"}}, {},
         {"res/test, line 1: Unsupported value 'LOOP'.", "res/test, line 2: Unsupported value 'COLORADD'."}},
        {"an unterminated string put back counts its line feed once",
         "Sprite s { \"open\n rect = 1, 2, 3, 4\n hotspot = 1, 2 }\nhello",
         {{RES_SPRITE, "s"}}, {},
         {"res/test, line 2: Unsupported resource parameter 'open'.",  // read up to its line feed
          "res/test, line 4: Unrecognized resource specificator 'hello'."}},
        {"an unrecognised top-level word",
         "hello there\nTexture t { filename = x }",
         {{RES_TEXTURE, "t"}}, {},
         {"res/test, line 1: Unrecognized resource specificator 'hello'."}},
        {"a stray closing brace at the top level",
         "}",
         {}, {},
         {"res/test, line 1: Unrecognized resource specificator '}'."}},
        {"an include that is missing",
         "\nInclude \"res/nope\"\nTexture t { filename = x }",
         {{RES_TEXTURE, "t"}}, {},
         {"res/test, line 2: Script 'res/nope' not found."}},
        {"an include of the script itself",
         "Include res/test\nTexture t { filename = x }",
         {{RES_TEXTURE, "t"}}, {},
         {"res/test, line 1: Script 'res/test' already has been parsed."}},
        {"every kind and its list",
         "Resource r{} Texture t{} Sound e{} Stream m{} Sprite s{} Animation a{} FontX x{} Font f{} "
         "Particle p{} Distortion d{} StringTable st{}",
         {{RES_RAWDATA, "r"}, {RES_TEXTURE, "t"}, {RES_EFFECT, "e"}, {RES_STREAM, "m"}, {RES_SPRITE, "s"},
          {RES_ANIMATION, "a"}, {RES_FONTX, "x"}, {RES_FONT, "f"}, {RES_PARTICLE, "p"}, {RES_DISTORT, "d"},
          {RES_STRINGTABLE, "st"}},
         {{RES_TEXTURE, "s"}, {RES_SPRITE, "t"}},
         {}},
        {"a name longer than 127 characters is refused",
         "Texture " + std::string(128, 'n') + " { filename = x }\nTexture " + std::string(127, 'k') + " { }",
         {{RES_TEXTURE, nullptr}}, {},
         {"res/test, line 1: Resource name '" + std::string(128, 'n') + "' is longer than 127 characters."}},
    };
    // Every case gets a fresh manager through Load, so no descriptor or message carries over
    // between cases.
    for (const Case& c : cases) {
        qvxResourceManager& rm = Load(c.script);
        EXPECT_EQ(engine.log, c.log) << c.what;
        for (const Registered& r : c.present) {
            // The null name in the last case means the 127-character name registered there.
            std::string name = r.name ? r.name : std::string(127, 'k');
            EXPECT_NE(rm.FindDesc(r.kind, name.c_str()), nullptr) << c.what << ": " << name;
        }
        for (const Registered& r : c.absent) EXPECT_EQ(rm.FindDesc(r.kind, r.name), nullptr) << c.what << ": " << r.name;
        // Descriptors of parsed scripts are dropped once the load finishes, so the script's own
        // name is never found.
        EXPECT_EQ(rm.FindDesc(RES_SCRIPT, "res/test"), nullptr) << "script descriptors go after the load";
    }
}

TEST_F(ResourceScriptTest, ParameterValues) {
    Load("Texture tex { filename = \"img/a b.png\" mipmap = true resgroup = 3 }\n"
         "Texture semi { filename = a;b.png }\n"
         "Sprite s { texture = tex rect = 1.5, 2, 30, 40 hotspot = 3, 4 position = -10, 20.5\n"
         "  blendmode = COLORADD, ALPHAADD, ZWRITE color = 80ffaaCC zorder = 0.25 ; a comment\n"
         "  flip = true, false resgroup = 2 }\n"
         "Sprite both { flip = True, tRUE }\n"
         "Sprite none { flip = 1, yes }\n"
         "Sprite colon { zorder : 0.75 color , FF00FF00 }\n"
         "Sprite colonBlend { blendmode : COLORADD, ZWRITE }\n"
         "Animation a { frames = 8 fps = 2.5 mode = REVERSE, PINGPONG, NOLOOP rect = 0, 0, 16, 16 }\n"
         "Animation colonMode { mode : REVERSE = NOLOOP }\n");
    // The message after << is only evaluated on failure, so front() is only reached when the log
    // is not empty.
    EXPECT_TRUE(engine.log.empty()) << engine.log.front();

    auto* tex = static_cast<const RTexture*>(manager->FindDesc(RES_TEXTURE, "tex"));
    ASSERT_NE(tex, nullptr);
    // Quotes keep the space in the file name. In "a;b.png" the ';' stays part of the file name,
    // while "; a comment" after a blank starts a comment.
    EXPECT_EQ(tex->FileName(), "img/a b.png");
    EXPECT_TRUE(tex->Mipmap());
    EXPECT_EQ(tex->Group(), 3);
    EXPECT_EQ(manager->FindDesc(RES_TEXTURE, "semi")->FileName(), "a;b.png");

    const RSprite* s = Sprite("s");
    ASSERT_NE(s, nullptr);
    const SpriteParameters& p = s->Parameters();
    EXPECT_EQ(s->FileName(), "tex");
    EXPECT_FLOAT_EQ(p.rect[0], 1.5f);
    EXPECT_FLOAT_EQ(p.rect[3], 40.0f);
    EXPECT_FLOAT_EQ(p.hotspot[1], 4.0f);
    EXPECT_FLOAT_EQ(p.position[0], -10.0f);
    EXPECT_FLOAT_EQ(p.position[1], 20.5f);
    // blendmode edits the default word, so ALPHAADD removes the alpha blending that COLORADD would
    // otherwise keep.
    EXPECT_EQ(p.blend, BLEND_COLORADD | BLEND_ZWRITE);  // ALPHAADD clears alpha blending
    EXPECT_EQ(p.color, 0x80FFAACCu);
    EXPECT_FLOAT_EQ(p.z, 0.25f);
    EXPECT_TRUE(p.flip[0]);
    EXPECT_FALSE(p.flip[1]);
    EXPECT_EQ(s->Group(), 2);

    // true is matched in any letter case; "1" and "yes" do not count as true.
    EXPECT_TRUE(Sprite("both")->Parameters().flip[0]);
    EXPECT_TRUE(Sprite("both")->Parameters().flip[1]);
    EXPECT_FALSE(Sprite("none")->Parameters().flip[0]);
    EXPECT_FALSE(Sprite("none")->Parameters().flip[1]);
    // Any token works as the separator.
    EXPECT_FLOAT_EQ(Sprite("colon")->Parameters().z, 0.75f);
    EXPECT_EQ(Sprite("colon")->Parameters().color, 0xFF00FF00u);
    // Flag lists too: the separator before the first value is any token.
    EXPECT_EQ(Sprite("colonBlend")->Parameters().blend, BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);

    auto* a = static_cast<const RAnimation*>(manager->FindDesc(RES_ANIMATION, "a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Frames(), 8);
    EXPECT_FLOAT_EQ(a->Fps(), 2.5f);
    // NOLOOP removes the default loop bit, leaving REVERSE and PINGPONG.
    EXPECT_EQ(a->Mode(), ANIM_REV | ANIM_PINGPONG);
    // colonMode also ends without the loop bit, holding REVERSE alone.
    EXPECT_EQ(static_cast<const RAnimation*>(manager->FindDesc(RES_ANIMATION, "colonMode"))->Mode(), ANIM_REV);
}

// The defaults are an empty texture name, a zero rectangle, alpha blending, white, z 0.5, no flip,
// 1 frame at 12 fps with looping, and no mipmaps.
TEST_F(ResourceScriptTest, DefaultsWithoutParameters) {
    Load("Sprite s { }\nAnimation a { }\nTexture t { }");
    const SpriteParameters& p = Sprite("s")->Parameters();
    EXPECT_EQ(Sprite("s")->FileName(), "");
    EXPECT_FLOAT_EQ(p.rect[2], 0.0f);
    EXPECT_EQ(p.blend, BLEND_ALPHABLEND);
    EXPECT_EQ(p.color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(p.z, 0.5f);
    EXPECT_FALSE(p.flip[0]);
    auto* a = static_cast<const RAnimation*>(manager->FindDesc(RES_ANIMATION, "a"));
    EXPECT_EQ(a->Frames(), 1);
    EXPECT_FLOAT_EQ(a->Fps(), 12.0f);
    EXPECT_EQ(a->Mode(), ANIM_LOOP);
    EXPECT_FALSE(static_cast<const RTexture*>(manager->FindDesc(RES_TEXTURE, "t"))->Mipmap());
}

// An heir starts from a copy of all its base's values and applies its own parameters on top.
// grandchild keeps child's rect and replaces the position. copy inherits NOLOOP, so its mode is 0.
// The name stays the heir's own.
TEST_F(ResourceScriptTest, ResourcesInheritEveryValueOfTheirBase) {
    Load("Sprite base { texture = sheet rect = 1, 2, 3, 4 position = 10, 20 color = 80FFFFFF\n"
         "  blendmode = COLORADD resgroup = 5 }\n"
         "Sprite child : base { rect = 5, 6, 7, 8 }\n"
         "Sprite grandchild : child { position = 30, 40 }\n"
         "Animation anim { frames = 6 fps = 3 mode = NOLOOP }\n"
         "Animation copy : anim { }\n");
    EXPECT_TRUE(engine.log.empty());
    const RSprite* child = Sprite("child");
    EXPECT_EQ(child->Name(), "child");
    EXPECT_EQ(child->FileName(), "sheet");
    EXPECT_EQ(child->Group(), 5);
    EXPECT_FLOAT_EQ(child->Parameters().rect[0], 5.0f);
    EXPECT_FLOAT_EQ(child->Parameters().position[0], 10.0f);
    EXPECT_FLOAT_EQ(child->Parameters().position[1], 20.0f);
    EXPECT_EQ(child->Parameters().color, 0x80FFFFFFu);
    EXPECT_EQ(child->Parameters().blend, BLEND_COLORADD | BLEND_ALPHABLEND);  // edited from the base's word
    const RSprite* grandchild = Sprite("grandchild");
    EXPECT_FLOAT_EQ(grandchild->Parameters().rect[0], 5.0f);
    EXPECT_FLOAT_EQ(grandchild->Parameters().position[0], 30.0f);
    auto* copy = static_cast<const RAnimation*>(manager->FindDesc(RES_ANIMATION, "copy"));
    EXPECT_EQ(copy->Frames(), 6);
    EXPECT_FLOAT_EQ(copy->Fps(), 3.0f);
    EXPECT_EQ(copy->Mode(), 0);

    // The base's object is never shared with the heir.
    engine.textureSizes["sheet"] = {64, 64};
    qvxSprite* baseSprite = manager->GetSprite("base");
    qvxSprite* childSprite = manager->GetSprite("child");
    ASSERT_NE(baseSprite, nullptr);
    EXPECT_NE(baseSprite, childSprite);
}

// res/test includes common. common includes res/test, which is refused as already parsed, and then
// deeper. deeper re-declares shared and includes common, which is refused. Back in res/test, deep
// clashes with deeper's deep. Messages follow this depth-first order, and the first declaration of
// shared keeps s.png.
TEST_F(ResourceScriptTest, IncludesShareOneRegistry) {
    engine.files["res/common"] = "Texture shared { filename = s.png }\nInclude res/test\nInclude res/deeper";
    engine.files["res/deeper"] = "Sprite deep { texture = shared }\nTexture shared { }\nInclude res/common";
    Load("Include res/common\nSprite top { texture = shared }\nSprite deep { }");
    EXPECT_EQ(engine.log, (std::vector<std::string>{
                              "res/common, line 2: Script 'res/test' already has been parsed.",
                              "res/deeper, line 2: Resource 'shared' of the same type already has been defined.",
                              "res/deeper, line 3: Script 'res/common' already has been parsed.",
                              "res/test, line 3: Resource 'deep' of the same type already has been defined.",
                          }));
    EXPECT_NE(manager->FindDesc(RES_SPRITE, "top"), nullptr);
    EXPECT_EQ(manager->FindDesc(RES_TEXTURE, "shared")->FileName(), "s.png");

    // A later load parses the same scripts anew into the same registry.
    engine.log.clear();
    // deeper's first line now clashes with the deep already registered from the earlier load.
    manager->LoadScript("res/deeper");
    ASSERT_FALSE(engine.log.empty());
    EXPECT_EQ(engine.log[0], "res/deeper, line 1: Resource 'deep' of the same type already has been defined.");
}

// A missing first script is reported without a script name or line prefix, and a null script logs
// nothing.
TEST_F(ResourceScriptTest, AMissingFirstScriptLogsAPlainLine) {
    engine.log.clear();
    qvxResourceManager rm("res/none");
    EXPECT_EQ(engine.log, std::vector<std::string>{"Script 'res/none' not found."});
    qvxResourceManager quiet(nullptr);
    EXPECT_EQ(engine.log.size(), 1u);
}

// res/test includes chain0, which starts a chain 200 scripts long.
TEST_F(ResourceScriptTest, DeepIncludeChainsStop) {
    for (int i = 0; i < 200; ++i) {
        engine.files["res/chain" + std::to_string(i)] =
            "Texture t" + std::to_string(i) + " { }\nInclude res/chain" + std::to_string(i + 1);
    }
    Load("Include res/chain0");
    // chain0 through chain63 are parsed; the include of chain64 is refused with one message, and
    // nothing below it is read.
    EXPECT_EQ(engine.log,
              std::vector<std::string>{"res/chain63, line 2: Script 'res/chain64' is included too deeply."});
    EXPECT_NE(manager->FindDesc(RES_TEXTURE, "t0"), nullptr);
    EXPECT_NE(manager->FindDesc(RES_TEXTURE, "t63"), nullptr);
    EXPECT_EQ(manager->FindDesc(RES_TEXTURE, "t64"), nullptr);
}

// The crafted scripts cover unterminated strings, thousands of braces, huge numbers, an embedded
// NUL byte (hence the explicit length 13), self-inheritance and scripts that end mid-parameter. 40
// rounds then add 300 pseudo-random bytes and a 200-piece keyword soup each.
TEST_F(ResourceScriptTest, ArbitraryBytesNeverBreakTheParser) {
    // Crafted and pseudo-random scripts: each parse ends, registers only
    // sane names, and every diagnostic names the script.
    std::vector<std::string> scripts = {
        std::string("Sprite \"unterminated { rect = 1"),
        std::string("Sprite s { texture = \"") + std::string(3000, 'x'),
        std::string(5000, '{'),
        std::string(5000, '}'),
        std::string(2000, '-') + "Sprite",
        "Sprite s { rect = " + std::string(400, '9') + ", -" + std::string(400, '9') + " }",
        "Animation a { frames = 99999999999999 fps = 1e39 }",
        std::string("Texture\0t { }", 13),
        "Sprite s : s { } Sprite s : s { }",
        "Include",
        "Sprite",
        "Sprite s :",
        "Sprite s { blendmode",
        "Sprite s { blendmode = ",
        "Sprite s { flip = ",
    };
    // A fixed seed makes the same scripts every run.
    uint32_t seed = 12345;
    for (int n = 0; n < 40; ++n) {
        std::string bytes;
        for (int i = 0; i < 300; ++i) {
            // A linear congruential step that wraps modulo 2^32; the cast keeps bits 16 to 23 as
            // the byte.
            seed = seed * 1103515245u + 12345u;
            bytes.push_back(static_cast<char>(seed >> 16));
        }
        scripts.push_back(bytes);
        // Keywords and punctuation in random order find more paths.
        static const char* pieces[] = {"Sprite ", "Texture ", "Music ", "Include ", "{", "}", "=", ",", ":",
                                       "rect", "blendmode", "\"", ";", "\n", "x ", "12 ", "COLORADD"};
        std::string soup;
        for (int i = 0; i < 200; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The index is taken modulo the piece count, which is 17.
            soup += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
        }
        scripts.push_back(soup);
    }
    for (const std::string& script : scripts) {
        qvxResourceManager& rm = Load(script);
        for (const std::string& line : engine.log) {
            // rfind with position 0 tests only for the prefix, so each message must name res/test
            // and a line.
            EXPECT_EQ(line.rfind("res/test, line ", 0), 0u) << line;
        }
        for (int kind = 0; kind < RES_KIND_COUNT; ++kind) {
            // No list of any kind holds a name over 127 characters.
            EXPECT_EQ(rm.FindDesc(kind, std::string(128, 'x').c_str()), nullptr);
        }
        EXPECT_EQ(rm.FindDesc(RES_SCRIPT, "res/test"), nullptr);
    }
}

}  // namespace
