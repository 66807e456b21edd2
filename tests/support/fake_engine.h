// FakeEngine: a QVX that runs without a window. A test sets the clock, the
// frame delta, the keys, the cursor and the wheel frame by frame, and reads
// back the quads, lines, sounds and log lines the code under test produced.
// Install it with FakeEngine::Install(); Engine_Acquire then returns it.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ini_file.h"
#include "engine/core/qvx.h"

class FakeEngine : public QVX {
public:
    FakeEngine();
    virtual ~FakeEngine();

    // Makes Engine_Acquire hand out this fake; the destructor removes it.
    void Install();

    // ---- What a test sets
    float delta = 1.0f / 60.0f;    // frame delta returned by Timer_FrameDelta
    float elapsed = 0.0f;
    int pressedKey = 0;
    double pressedKeyTime = 0.0;   // returned while pressedKey is set
    std::map<int, double> releaseTimes;  // Input_ReleaseTime, by key code
    int typedChar = 0;
    int strokeKey = 0;             // Input_StrokeKey: this frame's keystroke, repeats too
    int keyModifiers = 0;          // KEYMOD_* that came with this frame's key presses
    // Keystrokes waiting for later frames, oldest first: Input_NextStroke and
    // EndFrame make the first of them the frame's.
    struct Stroke {
        int key;        // the key (for a character, the key that typed it)
        int typedChar;  // UTF-16 unit, 0 for none
        int modifiers;  // KEYMOD_*
    };
    std::deque<Stroke> waitingStrokes;
    std::string pasteText;         // what Input_PasteText hands out
    int pastes = 0;                // how often it was asked for
    int wheel = 0;
    float cursorX = 0.0f, cursorY = 0.0f;
    bool cursorInside = true;
    std::set<int> heldKeys;        // keys (and 324..331 codes) held down
    std::map<std::string, std::string> files;  // what Data_Load finds, by name
    struct TextureSize { int width, height; };
    std::map<std::string, TextureSize> textureSizes;  // Texture_LoadFile succeeds for these names
    std::string userFolder;        // returned for STATE_USER_FOLDER
    std::string lastScreenshot;    // returned for STATE_LAST_SCREENSHOT
    std::string screenshotError;   // returned for STATE_SCREENSHOT_ERROR
    std::string exeFolder = "./";
    uint32_t seed = 1;

    // Ends a frame the way the engine's loop does: per-frame input is cleared,
    // elapsed time advances by delta, and what the frame said about the
    // frames after it is forgotten.
    void EndFrame();
    // Keystrokes that all arrive before one frame, as a burst does: the first
    // becomes this frame's (unless it has one), the rest wait in line.
    void TypeInOneFrame(const std::vector<Stroke>& strokes);

    // ---- What a test reads
    std::vector<Quad> quads;
    std::vector<Triple> triples;
    struct Line { float x1, y1, x2, y2; uint32_t color; float z; };
    std::vector<Line> lines;
    std::vector<std::string> log;
    std::vector<qvxEffect> soundsPlayed;
    std::vector<std::string> shellOpened;
    int screenshots = 0;
    std::string screenshotPath = "./shot-2026.12.13-101500.bmp";  // where a screenshot without a name goes
    std::string screenshotRequested;  // the file the last screenshot was asked for ("" for none)
    bool screenshotFails = false;     // then also set screenshotError
    int releases = 0;
    // What the frame passed to System_NothingDueBefore; 0 while it has not
    // (the loop's next frame comes at the usual rate).
    double nothingDueBefore = 0.0;
    CIniFile ini;
    std::map<int, bool> flags;
    bool modeSwitchFails = false;  // a switch of the window mode leaves the mode as it was
    std::map<int, int> numbers;
    std::map<int, std::string> texts;
    std::vector<qvxTexture*> liveTextures() const;
    void ClearDrawn();

    // ---- QVX
    void Engine_Release() override;
    bool System_Initiate() override { return true; }
    void System_Close() override {}
    bool System_Start() override { return true; }
    void System_SaveScreenshot(const char*) override;
    void System_CenterWindow() override {}
    int Render_PrimitiveCount() override { return static_cast<int>(quads.size() + triples.size() + lines.size()); }
    void Log_Write(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* System_ErrorText() override { return ""; }
    int System_ShellOpen(const char* target) override;
    bool System_ShellRun(const char* target) override { return System_ShellOpen(target) > 32; }
    void System_SetFlag(int id, bool value) override {
        if (id == STATE_WINDOWED && modeSwitchFails) return;  // the old mode is back
        flags[id] = value;
    }
    void System_SetHandler(int, qvxCallback) override {}
    void System_SetNumber(int id, int value) override { numbers[id] = value; }
    // As the engine does, naming the settings file (STATE_INI_FILE) writes
    // `ini` to the file named before, if any.
    void System_SetText(int id, const char* value) override;
    bool System_GetFlag(int id) override;
    const char* System_GetText(int id) override;
    int System_GetNumber(int id) override;
    qvxTexture* Texture_CreateBlank(int width, int height) override;
    qvxTexture* Texture_LoadFile(const char* name, uint32_t size, bool mipmap) override;
    void Texture_Delete(qvxTexture* tex) override;
    int Texture_QueryWidth(qvxTexture* tex, bool imageSize) override;
    int Texture_QueryHeight(qvxTexture* tex, bool imageSize) override;
    uint32_t* Texture_LockPixels(qvxTexture* tex, bool readOnly, int, int, int, int) override;
    void Texture_UnlockPixels(qvxTexture*) override {}
    void Render_BindTexture(qvxTexture*) override {}
    bool Render_Begin(int) override { return true; }
    void Render_End() override {}
    void Render_Perspective3D() override {}
    void Render_Ortho2D() override {}
    void Render_Clear(uint32_t) override {}
    void Render_SetClip(int, int, int, int) override {}
    void Render_Reserved() override {}
    void Render_Triangle(const Triple* triple) override { triples.push_back(*triple); }
    void Render_Quad(const Quad* quad) override { quads.push_back(*quad); }
    void Render_Line(float x1, float y1, float x2, float y2, uint32_t color, float z) override {
        lines.push_back({x1, y1, x2, y2, color, z});
    }
    void Render_SetLineWidth(float) override {}
    Vertex* Render_OpenBatch(int, qvxTexture*, int, int*) override { return nullptr; }
    void Render_CloseBatch(int) override {}
    int RenderTarget_Create(int, int) override { return 0; }
    void RenderTarget_Delete(int) override {}
    qvxTexture* RenderTarget_Texture(int) override { return nullptr; }
    void* Data_Load(const char* name, uint32_t* size) override;
    void Data_Free(void* data) override;
    bool Pack_Attach(const char*, const char*) override { return true; }
    void Pack_Detach(const char*) override {}
    void Pack_DetachAll() override {}
    void* Data_Reserved1() override { return nullptr; }
    void* Data_Reserved2() override { return nullptr; }
    const char* Data_MakePath(const char* name) override;
    void Rand_Seed(uint32_t s) override { seed = s ? s : 1; }
    int Rand_Int(int min, int max) override;
    float Rand_Float(float min, float max) override;
    float Timer_Elapsed() override { return elapsed; }
    float Timer_FrameDelta() override { return delta; }
    int Timer_FrameRate() override { return 60; }
    void Input_GetCursor(float* x, float* y) override;
    void Input_SetCursor(float x, float y) override { cursorX = x; cursorY = y; }
    bool Input_IsDown(int key) override { return heldKeys.count(key) != 0; }
    bool Input_IsHeld(int key) override { return Input_IsDown(key); }
    bool Input_IsUp(int key) override { return !Input_IsDown(key); }
    const char* Input_KeyName(int) override { return "key"; }
    int Input_PressedKey() override { return pressedKey; }
    int Input_TypedChar() override { return typedChar; }
    int Input_KeyModifiers() override { return keyModifiers; }
    bool Input_CursorInside() override { return cursorInside; }
    int Input_WheelDelta() override { return wheel; }
    double Input_PressedKeyTime() override { return pressedKey != 0 ? pressedKeyTime : 0.0; }
    double Input_ReleaseTime(int key) override {
        auto found = releaseTimes.find(key);
        return found == releaseTimes.end() ? 0.0 : found->second;
    }
    void System_NothingDueBefore(double atMs) override { nothingDueBefore = atMs; }
    // A test that sets only the pressed key gets it as the stroke too, as the
    // engine reports a key press (not a button's) as a keystroke.
    int Input_StrokeKey() override {
        if (strokeKey != 0) return strokeKey;
        return IsMouseButton(pressedKey) ? 0 : pressedKey;
    }
    bool Input_NextStroke() override;
    const char* Input_PasteText() override;
    qvxMusic Music_Open(const char*, uint32_t) override { return nullptr; }
    void Music_Close(qvxMusic) override {}
    void Music_Start(qvxMusic, bool, int, int) override {}
    void Music_Halt(int) override {}
    void Music_SetVolume(qvxMusic, int) override {}
    bool Music_IsPlaying() override { return false; }
    void Music_Pause() override {}
    void Music_Resume() override {}
    qvxEffect Sound_Open(const char* name, uint32_t size) override;
    void Sound_Close(qvxEffect sound) override;
    qvxChannel Sound_Play(qvxEffect sound) override { soundsPlayed.push_back(sound); return 1; }
    qvxChannel Sound_PlayWith(qvxEffect sound, int, int, int, bool) override { return Sound_Play(sound); }
    void Voice_Reserved1(qvxChannel, int) override {}
    void Voice_SetVolume(qvxChannel, int) override {}
    void Voice_Reserved2(qvxChannel, int) override {}
    void Voice_Pause(qvxChannel) override {}
    void Voice_Resume(qvxChannel) override {}
    void Voice_Stop(qvxChannel) override {}
    void Voice_PauseAll() override {}
    void Voice_ResumeAll() override {}
    void Voice_StopAll() override {}
    bool Voice_IsPlaying(qvxChannel) override { return false; }
    float Voice_Reserved3() override { return -1.0f; }
    float Voice_Reserved4() override { return -1.0f; }
    void Voice_Reserved5() override {}
    void Voice_Reserved6() override {}
    bool Voice_Reserved7() override { return false; }
    void Ini_WriteNumber(const char* section, const char* key, int value) override;
    int Ini_ReadNumber(const char* section, const char* key, int def) override;
    void Ini_WriteFlag(const char* section, const char* key, bool value) override;
    bool Ini_ReadFlag(const char* section, const char* key, bool def) override;
    void Ini_WriteReal(const char* section, const char* key, float value) override;
    float Ini_ReadReal(const char* section, const char* key, float def) override;
    void Ini_WriteText(const char* section, const char* key, const char* value) override;
    const char* Ini_ReadText(const char* section, const char* key, const char* def) override;

private:
    std::vector<qvxTexture*> m_textures;   // owned
    std::vector<void*> m_sounds;           // owned stand-ins for chunks
    std::string m_madePath;
    bool m_installed = false;
};
