// Textures on a real GL context: loading through packs and SDL_image,
// power-of-two enlarging, wrap modes, locks, deletion and the re-creation
// around a windowed / full-screen switch.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <cstring>

#include "support/engine_fixture.h"

namespace enginetest {
namespace {

// Leaves the texture bound as a side effect; only the queried parameter is returned.
GLint BoundTextureParameter(qvxTexture* tex, GLenum name) {
    glBindTexture(GL_TEXTURE_2D, tex->glName);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// A picture whose every pixel tells where it came from.
std::vector<Rgba> Gradient(int width, int height) {
    // Red is 2x, green is 3y, blue is 200 and alpha is 255 - x. At 100 x 60 no channel wraps, so
    // each pixel's red and green give back its position.
    std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3),
                                                          200, static_cast<uint8_t>(255 - x)};
    return pixels;
}

// TearDown deletes every texture recorded in made, detaches every pack and clears the pretended
// missing features, so no test's GL objects or settings reach the next one.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { engine.PretendMissing(0); }
    void TearDown() override {
        for (qvxTexture* tex : made) engine.Texture_Delete(tex);
        engine.Pack_DetachAll();
        engine.PretendMissing(0);
    }
    // Only textures that loaded are recorded for deletion; a null result is just passed on.
    qvxTexture* Load(const std::string& name) {
        qvxTexture* tex = engine.Texture_LoadFile(name.c_str(), 0, false);
        if (tex) made.push_back(tex);
        return tex;
    }
    // The texture's whole content, read through a read-only lock.
    std::vector<uint8_t> Content(qvxTexture* tex) {
        // A read-only lock with an all-zero rectangle serves for the whole texture. The copy
        // length uses width and height, which are the texture's possibly enlarged size rather than
        // the image's, and a failed lock gives an empty vector.
        auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(tex, true, 0, 0, 0, 0));
        if (!pixels) return {};
        std::vector<uint8_t> copy(pixels, pixels + static_cast<size_t>(tex->width) * tex->height * 4);
        engine.Texture_UnlockPixels(tex);
        return copy;
    }

    QVX_main& engine = Engine();
    ScratchFolder folder{"textures"};
    std::vector<qvxTexture*> made;
};

TEST_F(TextureTest, ImagesAreEnlargedToPowersOfTwoOnlyWithoutNpotSupport) {
    const std::vector<Rgba> source = Gradient(100, 60);
    folder.Write("odd.png", EncodePng(100, 60, source, true));
    struct Case {
        bool npotMissing;
        int width, height;
    };
    // Without NPOT support, 100 x 60 rounds up to the next powers of two, 128 x 64; with it, the
    // image keeps its own size.
    for (Case c : {Case{true, 128, 64}, Case{false, 100, 60}}) {
        SCOPED_TRACE(c.npotMissing ? "without NPOT support" : "with NPOT support");
        engine.PretendMissing(c.npotMissing ? unsigned{QVX_main::kMissingNpot} : 0u);
        size_t mark = LogMark();
        qvxTexture* tex = Load(folder.Rel("odd.png"));
        ASSERT_NE(nullptr, tex);
        std::vector<std::string> log = LogSince(mark);
        // The correction line is expected exactly when the size was changed.
        EXPECT_EQ(c.npotMissing, LogHasLine(log, "  (WW) Correcting texture size 128x64."));
        EXPECT_TRUE(LogHasLine(log, "Texture ID " + std::to_string(tex->glName) + " (" + folder.Rel("odd.png") +
                                        ") has been loaded."));
        // Passing false asks for the texture's size and true for the image's, which stays 100 x 60
        // in both cases.
        EXPECT_EQ(c.width, engine.Texture_QueryWidth(tex, false));
        EXPECT_EQ(c.height, engine.Texture_QueryHeight(tex, false));
        EXPECT_EQ(100, engine.Texture_QueryWidth(tex, true));
        EXPECT_EQ(60, engine.Texture_QueryHeight(tex, true));
        // Clamp in both cases, because the image's own size is not a power of two even when the
        // texture's is.
        EXPECT_EQ(GL_CLAMP_TO_EDGE, BoundTextureParameter(tex, GL_TEXTURE_WRAP_S));
        EXPECT_EQ(GL_CLAMP_TO_EDGE, BoundTextureParameter(tex, GL_TEXTURE_WRAP_T));

        // The image sits in the top-left corner; the rest is transparent black.
        std::vector<uint8_t> content = Content(tex);
        ASSERT_EQ(static_cast<size_t>(c.width) * c.height * 4, content.size());
        auto texel = [&](int x, int y) { return &content[(static_cast<size_t>(y) * c.width + x) * 4]; };
        // The image's four corners and one inner pixel. At (37, 21) the expected bytes are 74, 63,
        // 200 and 218.
        for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 59}, {99, 59}, {37, 21}}) {
            const Rgba& expected = source[static_cast<size_t>(y) * 100 + x];
            EXPECT_EQ(expected.r, texel(x, y)[0]) << x << "," << y;
            EXPECT_EQ(expected.g, texel(x, y)[1]) << x << "," << y;
            EXPECT_EQ(expected.b, texel(x, y)[2]) << x << "," << y;
            EXPECT_EQ(expected.a, texel(x, y)[3]) << x << "," << y;
        }
        // The padding, columns 100 to 127 and rows 60 to 63, must be zero in all four bytes.
        if (c.npotMissing) {
            for (auto [x, y] : {std::pair{100, 0}, {127, 63}, {0, 60}, {99, 63}})
                EXPECT_EQ(0, texel(x, y)[0] | texel(x, y)[1] | texel(x, y)[2] | texel(x, y)[3]) << x << "," << y;
        }
    }
}

TEST_F(TextureTest, PowerOfTwoImagesRepeatAndKeepTheirSize) {
    folder.Write("square.png", EncodePng(256, 256, std::vector<Rgba>(256 * 256, {10, 20, 30, 255}), false));
    folder.Write("wide.png", EncodePng(64, 16, std::vector<Rgba>(64 * 16, {10, 20, 30, 255}), true));
    // With NPOT pretended missing, 256 x 256 and 64 x 16 are already powers of two. They are
    // neither corrected nor logged, and they get the repeat wrap mode.
    engine.PretendMissing(QVX_main::kMissingNpot);
    for (const char* name : {"square.png", "wide.png"}) {
        SCOPED_TRACE(name);
        size_t mark = LogMark();
        qvxTexture* tex = Load(folder.Rel(name));
        ASSERT_NE(nullptr, tex);
        EXPECT_EQ(tex->imageWidth, tex->width);
        EXPECT_EQ(tex->imageHeight, tex->height);
        EXPECT_EQ(GL_REPEAT, BoundTextureParameter(tex, GL_TEXTURE_WRAP_S));
        EXPECT_EQ(GL_REPEAT, BoundTextureParameter(tex, GL_TEXTURE_WRAP_T));
        for (const std::string& line : LogSince(mark)) EXPECT_EQ(std::string::npos, line.find("Correcting"));
    }
}

TEST_F(TextureTest, ColoursKeepTheirOrderWhateverTheImageFormat) {
    // RGB PNG (no alpha), and a BMP, which SDL decodes in blue-green-red order.
    std::vector<Rgba> pixels(4 * 4, {200, 100, 50, 255});
    folder.Write("rgb.png", EncodePng(4, 4, pixels, false));
    SDL_Surface* bmp = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    ASSERT_NE(nullptr, bmp);
    SDL_FillRect(bmp, nullptr, SDL_MapRGB(bmp->format, 200, 100, 50));
    ASSERT_EQ(0, SDL_SaveBMP(bmp, folder.Abs("bgr.bmp").c_str()));
    SDL_FreeSurface(bmp);

    for (const char* name : {"rgb.png", "bgr.bmp"}) {
        SCOPED_TRACE(name);
        qvxTexture* tex = Load(folder.Rel(name));
        ASSERT_NE(nullptr, tex);
        std::vector<uint8_t> content = Content(tex);
        ASSERT_GE(content.size(), 4u);
        // The first texel comes back as R, G, B, A for both files, with alpha 255 supplied where
        // the file has no alpha channel.
        EXPECT_EQ(200, content[0]);
        EXPECT_EQ(100, content[1]);
        EXPECT_EQ(50, content[2]);
        EXPECT_EQ(255, content[3]);
    }
}

TEST_F(TextureTest, TexturesLoadFromAnEncryptedPack) {
    folder.Write("packed.png", EncodePng(8, 8, std::vector<Rgba>(64, {1, 2, 3, 4}), true));
    // The zip password given here must match the one passed to Pack_Attach, or the pack cannot be
    // read.
    ASSERT_TRUE(folder.Zip("art.pak", {"packed.png"}, "-P texturepw"));
    ASSERT_TRUE(engine.Pack_Attach(folder.Rel("art.pak").c_str(), "texturepw"));
    // Loaded by its name inside the pack. The texture keeps that name, and since 8 is a power of
    // two, its width stays 8.
    qvxTexture* tex = Load("packed.png");
    ASSERT_NE(nullptr, tex);
    EXPECT_EQ(8, tex->width);
    EXPECT_EQ("packed.png", tex->name);
}

TEST_F(TextureTest, BadImagesFailWithALogLine) {
    // Begins with the eight-byte PNG signature, so it passes as a PNG until the garbage after it.
    folder.Write("noise.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x7f'));
    folder.Write("text.png", "this is not an image\n");
    folder.Write("empty.png", "");
    struct Case {
        const char* what;
        std::string name;
        bool logged;
    };
    // Each failing file is logged with its name. An empty name fails without any log line.
    const Case cases[] = {
        {"corrupt PNG", folder.Rel("noise.png"), true},
        {"not an image", folder.Rel("text.png"), true},
        {"zero-byte file", folder.Rel("empty.png"), true},
        {"missing file", folder.Rel("absent.png"), true},
        {"empty name", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t mark = LogMark();
        EXPECT_EQ(nullptr, Load(c.name));
        std::vector<std::string> log = LogSince(mark);
        EXPECT_EQ(c.logged, LogHasLine(log, "(EE) Could not load texture (" + c.name + ")"));
        if (!c.logged) {
            EXPECT_TRUE(log.empty());
        }
    }
    // A null name gives no texture.
    EXPECT_EQ(nullptr, engine.Texture_LoadFile(nullptr, 0, false));
}

TEST_F(TextureTest, LocksShareOneBufferAndReadOnlyLocksDiscardEdits) {
    qvxTexture* tex = engine.Texture_CreateBlank(10, 10);
    ASSERT_NE(nullptr, tex);
    made.push_back(tex);
    std::vector<uint8_t> white = Content(tex);
    // A fresh blank texture is 10 x 10 x 4 = 400 bytes, all 255.
    ASSERT_EQ(400u, white.size());
    for (uint8_t byte : white) ASSERT_EQ(255, byte);

    // A second lock returns the same buffer and keeps the first lock's flag.
    uint32_t* first = engine.Texture_LockPixels(tex, true, 0, 0, 10, 10);
    ASSERT_NE(nullptr, first);
    // The second lock asks for write access, but it returns the first lock's buffer and stays
    // read-only. The zeros written next are therefore dropped at unlock, and the content is still
    // white.
    EXPECT_EQ(first, engine.Texture_LockPixels(tex, false, 0, 0, 10, 10));
    std::memset(first, 0, 400);
    engine.Texture_UnlockPixels(tex);
    EXPECT_EQ(white, Content(tex));

    uint32_t* writable = engine.Texture_LockPixels(tex, false, 0, 0, 10, 10);
    ASSERT_NE(nullptr, writable);
    reinterpret_cast<uint8_t*>(writable)[0] = 7;
    engine.Texture_UnlockPixels(tex);
    // With a writable lock, a byte changed before unlock reaches the texture.
    EXPECT_EQ(7, Content(tex)[0]);
    engine.Texture_UnlockPixels(tex);  // not locked: nothing happens
}

TEST_F(TextureTest, DeletingTheCurrentTextureLeavesNoneBound) {
    qvxTexture* tex = engine.Texture_CreateBlank(4, 4);
    ASSERT_NE(nullptr, tex);
    engine.Render_BindTexture(tex);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Render_BindTexture makes the texture the GL binding that deletion is expected to clear.
    EXPECT_EQ(static_cast<GLint>(tex->glName), bound);
    const unsigned int glName = tex->glName;
    size_t mark = LogMark();
    engine.Texture_Delete(tex);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(0, bound);
    EXPECT_FALSE(glIsTexture(glName));
    // A blank texture is logged with its size in place of a file name.
    EXPECT_TRUE(LogHasLine(LogSince(mark), "Texture ID " + std::to_string(glName) + " (4 x 4) has been removed."));
    // Deleting null is accepted.
    engine.Texture_Delete(nullptr);

    // Bad sizes give no texture.
    EXPECT_EQ(nullptr, engine.Texture_CreateBlank(0, 10));
    EXPECT_EQ(nullptr, engine.Texture_CreateBlank(10, -1));
    // A width of 1 << 20 is also refused.
    EXPECT_EQ(nullptr, engine.Texture_CreateBlank(1 << 20, 4));
}

TEST_F(TextureTest, TexturesSurviveAWindowedFullScreenSwitch) {
    qvxTexture* blank = engine.Texture_CreateBlank(10, 10);
    ASSERT_NE(nullptr, blank);
    made.push_back(blank);
    auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(blank, false, 0, 0, 10, 10));
    ASSERT_NE(nullptr, pixels);
    // Every texel differs through its green byte, and alpha 128 shows whether alpha is kept.
    for (int i = 0; i < 100; ++i) {
        pixels[i * 4 + 0] = 255;
        pixels[i * 4 + 1] = static_cast<uint8_t>(i);
        pixels[i * 4 + 2] = 0;
        pixels[i * 4 + 3] = 128;
    }
    engine.Texture_UnlockPixels(blank);
    const std::vector<uint8_t> drawnInto = Content(blank);

    folder.Write("kept.png", EncodePng(30, 20, Gradient(30, 20), true));
    engine.PretendMissing(QVX_main::kMissingNpot);
    qvxTexture* loaded = Load(folder.Rel("kept.png"));
    ASSERT_NE(nullptr, loaded);
    const std::vector<uint8_t> loadedContent = Content(loaded);

    size_t mark = LogMark();
    // Full screen and back re-creates the video mode, so both textures must be rebuilt with their
    // content.
    engine.System_SetFlag(STATE_WINDOWED, false);
    engine.System_SetFlag(STATE_WINDOWED, true);
    std::vector<std::string> log = LogSince(mark);
    // If the switch failed, System_Initiate is retried up to five times so later tests have video
    // again. The test then fails with the whole log.
    if (LogHasLine(log, "  (EE) Can't init video.")) {
        // Video is down; bring it back for the tests that follow.
        for (int attempt = 0; attempt < 5 && !engine.System_Initiate(); ++attempt) {
        }
        std::string joined;
        for (const std::string& line : log) joined += line + "\n";
        FAIL() << "the video mode switch failed:\n" << joined;
    }

    // Same records, live GL objects, same content.
    EXPECT_TRUE(glIsTexture(blank->glName));
    EXPECT_TRUE(glIsTexture(loaded->glName));
    // No lock buffer is left on the record after the rebuild.
    EXPECT_EQ(nullptr, blank->pixels);
    EXPECT_EQ(drawnInto, Content(blank));
    // The 30-pixel-wide image was rounded up to 32 because NPOT was pretended missing.
    EXPECT_EQ(32, loaded->width);
    EXPECT_EQ(loadedContent, Content(loaded));
}

}  // namespace
}  // namespace enginetest
