// Textures when their data goes bad while the program runs: the pack they
// came from is deleted and a mode switch makes the engine load them again,
// and images that fail to decode reach fonts, sprites and animations through
// the resource manager. Nothing may crash, another texture must never be
// harmed, and the failures are logged.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "helpers/qvxAnimation.h"
#include "helpers/qvxFont.h"
#include "helpers/qvxSprite.h"
#include "resources/resource_manager.h"
#include "support/engine_fixture.h"

namespace enginetest {
namespace {

std::vector<uint8_t> Content(QVX_main& engine, qvxTexture* tex) {
    auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(tex, true, 0, 0, 0, 0));
    if (!pixels) return {};
    std::vector<uint8_t> copy(pixels, pixels + static_cast<size_t>(tex->width) * tex->height * 4);
    engine.Texture_UnlockPixels(tex);
    return copy;
}

// Windowed -> full screen -> windowed: every texture is released and loaded
// again. False when the X server refused a mode (video is brought back).
bool SwitchModesTwice(QVX_main& engine, std::string* log) {
    size_t mark = LogMark();
    engine.System_SetFlag(STATE_WINDOWED, false);
    engine.System_SetFlag(STATE_WINDOWED, true);
    for (const std::string& line : LogSince(mark)) *log += line + "\n";
    if (log->find("(EE) Can't init video.") == std::string::npos) return true;
    for (int attempt = 0; attempt < 5 && !engine.System_Initiate(); ++attempt) {
    }
    return false;
}

class TextureFaults : public ::testing::Test {
protected:
    void TearDown() override {
        engine.Pack_DetachAll();
        engine.PretendMissing(0);
    }
    QVX_main& engine = Engine();
    ScratchFolder folder{"texture_faults"};
};

TEST_F(TextureFaults, ATextureWhosePackWasDeletedFailsToReloadWithoutHarmingOthers) {
    folder.Write("packed.png", EncodePng(16, 16, std::vector<Rgba>(256, {10, 20, 30, 255}), true));
    ASSERT_TRUE(folder.Zip("art.pak", {"packed.png"}, "-P faultpw"));
    ASSERT_TRUE(engine.Pack_Attach(folder.Rel("art.pak").c_str(), "faultpw"));
    qvxTexture* fromPack = engine.Texture_LoadFile("packed.png", 0, false);
    ASSERT_NE(fromPack, nullptr);
    ASSERT_EQ(unlink(folder.Abs("art.pak").c_str()), 0);

    std::string log;
    if (!SwitchModesTwice(engine, &log)) {
        engine.Texture_Delete(fromPack);
        FAIL() << "the video mode switch failed:\n" << log;
    }
    EXPECT_NE(log.find("(EE) Could not load texture (packed.png)"), std::string::npos) << log;

    // Textures made after the failure get GL names of their own; deleting
    // the failed one must leave them alone.
    std::vector<qvxTexture*> later;
    std::vector<std::vector<uint8_t>> contents;
    for (int i = 0; i < 4; ++i) {
        qvxTexture* tex = engine.Texture_CreateBlank(8, 8);
        ASSERT_NE(tex, nullptr);
        auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(tex, false, 0, 0, 8, 8));
        ASSERT_NE(pixels, nullptr);
        for (int p = 0; p < 8 * 8 * 4; ++p) pixels[p] = static_cast<uint8_t>(p * 7 + i);
        engine.Texture_UnlockPixels(tex);
        later.push_back(tex);
        contents.push_back(Content(engine, tex));
    }
    // Drawing with the failed texture binds nothing that belongs to another.
    engine.Render_Begin(0);
    Quad quad = MakeQuad(fromPack, 0, 0, 32, 32, 0xFFFFFFFF, BLEND_DEFAULT);
    engine.Render_Quad(&quad);
    engine.Render_End();
    engine.Texture_Delete(fromPack);

    for (size_t i = 0; i < later.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(glIsTexture(later[i]->glName));
        EXPECT_EQ(Content(engine, later[i]), contents[i]);
    }

    // The deleted texture is gone for good: with its pack back, the next
    // mode switch does not bring it back.
    ASSERT_TRUE(folder.Zip("art.pak", {"packed.png"}, "-P faultpw"));
    log.clear();
    const bool switched = SwitchModesTwice(engine, &log);
    for (qvxTexture* tex : later) engine.Texture_Delete(tex);
    ASSERT_TRUE(switched) << "the video mode switch failed:\n" << log;
    EXPECT_EQ(log.find("(packed.png)"), std::string::npos) << log;
}

TEST_F(TextureFaults, ImagesThatFailToDecodeLeaveUsableEmptyObjects) {
    const std::string good = EncodePng(16, 16, std::vector<Rgba>(256, {200, 100, 50, 255}), true);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut after the header", good.substr(0, 40)},
        {"pixel data damaged", good.substr(0, 60) + std::string(good.size() - 60, '\x55')},
        {"a PNG signature and nothing else", good.substr(0, 8)},
        {"not an image at all", "Sprite is not a picture\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("bad.png", c.bytes);
        folder.Write("bad.fnt", "[QVXFONT]\nBitmap = bad.png\nChar = \"1\", 0, 0, 8, 12, 0, 1\n");
        folder.Write("bad.res", "Texture \"tex\" { filename = \"" + folder.Rel("bad.png") +
                                    "\" }\n"
                                    "Sprite \"spr\" { texture = \"tex\" rect = 0, 0, 16, 16 }\n"
                                    "Animation \"anim\" { texture = \"tex\" rect = 0, 0, 4, 4 frames = 4 fps = 10 }\n"
                                    "Font \"fnt\" { filename = \"" +
                                    folder.Rel("bad.fnt") + "\" }\n");
        size_t mark = LogMark();
        qvxResourceManager manager(folder.Rel("bad.res").c_str());
        EXPECT_FALSE(manager.LoadGroup(0));
        EXPECT_EQ(manager.GetTexture("tex"), nullptr);
        qvxSprite* sprite = manager.GetSprite("spr");
        qvxAnimation* animation = manager.GetAnimation("anim");
        qvxFont* font = manager.GetFont("fnt");
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(animation, nullptr);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(sprite->GetTexture(), nullptr);
        EXPECT_EQ(font->GetSprite('1'), nullptr) << "a font stops reading at an image it cannot load";
        EXPECT_FLOAT_EQ(font->GetTextWidth("111", false), 0.0f);

        engine.Render_Begin(0);
        sprite->RenderAt(10, 10);
        animation->Play();
        animation->Update(0.25f);
        animation->RenderAt(40, 10);
        font->RenderText(100, 10, ALIGN_LEFT, "111");
        engine.Render_End();
        EXPECT_TRUE(LogHasLine(LogSince(mark), "(EE) Could not load texture (" + folder.Rel("bad.png") + ")"));
    }
}

}  // namespace
}  // namespace enginetest
