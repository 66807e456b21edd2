/*
 * Implements the fake engine's QVX calls with no window or GL. Textures, sounds and loaded data
 * are heap objects that the fake owns until they are deleted or closed, or until it is destroyed.
 * Input comes from fields a test sets: TypeInOneFrame queues keystrokes, and each EndFrame clears
 * the frame's input and moves the oldest waiting stroke in through Input_NextStroke. Settings live
 * in the in-memory `ini`, and state queries fall back to fixed defaults when a test has set
 * nothing.
 */
#include "support/fake_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "engine/core/texture_list.h"
#include "support/test_random.h"

FakeEngine::FakeEngine() = default;

// Uninstalls only if Install ran, then frees every texture and sound the code under test never
// deleted or closed.
FakeEngine::~FakeEngine() {
    if (m_installed) Engine_InstallForTesting(nullptr);
    for (qvxTexture* tex : m_textures) {
        delete[] tex->pixels;
        delete tex;
    }
    for (void* sound : m_sounds) std::free(sound);
}

void FakeEngine::Install() {
    Engine_InstallForTesting(this);
    m_installed = true;
}

void FakeEngine::EndFrame() {
    pressedKey = 0;
    strokeKey = 0;
    typedChar = 0;
    keyModifiers = 0;
    wheel = 0;
    // Elapsed time is a sum of deltas: sixty frames at the default 1/60 give about 1.0 seconds.
    elapsed += delta;
    nothingDueBefore = 0.0;
    Input_NextStroke();  // as the engine does: the next frame reports the oldest waiting keystroke
}

void FakeEngine::TypeInOneFrame(const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) waitingStrokes.push_back(stroke);
    // The first stroke is pulled in only when this frame has none yet. With strokes A, B, C and an
    // empty frame, A is this frame's stroke and B and C follow on the next two EndFrames.
    if (strokeKey == 0 && typedChar == 0) Input_NextStroke();
}

// On an empty queue the fields keep their values, which after EndFrame are the zeros it just set.
// The stroke's key is also reported as the pressed key.
bool FakeEngine::Input_NextStroke() {
    if (waitingStrokes.empty()) return false;
    const Stroke next = waitingStrokes.front();
    waitingStrokes.pop_front();
    pressedKey = strokeKey = next.key;
    typedChar = next.typedChar;
    keyModifiers = next.modifiers;
    return true;
}

const char* FakeEngine::Input_PasteText() {
    ++pastes;
    return pasteText.c_str();
}

void FakeEngine::ClearDrawn() {
    quads.clear();
    triples.clear();
    lines.clear();
}

void FakeEngine::Engine_Release() {
    ++releases;
    --Engine_ReferenceCount();
}

// vsnprintf truncates longer messages to 4095 characters plus the terminator.
void FakeEngine::Log_Write(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    log.emplace_back(buffer);
}

int FakeEngine::System_ShellOpen(const char* target) {
    shellOpened.emplace_back(target ? target : "");
    // System_ShellRun counts this result as success because it is above 32.
    return 42;
}

void FakeEngine::System_SaveScreenshot(const char* file) {
    ++screenshots;
    screenshotRequested = file ? file : "";
    // A failing screenshot leaves the path empty. Otherwise the path is the requested file, or
    // screenshotPath when no name was given.
    lastScreenshot = screenshotFails ? "" : file ? file : screenshotPath;
}

bool FakeEngine::System_GetFlag(int id) {
    auto it = flags.find(id);
    if (it != flags.end()) return it->second;
    // Flags a test has not set read true only for windowed mode, the hidden mouse and
    // STATE_RESERVED_3.
    return id == STATE_WINDOWED || id == STATE_HIDE_MOUSE || id == STATE_RESERVED_3;
}

void FakeEngine::System_SetText(int id, const char* value) {
    if (id == STATE_INI_FILE) {
        auto named = texts.find(id);
        // The settings go to the previously named file before the new name replaces it, so the
        // first naming saves nothing.
        if (named != texts.end() && !named->second.empty()) ini.Save(named->second);
    }
    texts[id] = value ? value : "";
}

const char* FakeEngine::System_GetText(int id) {
    if (id == STATE_USER_FOLDER) return userFolder.c_str();
    if (id == STATE_LAST_SCREENSHOT) return lastScreenshot.c_str();
    if (id == STATE_SCREENSHOT_ERROR) return screenshotError.c_str();
    auto it = texts.find(id);
    // An unknown id gives nullptr, not an empty string.
    return it != texts.end() ? it->second.c_str() : nullptr;
}

int FakeEngine::System_GetNumber(int id) {
    auto it = numbers.find(id);
    if (it != numbers.end()) return it->second;
    // Values in `numbers` take precedence, so a test can change the 800 x 600 screen.
    if (id == STATE_SCREEN_WIDTH) return 800;
    if (id == STATE_SCREEN_HEIGHT) return 600;
    return 0;
}

static qvxTexture* MakeTexture(const std::string& name, int width, int height) {
    auto* tex = new qvxTexture();
    tex->name = name;
    tex->glName = 1;
    tex->width = tex->imageWidth = width;
    tex->height = tex->imageHeight = height;
    return tex;
}

qvxTexture* FakeEngine::Texture_CreateBlank(int width, int height) {
    qvxTexture* tex = MakeTexture("", width, height);
    tex->pixels = new uint8_t[static_cast<size_t>(width) * height * 4];
    // Every byte is 0xFF, so each pixel reads as 0xFFFFFFFF through Texture_LockPixels.
    std::memset(tex->pixels, 0xFF, static_cast<size_t>(width) * height * 4);
    m_textures.push_back(tex);
    return tex;
}

qvxTexture* FakeEngine::Texture_LoadFile(const char* name, uint32_t, bool) {
    // As the engine does: no name (a layout rectangle's sprite) is no texture,
    // without a line in the log.
    if (!name || !*name) return nullptr;
    auto it = textureSizes.find(name);
    if (it == textureSizes.end()) {
        Log_Write("(EE) Could not load texture (%s)", name);
        return nullptr;
    }
    qvxTexture* tex = MakeTexture(name, it->second.width, it->second.height);
    size_t bytes = static_cast<size_t>(tex->width) * tex->height * 4;
    tex->pixels = new uint8_t[bytes];
    std::memset(tex->pixels, 0xFF, bytes);
    m_textures.push_back(tex);
    return tex;
}

void FakeEngine::Texture_Delete(qvxTexture* tex) {
    auto it = std::find(m_textures.begin(), m_textures.end(), tex);
    // A texture this fake does not hold, such as one already deleted, is ignored.
    if (it == m_textures.end()) return;
    delete[] tex->pixels;
    delete tex;
    m_textures.erase(it);
}

std::vector<qvxTexture*> FakeEngine::liveTextures() const { return m_textures; }

int FakeEngine::Texture_QueryWidth(qvxTexture* tex, bool imageSize) {
    return tex ? (imageSize ? tex->imageWidth : tex->width) : 0;
}

int FakeEngine::Texture_QueryHeight(qvxTexture* tex, bool imageSize) {
    return tex ? (imageSize ? tex->imageHeight : tex->height) : 0;
}

// The lock rectangle is ignored, and the whole buffer is returned. Only the read-only mode is
// recorded.
uint32_t* FakeEngine::Texture_LockPixels(qvxTexture* tex, bool readOnly, int, int, int, int) {
    if (!tex) return nullptr;
    tex->readOnlyLock = readOnly;
    return reinterpret_cast<uint32_t*>(tex->pixels);
}

void* FakeEngine::Data_Load(const char* name, uint32_t* size) {
    // The size is zeroed first, so every failing path reports 0.
    if (size) *size = 0;
    if (!name) return nullptr;
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    // One spare zero byte so that text consumers can treat the buffer as a string.
    char* data = static_cast<char*>(std::malloc(it->second.size() + 1));
    std::memcpy(data, it->second.data(), it->second.size());
    data[it->second.size()] = 0;
    if (size) *size = static_cast<uint32_t>(it->second.size());
    return data;
}

void FakeEngine::Data_Free(void* data) { std::free(data); }

const char* FakeEngine::Data_MakePath(const char* name) {
    m_madePath = exeFolder + (name ? name : "");
    return m_madePath.c_str();
}

int FakeEngine::Rand_Int(int min, int max) { return TestRandom::Draw(seed, min, max); }

// This step shares `seed` with Rand_Int. Its top 16 bits scale into the range: with min 0 and max
// 10, seed >> 16 = 32768 gives about 5.0.
float FakeEngine::Rand_Float(float min, float max) {
    seed = seed * 214013u + 2531011u;
    return min + (max - min) * (static_cast<float>(seed >> 16) * (1.0f / 65535.0f));
}

void FakeEngine::Input_GetCursor(float* x, float* y) {
    if (x) *x = cursorX;
    if (y) *y = cursorY;
}

qvxEffect FakeEngine::Sound_Open(const char* name, uint32_t size) {
    if (!name) return nullptr;
    // A nonzero size accepts any name, while a size of 0 needs an entry in `files`. A one-byte
    // allocation serves as the handle.
    if (size == 0 && files.find(name) == files.end()) return nullptr;
    void* sound = std::malloc(1);
    m_sounds.push_back(sound);
    return sound;
}

void FakeEngine::Sound_Close(qvxEffect sound) {
    auto it = std::find(m_sounds.begin(), m_sounds.end(), sound);
    if (it == m_sounds.end()) return;
    std::free(*it);
    m_sounds.erase(it);
}

void FakeEngine::Ini_WriteNumber(const char* section, const char* key, int value) {
    // Numbers are stored as text, and atoi reads back any non-numeric text as 0.
    ini.SetText(section, key, std::to_string(value));
}
int FakeEngine::Ini_ReadNumber(const char* section, const char* key, int def) {
    return std::atoi(ini.GetText(section, key, std::to_string(def).c_str()));
}
void FakeEngine::Ini_WriteFlag(const char* section, const char* key, bool value) {
    ini.SetText(section, key, value ? "true" : "false");
}
bool FakeEngine::Ini_ReadFlag(const char* section, const char* key, bool def) {
    // Only the exact text "true" reads as true, so "1" or "TRUE" read as false.
    return std::string(ini.GetText(section, key, def ? "true" : "false")) == "true";
}
void FakeEngine::Ini_WriteReal(const char* section, const char* key, float value) {
    ini.SetFloat(section, key, value);
}
float FakeEngine::Ini_ReadReal(const char* section, const char* key, float def) {
    return ini.GetFloat(section, key, def);
}
void FakeEngine::Ini_WriteText(const char* section, const char* key, const char* value) {
    ini.SetText(section, key, value ? value : "");
}
const char* FakeEngine::Ini_ReadText(const char* section, const char* key, const char* def) {
    return ini.GetText(section, key, def);
}
