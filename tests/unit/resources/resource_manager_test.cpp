// qvxResourceManager: objects made on first request, direct file getters,
// groups, ownership and what each kind's object receives from its script.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "helpers/qvxAnimation.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"
#include "support/fake_engine.h"
#include "support/temp_files.h"

namespace {

// texSheet, sprDot and effStart are in group 1; texMissing and sprNoTexture are in group 2.
// sprFile names an image file instead of a texture resource. posChart inherits from sprDot. The
// FontX line needs a font file that one test supplies.
const char* const kScript =
    "Texture texSheet { filename = img/sheet.png resgroup = 1 }\n"
    "Texture texMissing { filename = img/none.png resgroup = 2 }\n"
    "Sprite sprDot { texture = texSheet rect = 16, 32, 8, 4 hotspot = 2, 1 position = 100, 200\n"
    "  color = 80102030 zorder = 0.25 blendmode = COLORADD flip = true, false resgroup = 1 }\n"
    "Sprite sprFile { texture = img/loose.png rect = 0, 0, 10, 10 }\n"
    "Sprite sprNoTexture { texture = texMissing rect = 3, 4, 5, 6 resgroup = 2 }\n"
    "Sprite posChart : sprDot { rect = 40, 50, 300, 200 }\n"
    "Animation animPuzzles { texture = texSheet rect = 0, 0, 16, 16 frames = 4 fps = 8\n"
    "  mode = PINGPONG hotspot = 8, 8 flip = true, true }\n"
    "Sound effStart { filename = snd/start.wav resgroup = 1 }\n"
    "Resource rawData { filename = data/blob.bin }\n"
    "FontX fntTimer { filename = fonts/sans.ttf size = 30 color = FF00FF00 zorder = 0.1\n"
    "  scale = 0.75 proportion = 1.25 tracking = 2 spacing = 1.5 rotation = 0.5 wrapping = false }\n";

// SetUp makes no manager, so each test can add files or texture sizes first and build its managers
// itself.
class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        engine.files["res/resources"] = kScript;
        engine.files["snd/start.wav"] = "RIFF";
        engine.files["snd/loose.wav"] = "RIFF";
        engine.files["data/blob.bin"] = "blob";
        engine.textureSizes["img/sheet.png"] = {256, 128};
        engine.textureSizes["img/loose.png"] = {32, 32};
    }
    // Counts textures the fake engine has loaded and not yet freed.
    size_t LiveTextures() const { return engine.liveTextures().size(); }
    // Counts exact failure lines for one file, that is, how many loads of it were tried and
    // failed.
    int TextureLoads(const std::string& name) const {
        std::string failure = "(EE) Could not load texture (" + name + ")";
        return static_cast<int>(std::count(engine.log.begin(), engine.log.end(), failure));
    }

    FakeEngine engine;
};

TEST_F(ResourceManagerTest, SpritesGetTheirScriptValues) {
    qvxResourceManager rm("res/resources");
    qvxSprite* dot = rm.GetSprite("sprDot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(rm.GetSprite("sprDot"), dot);  // made once
    EXPECT_EQ(dot->GetTexture(), rm.GetTexture("texSheet"));
    float x, y, w, h;
    dot->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 32);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    // GetColor(3) reads a single vertex; the script colour was applied to it.
    EXPECT_EQ(dot->GetColor(3), 0x80102030u);
    EXPECT_FLOAT_EQ(dot->GetZ(1), 0.25f);
    EXPECT_EQ(dot->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
    bool fx, fy;
    dot->GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    float hx, hy;
    dot->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 2);  // the hot spot is not mirrored
    EXPECT_EQ(hy, 1);
    dot->GetPosition(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);

    // A layout rectangle inherits the position and reads its own rectangle.
    qvxSprite* chart = rm.GetSprite("posChart");
    ASSERT_NE(chart, nullptr);
    chart->GetPosition(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    chart->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
}

// A sprite's texture can be a texture resource or an image file, and the file is registered as a
// texture under its own name.
TEST_F(ResourceManagerTest, SpriteTexturesComeFromResourcesOrFiles) {
    qvxResourceManager rm("res/resources");
    qvxSprite* loose = rm.GetSprite("sprFile");
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(loose->GetTexture(), nullptr);
    // The image file was registered as a texture under its own name.
    EXPECT_EQ(rm.GetTexture("img/loose.png"), loose->GetTexture());

    // A texture that cannot be loaded still gives a sprite, untextured.
    qvxSprite* none = rm.GetSprite("sprNoTexture");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetTexture(), nullptr);
    // The rectangle's x of 3, divided by a width of 1, gives u = 3.
    EXPECT_FLOAT_EQ(none->GetQuad().v[0].tx, 3.0f);  // texture size 1 x 1
}

TEST_F(ResourceManagerTest, AnimationsGetFramesRateModeAndSpriteValues) {
    qvxResourceManager rm("res/resources");
    qvxAnimation* anim = rm.GetAnimation("animPuzzles");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetFrames(), 4);
    // fps = 8 gives 1 / 8 = 0.125 seconds per frame.
    EXPECT_FLOAT_EQ(anim->GetSecondsPerFrame(), 0.125f);
    // PINGPONG is added to the default loop flag.
    EXPECT_EQ(anim->GetMode(), ANIM_PINGPONG | ANIM_LOOP);
    bool fx, fy;
    anim->GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_TRUE(fy);
    anim->SetFrame(1);
    // Frame 1 of 16-pixel frames on a 256-pixel texture, mirrored.
    EXPECT_FLOAT_EQ(anim->GetQuad().v[1].tx * 256, 16);
    EXPECT_FLOAT_EQ(anim->GetQuad().v[0].tx * 256, 32);
    // Animations live in their own list, so the sprite lookup finds nothing.
    EXPECT_EQ(rm.GetSprite("animPuzzles"), nullptr);
}

TEST_F(ResourceManagerTest, FontsGetTheirScriptValues) {
    // Reads a TrueType font from the machine running the test into the fake files.
    engine.files["fonts/sans.ttf"] = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    qvxResourceManager rm("res/resources");
    qvxFontX* font = rm.GetFontX("fntTimer");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), 30);
    EXPECT_EQ(font->GetColor(), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(font->GetZ(), 0.1f);
    EXPECT_FLOAT_EQ(font->GetScale(), 0.75f);
    EXPECT_FLOAT_EQ(font->GetProportion(), 1.25f);
    EXPECT_FLOAT_EQ(font->GetTracking(), 2.0f);
    EXPECT_FLOAT_EQ(font->GetSpacing(), 1.5f);
    EXPECT_FLOAT_EQ(font->GetRotation(), 0.5f);
    EXPECT_FALSE(font->GetWordWrap());
    EXPECT_TRUE(font->GetCharSet().empty());  // built by the first text
    font->RenderText(0, 0, ALIGN_LEFT, "12:34");
    // One quad for each of the 5 characters in "12:34".
    EXPECT_EQ(engine.quads.size(), 5u);
    EXPECT_EQ(engine.quads[0].v[0].col, 0xFF00FF00u);  // green stays in the middle byte
}

// With no script, the file getters load on the first request and register each file under its
// name, so repeats return the same object.
TEST_F(ResourceManagerTest, UndeclaredFilesLoadOnceAndAreFoundAgain) {
    qvxResourceManager rm(nullptr);
    qvxTexture* tex = rm.GetTexture("img/loose.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(rm.GetTexture("img/loose.png"), tex);
    EXPECT_EQ(LiveTextures(), 1u);

    // A missing file registers nothing: every request tries again.
    EXPECT_EQ(rm.GetTexture("img/none.png"), nullptr);
    EXPECT_EQ(rm.GetTexture("img/none.png"), nullptr);
    EXPECT_EQ(TextureLoads("img/none.png"), 2);

    // Effects and raw data follow the same pattern; raw data is returned as the file's bytes.
    qvxEffect effect = rm.GetEffect("snd/loose.wav");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(rm.GetEffect("snd/loose.wav"), effect);
    EXPECT_EQ(rm.GetEffect("snd/none.wav"), nullptr);

    void* data = rm.GetRawData("data/blob.bin");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), 4), "blob");
    EXPECT_EQ(rm.GetRawData("data/blob.bin"), data);
    EXPECT_EQ(rm.GetRawData("data/none.bin"), nullptr);
    EXPECT_EQ(rm.GetStream("music/none.ogg"), nullptr);

    // Names are never file names for the kinds built from scripts.
    EXPECT_EQ(rm.GetSprite("img/loose.png"), nullptr);
    EXPECT_EQ(rm.GetAnimation("img/loose.png"), nullptr);
    EXPECT_EQ(rm.GetFontX("fonts/sans.ttf"), nullptr);
    EXPECT_EQ(rm.GetFont("fonts/x.fnt"), nullptr);
    EXPECT_EQ(rm.GetParticleSystem("p.psi"), nullptr);
    EXPECT_EQ(rm.GetDistortionMesh("m"), nullptr);
}

// Unlike a texture, a missing string table is registered, so the second request returns the same
// object.
TEST_F(ResourceManagerTest, AnUndeclaredStringTableRegistersEvenWhenMissing) {
    qvxResourceManager rm(nullptr);
    qvxStringTable* table = rm.GetStringTable("text/none.txt");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(rm.GetStringTable("text/none.txt"), table);
}

TEST_F(ResourceManagerTest, KindsLiveInSeparateLists) {
    qvxResourceManager rm("res/resources");
    EXPECT_EQ(rm.GetSprite("texSheet"), nullptr);
    // An unknown texture name is tried as a file name, and that file does not exist.
    EXPECT_EQ(rm.GetTexture("sprDot"), nullptr);  // tried as a file, which does not exist
    EXPECT_EQ(rm.GetAnimation("sprDot"), nullptr);
    EXPECT_EQ(rm.GetSprite("nothing"), nullptr);
    EXPECT_EQ(rm.GetSprite(nullptr), nullptr);
    EXPECT_EQ(rm.GetTexture(nullptr), nullptr);
}

// The F getters format the name printf-style before looking it up.
TEST_F(ResourceManagerTest, FormattedGettersFormatTheName) {
    engine.files["res/numbered"] = "Sprite spr3 { }\nTexture tex7 { filename = img/sheet.png }\n"
                                   "Animation anim2 { }\nSound eff1 { filename = snd/start.wav }";
    qvxResourceManager rm("res/numbered");
    EXPECT_EQ(rm.GetSpriteF("spr%d", 3), rm.GetSprite("spr3"));
    EXPECT_NE(rm.GetSpriteF("spr%d", 3), nullptr);
    EXPECT_NE(rm.GetTextureF("tex%d", 7), nullptr);
    EXPECT_NE(rm.GetAnimationF("anim%s", "2"), nullptr);
    EXPECT_NE(rm.GetEffectF("eff%c", '1'), nullptr);
    EXPECT_EQ(rm.GetFontXF("fnt%d", 1), nullptr);
    EXPECT_EQ(rm.GetStreamF("%s", "none"), nullptr);
    EXPECT_EQ(rm.GetParticleSystemF("par%d", 1), nullptr);
    // A long formatted name is not cut.
    std::string longName(1500, 'n');
    // The fake texture size is keyed by the full 1504-character name, so a non-null texture shows
    // the whole formatted name reached the loader.
    engine.textureSizes[longName + ".png"] = {8, 8};
    EXPECT_NE(rm.GetTextureF("%s.png", longName.c_str()), nullptr);
}

// Two managers on one script each build their own sprite and texture, giving 2 live textures.
// Freeing or destroying the first leaves the second's objects usable.
TEST_F(ResourceManagerTest, TwoManagersOwnSeparateObjects) {
    auto first = std::make_unique<qvxResourceManager>("res/resources");
    qvxResourceManager second("res/resources");
    qvxSprite* a = first->GetSprite("sprDot");
    qvxSprite* b = second.GetSprite("sprDot");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetTexture(), b->GetTexture());
    EXPECT_EQ(LiveTextures(), 2u);

    // Group 0 here frees first's texSheet, even though texSheet is declared with resgroup 1.
    first->FreeGroup(0);
    EXPECT_EQ(LiveTextures(), 1u);
    EXPECT_EQ(engine.liveTextures()[0], b->GetTexture());
    first.reset();
    b->RenderAt(0, 0);  // still valid
    EXPECT_EQ(engine.quads.back().tex, second.GetTexture("texSheet"));
}

// After FreeGroup(1) the sprite is rebuilt from its descriptor, so the SetColor change is gone and
// texSheet is loaded again.
TEST_F(ResourceManagerTest, FreeGroupThenANewObject) {
    qvxResourceManager rm("res/resources");
    qvxSprite* dot = rm.GetSprite("sprDot");
    ASSERT_NE(dot, nullptr);
    dot->SetColor(0xFFFFFFFF);  // a change the next object must not have
    rm.FreeGroup(1);
    EXPECT_EQ(LiveTextures(), 0u);  // texSheet is in group 1 too
    qvxSprite* again = rm.GetSprite("sprDot");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetColor(0), 0x80102030u);
    EXPECT_NE(again->GetTexture(), nullptr);
    EXPECT_EQ(LiveTextures(), 1u);
}

TEST_F(ResourceManagerTest, GroupsLoadAndFreeTheirOwnMembers) {
    qvxResourceManager rm("res/resources");
    // Group 1 members are created up front: one texture is loaded, and img/none.png in group 2 is
    // never tried.
    EXPECT_TRUE(rm.LoadGroup(1));  // texSheet, sprDot, effStart
    EXPECT_EQ(LiveTextures(), 1u);
    EXPECT_EQ(TextureLoads("img/none.png"), 0);
    qvxSprite* dot = rm.GetSprite("sprDot");

    // Group 2 holds texMissing, whose load fails.
    EXPECT_FALSE(rm.LoadGroup(2));
    rm.FreeGroup(2);
    EXPECT_EQ(rm.GetSprite("sprDot"), dot);  // group 1 untouched
    EXPECT_EQ(LiveTextures(), 1u);
}

// After the failure only c is live. Once FreeGroup(0) clears it and b becomes loadable,
// LoadGroup(0) loads a, b and c; sprite s reuses texture a, so 3 textures are live.
TEST_F(ResourceManagerTest, LoadGroupStopsCreatingAfterTheFirstFailure) {
    engine.textureSizes["img/a.png"] = {8, 8};
    engine.textureSizes["img/c.png"] = {8, 8};
    // Lists are walked newest first: c is made, b fails, a is not tried.
    engine.files["res/group"] = "Texture a { filename = img/a.png }\nTexture b { filename = img/b.png }\n"
                                "Texture c { filename = img/c.png }\nSprite s { texture = a }";
    qvxResourceManager rm("res/group");
    EXPECT_FALSE(rm.LoadGroup(0));
    ASSERT_EQ(LiveTextures(), 1u);
    EXPECT_EQ(rm.GetTexture("c"), engine.liveTextures()[0]);
    EXPECT_EQ(TextureLoads("img/b.png"), 1);
    rm.FreeGroup(0);
    engine.textureSizes["img/b.png"] = {8, 8};
    EXPECT_TRUE(rm.LoadGroup(0));
    EXPECT_EQ(LiveTextures(), 3u);
}

TEST_F(ResourceManagerTest, ReplaceScriptForgetsEverything) {
    qvxResourceManager rm("res/resources");
    ASSERT_NE(rm.GetSprite("sprDot"), nullptr);
    ASSERT_NE(rm.GetTexture("img/loose.png"), nullptr);
    engine.files["res/other"] = "Sprite sprOther { }";
    // Frees every object, including textures registered from file names, and drops all descriptors
    // before the new script is parsed.
    rm.ReplaceScript("res/other");
    EXPECT_EQ(LiveTextures(), 0u);
    EXPECT_EQ(rm.FindDesc(RES_SPRITE, "sprDot"), nullptr);
    EXPECT_EQ(rm.FindDesc(RES_TEXTURE, "img/loose.png"), nullptr);
    EXPECT_NE(rm.GetSprite("sprOther"), nullptr);
}

// Destruction frees the group 1 texture and the file texture and returns the engine's reference
// count to its value before the manager.
TEST_F(ResourceManagerTest, DestructionFreesEverythingAndReleasesTheEngine) {
    int references = Engine_ReferenceCount();
    {
        qvxResourceManager rm("res/resources");
        rm.LoadGroup(1);
        ASSERT_NE(rm.GetSprite("sprFile"), nullptr);
        rm.GetEffect("snd/loose.wav");
        EXPECT_EQ(LiveTextures(), 2u);  // texSheet and img/loose.png
    }
    EXPECT_EQ(LiveTextures(), 0u);
    EXPECT_EQ(Engine_ReferenceCount(), references);
}

}  // namespace
