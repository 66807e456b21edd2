/*
 * Sets up one windowed engine for the whole gtest run through a global test environment, and gives
 * tests helpers around it. The helpers read the engine log written after a mark, keep a scratch
 * folder beside the executable that can be zipped with the zip tool, hand-build PNG and WAV files,
 * make quads, read the screen back as top-down rows, and queue mouse motion. Engine() works only
 * between the environment's SetUp and TearDown. TearDown closes and releases the engine and
 * deletes the log.
 */
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <GL/gl.h>
#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/folders.h"

namespace enginetest {

namespace {

// Set in SetUp and cleared in TearDown; Engine() dereferences it, so it must not be called outside
// that span.
QVX_main* g_engine = nullptr;
// Tagged with the process id, so several test binaries running at once each write their own log.
std::string g_logPath;

bool ReturnFalse() { return false; }

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Headless audio; callers may choose another driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The file name carries the process id, e.g. engine_tests_4242.log.
        g_logPath = platform::ExecutableFolder() + "engine_tests_" + std::to_string(getpid()) + ".log";
        g_engine = static_cast<QVX_main*>(Engine_Acquire());
        g_engine->System_SetText(STATE_LOG_FILE, g_logPath.c_str());
        g_engine->System_SetText(STATE_CAPTION, kCaption);
        // The window size comes from kWidth and kHeight, the same constants ReadScreen and
        // ScreenPixel index with.
        g_engine->System_SetNumber(STATE_SCREEN_WIDTH, kWidth);
        g_engine->System_SetNumber(STATE_SCREEN_HEIGHT, kHeight);
        g_engine->System_SetNumber(STATE_SCREEN_BPP, 32);
        g_engine->System_SetFlag(STATE_WINDOWED, true);
        g_engine->System_SetFlag(STATE_USE_SOUND, true);
        g_engine->System_SetFlag(STATE_HIDE_MOUSE, false);
        g_engine->System_SetHandler(STATE_FRAME_FUNC, ReturnFalse);
        // The X server of the test machine now and then refuses a connection
        // outright; a few attempts keep one refusal from failing every test.
        bool initiated = false;
        // Stops at the first success, after at most five tries.
        for (int attempt = 0; attempt < 5 && !initiated; ++attempt) initiated = g_engine->System_Initiate();
        // On failure the assertion returns from SetUp and gtest reports the message.
        ASSERT_TRUE(initiated) << "no window: is an X server running?";
    }
    void TearDown() override {
        // The null check keeps a second call, or a run whose SetUp never got an engine, from
        // releasing anything.
        if (!g_engine) return;
        g_engine->System_Close();
        g_engine->Engine_Release();
        g_engine = nullptr;
        std::remove(g_logPath.c_str());
    }
};

// Registered during static initialisation, before any test runs; gtest takes ownership of the
// environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// A crc of 0 starts a new checksum; passing an earlier result continues it.
uint32_t Crc(const std::string& bytes, uint32_t crc = 0) {
    return static_cast<uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// PNG stores integers big-endian, e.g. 300 becomes 00 00 01 2C.
void PutBigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// WAV fields are little-endian, 2 or 4 bytes wide, e.g. 44100 in 4 bytes becomes 44 AC 00 00.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The length counts only the data, while the CRC covers the type and the data but not the length.
void PngChunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian32(png, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    png += typed;
    PutBigEndian32(png, Crc(typed));
}

}  // namespace

QVX_main& Engine() { return *g_engine; }

size_t LogMark() {
    std::ifstream in(g_logPath, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) : 0;
}

std::vector<std::string> LogSince(size_t mark) {
    std::ifstream in(g_logPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(mark));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool LogHasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& candidate : lines)
        if (candidate == line) return true;
    return false;
}

// The constructor wipes any leftover folder of the same name and creates it empty.
ScratchFolder::ScratchFolder(const std::string& tag)
    : m_rel("engine_scratch_" + std::to_string(getpid()) + "_" + tag + "/") {
    std::system(("rm -rf '" + Abs("") + "' && mkdir -p '" + Abs("") + "'").c_str());
}

// The destructor deletes the folder with everything written into it.
ScratchFolder::~ScratchFolder() { std::system(("rm -rf '" + Abs("") + "'").c_str()); }

// Abs("") is the folder itself, ending in a slash.
std::string ScratchFolder::Abs(const std::string& name) const {
    return platform::ExecutableFolder() + m_rel + name;
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Abs(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool ScratchFolder::Zip(const std::string& zipName, const std::vector<std::string>& names,
                        const std::string& options) const {
    // Runs zip inside the folder, so the archive stores the names as given, relative to it; the
    // options are passed through unchanged.
    std::string command = "cd '" + Abs("") + "' && zip -q -X " + options + " '" + zipName + "'";
    for (const std::string& name : names) command += " '" + name + "'";
    // True only when the shell command exits with status 0.
    return std::system(command.c_str()) == 0;
}

// Pixels are read row by row from the top, width*height of them. Each row gets a filter byte of 0,
// so a 2x1 RGB image gives 7 raw bytes before compression.
std::string EncodePng(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // no row filter
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<char>(p.r));
            raw.push_back(static_cast<char>(p.g));
            raw.push_back(static_cast<char>(p.b));
            if (withAlpha) raw.push_back(static_cast<char>(p.a));
        }
    }
    // compressBound gives the worst case; compress rewrites packedSize to the real length, and the
    // string is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    std::string header;
    PutBigEndian32(header, static_cast<uint32_t>(width));
    PutBigEndian32(header, static_cast<uint32_t>(height));
    header += std::string{8, static_cast<char>(withAlpha ? 6 : 2), 0, 0, 0};  // 8 bits, RGBA or RGB
    // The fixed eight-byte PNG signature.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", packed);
    PngChunk(png, "IEND", "");
    return png;
}

std::string EncodeWav(int sampleRate, int milliseconds) {
    // For example, 22050 Hz for 100 ms gives 2205 samples, or 4410 data bytes.
    const uint32_t samples = static_cast<uint32_t>(sampleRate) * milliseconds / 1000;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        // A square wave of about 440 Hz, mono, 16-bit.
        int16_t value = ((i * 440 * 2 / sampleRate) % 2) ? 8000 : -8000;
        PutLittleEndian(data, static_cast<uint16_t>(value), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size is the file length minus 8: 4 bytes of "WAVE", 24 bytes of fmt chunk and 8
    // bytes of data header make 36.
    PutLittleEndian(wav, 36 + static_cast<uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);  // PCM
    PutLittleEndian(wav, 1, 2);  // mono
    PutLittleEndian(wav, static_cast<uint32_t>(sampleRate), 4);
    // Byte rate and block align follow from one channel of 2-byte samples.
    PutLittleEndian(wav, static_cast<uint32_t>(sampleRate) * 2, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    wav += "data";
    PutLittleEndian(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

// The quad spans (x,y) to (x+w,y+h) with texture coordinates covering the whole texture. The
// colour swap keeps alpha and green and exchanges red and blue, e.g. 0x80FF2010 becomes
// 0x801020FF, whose little-endian bytes FF 20 10 80 are R, G, B, A.
Quad MakeQuad(qvxTexture* tex, float x, float y, float w, float h, uint32_t argb, int blend) {
    // 0xAARRGGBB to the vertex's red, green, blue, alpha bytes.
    const uint32_t col = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
    Quad quad{};
    quad.tex = tex;
    quad.blend = blend;
    quad.v[0] = {x, y, 0.0f, col, 0.0f, 0.0f};
    quad.v[1] = {x + w, y, 0.0f, col, 1.0f, 0.0f};
    quad.v[2] = {x + w, y + h, 0.0f, col, 1.0f, 1.0f};
    quad.v[3] = {x, y + h, 0.0f, col, 0.0f, 1.0f};
    return quad;
}

std::vector<Rgba> ReadScreen() {
    std::vector<Rgba> bottomUp(static_cast<size_t>(kWidth) * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's origin is bottom-left, so the first row read is the bottom of the screen.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Rgba> topDown(bottomUp.size());
    // Flipped so that index y*kWidth+x matches window coordinates with y growing downward, as
    // ScreenPixel expects.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            topDown[static_cast<size_t>(y) * kWidth + x] = bottomUp[static_cast<size_t>(kHeight - 1 - y) * kWidth + x];
    return topDown;
}

// There is no bounds check, so x must be below kWidth and y below kHeight.
Rgba ScreenPixel(const std::vector<Rgba>& screen, int x, int y) {
    return screen[static_cast<size_t>(y) * kWidth + x];
}

// The event is only queued and takes effect when SDL's event queue is next read. The Uint16 casts
// mean coordinates must lie in 0..65535.
void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

}  // namespace enginetest
