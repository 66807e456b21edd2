// The QVXx engine interface: everything the application may ask of the engine.
//
// Index
//   1. Shared records: Vertex, Quad, Triple, texture record, handles
//   2. State ids and key codes
//   3. The QVX interface, in slot order (the order is part of the interface)
//        System, Render, Texture, Data/Pack, Random/Timer, Input,
//        Music/Sound/Voice, Ini
//   4. Engine_Acquire and the test seam
//
// This header includes no SDL, GL or FreeType header on purpose: the
// application and the helpers depend on the interface only.
#pragma once

#include <cstdint>

#include "engine/core/key_codes.h"

// ===== 1. Shared records ====================================================

// One vertex as the vertex buffer stores it (24 bytes). The colour bytes are
// red, green, blue, alpha in memory: read as a little-endian number that is
// 0xAABBGGRR, unlike the 0xAARRGGBB colours taken everywhere else.
struct Vertex {
    float x, y;     // pixels, origin top-left, y down
    float z;        // depth, -1..1 in the 2D projection
    uint32_t col;   // RGBA bytes, see above
    float tx, ty;   // texture coordinates 0..1
};
static_assert(sizeof(Vertex) == 24, "Vertex layout is shared with the GL buffer");

struct qvxTexture;  // engine-owned texture record; callers hold non-owning pointers

struct Quad {
    qvxTexture* tex;  // null draws untextured
    Vertex v[4];      // drawn as one GL quad in this order
    int blend;        // BLEND_* bits
};

struct Triple {
    qvxTexture* tex;
    Vertex v[3];
    int blend;
};

// Blend mode bits.
constexpr int BLEND_COLORADD = 1;    // texture + vertex colour (else multiply)
constexpr int BLEND_ALPHABLEND = 2;  // alpha blending (else additive)
constexpr int BLEND_ZWRITE = 4;      // set by scripts; the renderer ignores it
constexpr int BLEND_DEFAULT = BLEND_ALPHABLEND;

// Primitive kinds of Render_OpenBatch.
constexpr int PRIM_LINES = 2;
constexpr int PRIM_TRIPLES = 3;
constexpr int PRIM_QUADS = 4;

typedef bool (*qvxCallback)();
typedef void* qvxMusic;   // SDL_mixer music object, passed through unchanged
typedef void* qvxEffect;  // SDL_mixer chunk, passed through unchanged
typedef int qvxChannel;   // SDL_mixer channel number

// ===== 2. State ids and key codes ===========================================

enum qvxFlagState {
    STATE_WINDOWED = 1,
    STATE_DEPTH_TEST = 2,
    STATE_RESERVED_3 = 3,
    STATE_USE_SOUND = 4,
    STATE_DONT_SUSPEND = 5,
    STATE_HIDE_MOUSE = 6,
    STATE_GRAB_INPUT = 8,
    // Read only: a mode switch could make no window, in either mode; the
    // frame loop has ended and nothing more is drawn. The program saves and
    // ends.
    STATE_WINDOW_LOST = 9,
};

enum qvxHandlerState {
    STATE_FRAME_FUNC = 100,
    STATE_RENDER_FUNC = 101,
    STATE_FOCUS_LOST_FUNC = 102,
    STATE_FOCUS_GAIN_FUNC = 103,
    STATE_SPARE_FUNC_104 = 104,
    STATE_SPARE_FUNC_105 = 105,
};

enum qvxNumberState {
    STATE_SCREEN_WIDTH = 300,
    STATE_SCREEN_HEIGHT = 301,
    STATE_SCREEN_BPP = 302,
    STATE_SAMPLE_RATE = 303,
    STATE_FX_VOLUME = 304,
    STATE_MUSIC_VOLUME = 305,
    STATE_FPS = 307,
    // The window's size as a multiple of the screen size, in hundredths (100
    // to 300; anything else is 100). Set while video runs, a window is resized
    // at once; full screen keeps it for the return to a window. Reads the
    // scale in effect: one that does not fit the desktop is reduced.
    STATE_SCREEN_SCALE = 308,
    // Read only: window pixels per screen pixel now, in hundredths (the window
    // scale, or the fit of the picture in full screen). Fonts rasterise at it.
    STATE_PIXEL_SCALE = 309,
    // Read only: the X window that holds the picture (the top-level one the
    // desktop manages), 0 without a window.
    STATE_WINDOW_ID = 310,
};

enum qvxTextState {
    STATE_ICON = 400,
    STATE_CAPTION = 401,
    STATE_INI_FILE = 402,
    STATE_LOG_FILE = 403,
    STATE_USER_FOLDER = 404,
    STATE_LAST_SCREENSHOT = 405,  // read only: the file the last screenshot went to, "" when none was written
    STATE_SCREENSHOT_ERROR = 406, // read only: why the last screenshot was not written, "" when it was
};

// Key codes (KEY_RETURN, KEY_MOUSE_LEFT, ...): engine/core/key_codes.h.

// The most text Input_PasteText hands out, in bytes.
constexpr unsigned kPasteLimitBytes = 64 * 1024;

// Modifier keys that came with a key press (Input_KeyModifiers). AltGr is not
// Alt: it only chooses a character, like Shift.
constexpr int KEYMOD_SHIFT = 1;
constexpr int KEYMOD_CTRL = 2;
constexpr int KEYMOD_ALT = 4;

// ===== 3. The interface =====================================================
//
// Objects are never deleted through QVX; the last Engine_Release destroys the
// engine. Failures answer null / false / 0 and usually log one line.
class QVX {
public:
    // --- System -------------------------------------------------------------
    virtual void Engine_Release() = 0;                                // slot 0: drop one reference
    virtual bool System_Initiate() = 0;                               // SDL video, window, GL, audio, input
    virtual void System_Close() = 0;                                  // shut everything down, save the INI
    virtual bool System_Start() = 0;                                  // run the frame loop
    virtual void System_SaveScreenshot(const char* file) = 0;         // BMP; null: time-stamped name
    virtual void System_CenterWindow() = 0;                           // no-op without a native window
    virtual int Render_PrimitiveCount() = 0;                          // since the last Render_Begin
    virtual void Log_Write(const char* format, ...)                   // one line appended to the log
        __attribute__((format(printf, 2, 3))) = 0;
    virtual const char* System_ErrorText() = 0;                       // always ""
    virtual int System_ShellOpen(const char* target) = 0;             // above 32 means started
    virtual bool System_ShellRun(const char* target) = 0;             // true when started
    virtual void System_SetFlag(int id, bool value) = 0;
    virtual void System_SetHandler(int id, qvxCallback func) = 0;
    virtual void System_SetNumber(int id, int value) = 0;
    virtual void System_SetText(int id, const char* value) = 0;       // null clears 400, 401, 403
    virtual bool System_GetFlag(int id) = 0;
    virtual const char* System_GetText(int id) = 0;                   // engine-owned; null for unknown ids
    virtual int System_GetNumber(int id) = 0;

    // --- Texture ------------------------------------------------------------
    virtual qvxTexture* Texture_CreateBlank(int width, int height) = 0;         // white
    virtual qvxTexture* Texture_LoadFile(const char* name, uint32_t size, bool mipmap) = 0;  // size, mipmap unused
    virtual void Texture_Delete(qvxTexture* tex) = 0;
    virtual int Texture_QueryWidth(qvxTexture* tex, bool imageSize) = 0;       // 0 for null
    virtual int Texture_QueryHeight(qvxTexture* tex, bool imageSize) = 0;
    virtual uint32_t* Texture_LockPixels(qvxTexture* tex, bool readOnly, int left, int top,
                                         int width, int height) = 0;          // RGBA bytes; whole texture
    virtual void Texture_UnlockPixels(qvxTexture* tex) = 0;

    // --- Render -------------------------------------------------------------
    virtual void Render_BindTexture(qvxTexture* tex) = 0;
    virtual bool Render_Begin(int target) = 0;                        // 0 = screen
    virtual void Render_End() = 0;                                    // flush; present or leave target
    virtual void Render_Perspective3D() = 0;
    virtual void Render_Ortho2D() = 0;
    virtual void Render_Clear(uint32_t color) = 0;                    // 0xAARRGGBB, alpha ignored
    virtual void Render_SetClip(int x, int y, int width, int height) = 0;  // 0 size turns it off
    virtual void Render_Reserved() = 0;
    virtual void Render_Triangle(const Triple* triple) = 0;
    virtual void Render_Quad(const Quad* quad) = 0;
    virtual void Render_Line(float x1, float y1, float x2, float y2, uint32_t color, float z) = 0;
    virtual void Render_SetLineWidth(float width) = 0;
    virtual Vertex* Render_OpenBatch(int kind, qvxTexture* tex, int blend, int* max) = 0;  // null without VBO
    virtual void Render_CloseBatch(int count) = 0;
    virtual int RenderTarget_Create(int width, int height) = 0;       // index 1..10, 0 on failure
    virtual void RenderTarget_Delete(int index) = 0;
    virtual qvxTexture* RenderTarget_Texture(int index) = 0;

    // --- Data / Pack --------------------------------------------------------
    virtual void* Data_Load(const char* name, uint32_t* size) = 0;    // caller frees with Data_Free
    virtual void Data_Free(void* data) = 0;
    virtual bool Pack_Attach(const char* file, const char* password) = 0;
    virtual void Pack_Detach(const char* file) = 0;
    virtual void Pack_DetachAll() = 0;
    virtual void* Data_Reserved1() = 0;                               // null
    virtual void* Data_Reserved2() = 0;                               // null
    virtual const char* Data_MakePath(const char* name) = 0;          // executable folder + name; engine-owned

    // --- Random / Timer -----------------------------------------------------
    virtual void Rand_Seed(uint32_t seed) = 0;                        // 0 takes the tick count
    virtual int Rand_Int(int min, int max) = 0;
    virtual float Rand_Float(float min, float max) = 0;
    virtual float Timer_Elapsed() = 0;                                // seconds, sum of frame deltas
    virtual float Timer_FrameDelta() = 0;                             // seconds
    virtual int Timer_FrameRate() = 0;

    // --- Input --------------------------------------------------------------
    virtual void Input_GetCursor(float* x, float* y) = 0;
    virtual void Input_SetCursor(float x, float y) = 0;
    virtual bool Input_IsDown(int key) = 0;                           // false above KEY_LAST
    virtual bool Input_IsHeld(int key) = 0;
    virtual bool Input_IsUp(int key) = 0;
    virtual const char* Input_KeyName(int key) = 0;
    virtual int Input_PressedKey() = 0;                               // this frame, 0 if none
    virtual int Input_TypedChar() = 0;                                // UTF-16 unit, 0 if none
    virtual bool Input_CursorInside() = 0;
    virtual int Input_WheelDelta() = 0;                               // up -1, down +1 per step

    // --- Music / Sound / Voice ---------------------------------------------
    virtual qvxMusic Music_Open(const char* name, uint32_t size) = 0;  // disk only; size must be 0
    virtual void Music_Close(qvxMusic music) = 0;
    virtual void Music_Start(qvxMusic music, bool loop, int volume, int fadeInMs) = 0;
    virtual void Music_Halt(int fadeOutMs) = 0;
    virtual void Music_SetVolume(qvxMusic music, int volume) = 0;     // 0..100
    virtual bool Music_IsPlaying() = 0;
    virtual void Music_Pause() = 0;
    virtual void Music_Resume() = 0;
    virtual qvxEffect Sound_Open(const char* name, uint32_t size) = 0;  // size != 0: name is a Data_Load block
    virtual void Sound_Close(qvxEffect sound) = 0;
    virtual qvxChannel Sound_Play(qvxEffect sound) = 0;              // -1 when no channel was free
    virtual qvxChannel Sound_PlayWith(qvxEffect sound, int volume, int valueA, int valueB, bool loop) = 0;
    virtual void Voice_Reserved1(qvxChannel channel, int value) = 0;
    virtual void Voice_SetVolume(qvxChannel channel, int volume) = 0;  // 0..100
    virtual void Voice_Reserved2(qvxChannel channel, int value) = 0;
    virtual void Voice_Pause(qvxChannel channel) = 0;
    virtual void Voice_Resume(qvxChannel channel) = 0;
    virtual void Voice_Stop(qvxChannel channel) = 0;
    virtual void Voice_PauseAll() = 0;
    virtual void Voice_ResumeAll() = 0;
    virtual void Voice_StopAll() = 0;
    virtual bool Voice_IsPlaying(qvxChannel channel) = 0;
    virtual float Voice_Reserved3() = 0;                              // -1.0
    virtual float Voice_Reserved4() = 0;                              // -1.0
    virtual void Voice_Reserved5() = 0;
    virtual void Voice_Reserved6() = 0;
    virtual bool Voice_Reserved7() = 0;                               // false

    // --- Ini ----------------------------------------------------------------
    virtual void Ini_WriteNumber(const char* section, const char* key, int value) = 0;
    virtual int Ini_ReadNumber(const char* section, const char* key, int def) = 0;
    virtual void Ini_WriteFlag(const char* section, const char* key, bool value) = 0;
    virtual bool Ini_ReadFlag(const char* section, const char* key, bool def) = 0;
    virtual void Ini_WriteReal(const char* section, const char* key, float value) = 0;
    virtual float Ini_ReadReal(const char* section, const char* key, float def) = 0;
    virtual void Ini_WriteText(const char* section, const char* key, const char* value) = 0;
    virtual const char* Ini_ReadText(const char* section, const char* key, const char* def) = 0;  // document-owned

    // --- Input additions (after the slots above, which keep their order) ----
    // Milliseconds on platform::MonotonicMs's clock, taken when the event
    // reached the program, not when a frame looked at it.
    virtual double Input_PressedKeyTime() = 0;      // of the press Input_PressedKey reports; 0 if none
    virtual double Input_ReleaseTime(int key) = 0;  // last release of a key or button (0..326); 0 if none
    virtual int Input_KeyModifiers() = 0;           // KEYMOD_* held at this frame's key presses, 0 if none

    // --- Frame pacing (after the slots above, which keep their order) -------
    // Called by the frame function: nothing the frame shows changes and no
    // timer of it runs before `atMs` (platform::MonotonicMs's clock; infinity:
    // never) unless input arrives. The loop then runs no frame until that
    // moment or until an event comes (a key, a button, the pointer moving, the
    // window exposed or focused), and sleeps meanwhile. A frame that does not
    // call it, or names a moment already past, gets the next frame at the
    // usual rate, and so does a frame that changed the picture on screen (the
    // rest begins after a frame that drew the same). Frame deltas keep their
    // rules: the first frame after a long rest gets the stall rule's delta,
    // not the time rested.
    virtual void System_NothingDueBefore(double atMs) = 0;

    // --- Keystrokes and the clipboard (after the slots above, which keep their order)
    // A keystroke is a key press or a held key's repeat (modifier keys alone
    // are none); each frame reports at most one, and later ones wait in line.
    // The key of this frame's keystroke, 0 if none: with Input_TypedChar what
    // a text field reads. Unlike Input_PressedKey it names repeats too.
    virtual int Input_StrokeKey() = 0;
    // For a reader that takes every keystroke as it comes (a text field): the
    // oldest waiting keystroke becomes this frame's, and Input_PressedKey,
    // Input_PressedKeyTime, Input_StrokeKey, Input_TypedChar and
    // Input_KeyModifiers all report it. False, changing nothing, when none
    // waits. A burst typed between two frames is then taken in one.
    virtual bool Input_NextStroke() = 0;
    // The text to paste, UTF-8: the CLIPBOARD selection's, else PRIMARY's,
    // "" when neither has text or there is no window. Waits for the owner of
    // the selection a short while at most; a text longer than
    // kPasteLimitBytes is cut there (at a whole character). Engine-owned,
    // valid until the next call.
    virtual const char* Input_PasteText() = 0;

protected:
    QVX() = default;
    ~QVX() = default;  // never deleted through the interface
};

// ===== 4. Acquiring the engine ==============================================

// The single engine, created on the first call; every call adds one reference.
QVX* Engine_Acquire();

// Test seam: make Engine_Acquire hand out `engine` (a fake) instead of creating
// the real one. Pass null to remove it. The reference count is shared.
void Engine_InstallForTesting(QVX* engine);

// The process-wide reference count, for implementations of Engine_Release.
int& Engine_ReferenceCount();
