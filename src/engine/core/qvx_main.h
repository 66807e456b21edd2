// QVX_main: the one implementation of the engine interface. Its operations
// are split by area over qvx_*.cpp files; each area keeps its state in a
// small struct of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio_state.h"
#include "engine/core/event_stamps.h"
#include "engine/core/frame_log.h"
#include "engine/core/frame_loop.h"
#include "engine/core/ini_file.h"
#include "engine/core/input_state.h"
#include "engine/core/key_watch.h"
#include "engine/core/pack_cache.h"
#include "engine/core/pack_list.h"
#include "engine/core/qvx.h"
#include "engine/core/render_state.h"
#include "engine/core/texture_list.h"
#include "engine/core/view_transform.h"

struct SDL_Surface;

class QVX_main final : public QVX, private LoopHost {
public:
    QVX_main();
    ~QVX_main();
    QVX_main(const QVX_main&) = delete;
    QVX_main& operator=(const QVX_main&) = delete;

    // --- System
    void Engine_Release() override;
    bool System_Initiate() override;
    void System_Close() override;
    bool System_Start() override;
    void System_SaveScreenshot(const char* file) override;
    void System_CenterWindow() override;
    int Render_PrimitiveCount() override;
    void Log_Write(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* System_ErrorText() override;
    int System_ShellOpen(const char* target) override;
    bool System_ShellRun(const char* target) override;
    void System_SetFlag(int id, bool value) override;
    void System_SetHandler(int id, qvxCallback func) override;
    void System_SetNumber(int id, int value) override;
    void System_SetText(int id, const char* value) override;
    bool System_GetFlag(int id) override;
    const char* System_GetText(int id) override;
    int System_GetNumber(int id) override;
    // --- Texture
    qvxTexture* Texture_CreateBlank(int width, int height) override;
    qvxTexture* Texture_LoadFile(const char* name, uint32_t size, bool mipmap) override;
    void Texture_Delete(qvxTexture* tex) override;
    int Texture_QueryWidth(qvxTexture* tex, bool imageSize) override;
    int Texture_QueryHeight(qvxTexture* tex, bool imageSize) override;
    uint32_t* Texture_LockPixels(qvxTexture* tex, bool readOnly, int left, int top, int width,
                                 int height) override;
    void Texture_UnlockPixels(qvxTexture* tex) override;
    // --- Render
    void Render_BindTexture(qvxTexture* tex) override;
    bool Render_Begin(int target) override;
    void Render_End() override;
    void Render_Perspective3D() override;
    void Render_Ortho2D() override;
    void Render_Clear(uint32_t color) override;
    void Render_SetClip(int x, int y, int width, int height) override;
    void Render_Reserved() override;
    void Render_Triangle(const Triple* triple) override;
    void Render_Quad(const Quad* quad) override;
    void Render_Line(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
    void Render_SetLineWidth(float width) override;
    Vertex* Render_OpenBatch(int kind, qvxTexture* tex, int blend, int* max) override;
    void Render_CloseBatch(int count) override;
    int RenderTarget_Create(int width, int height) override;
    void RenderTarget_Delete(int index) override;
    qvxTexture* RenderTarget_Texture(int index) override;
    // --- Data / Pack
    void* Data_Load(const char* name, uint32_t* size) override;
    void Data_Free(void* data) override;
    bool Pack_Attach(const char* file, const char* password) override;
    void Pack_Detach(const char* file) override;
    void Pack_DetachAll() override;
    void* Data_Reserved1() override;
    void* Data_Reserved2() override;
    const char* Data_MakePath(const char* name) override;
    // --- Random / Timer
    void Rand_Seed(uint32_t seed) override;
    int Rand_Int(int min, int max) override;
    float Rand_Float(float min, float max) override;
    float Timer_Elapsed() override;
    float Timer_FrameDelta() override;
    int Timer_FrameRate() override;
    // --- Input
    void Input_GetCursor(float* x, float* y) override;
    void Input_SetCursor(float x, float y) override;
    bool Input_IsDown(int key) override;
    bool Input_IsHeld(int key) override;
    bool Input_IsUp(int key) override;
    const char* Input_KeyName(int key) override;
    int Input_PressedKey() override;
    int Input_TypedChar() override;
    int Input_KeyModifiers() override;
    bool Input_CursorInside() override;
    int Input_WheelDelta() override;
    double Input_PressedKeyTime() override;
    double Input_ReleaseTime(int key) override;
    int Input_StrokeKey() override;
    bool Input_NextStroke() override;
    const char* Input_PasteText() override;
    // --- Frame pacing
    void System_NothingDueBefore(double atMs) override { m_nothingDueBeforeMs = atMs; }
    // --- Music / Sound / Voice
    qvxMusic Music_Open(const char* name, uint32_t size) override;
    void Music_Close(qvxMusic music) override;
    void Music_Start(qvxMusic music, bool loop, int volume, int fadeInMs) override;
    void Music_Halt(int fadeOutMs) override;
    void Music_SetVolume(qvxMusic music, int volume) override;
    bool Music_IsPlaying() override;
    void Music_Pause() override;
    void Music_Resume() override;
    qvxEffect Sound_Open(const char* name, uint32_t size) override;
    void Sound_Close(qvxEffect sound) override;
    qvxChannel Sound_Play(qvxEffect sound) override;
    qvxChannel Sound_PlayWith(qvxEffect sound, int volume, int valueA, int valueB, bool loop) override;
    void Voice_Reserved1(qvxChannel channel, int value) override;
    void Voice_SetVolume(qvxChannel channel, int volume) override;
    void Voice_Reserved2(qvxChannel channel, int value) override;
    void Voice_Pause(qvxChannel channel) override;
    void Voice_Resume(qvxChannel channel) override;
    void Voice_Stop(qvxChannel channel) override;
    void Voice_PauseAll() override;
    void Voice_ResumeAll() override;
    void Voice_StopAll() override;
    bool Voice_IsPlaying(qvxChannel channel) override;
    float Voice_Reserved3() override;
    float Voice_Reserved4() override;
    void Voice_Reserved5() override;
    void Voice_Reserved6() override;
    bool Voice_Reserved7() override;
    // --- Ini
    void Ini_WriteNumber(const char* section, const char* key, int value) override;
    int Ini_ReadNumber(const char* section, const char* key, int def) override;
    void Ini_WriteFlag(const char* section, const char* key, bool value) override;
    bool Ini_ReadFlag(const char* section, const char* key, bool def) override;
    void Ini_WriteReal(const char* section, const char* key, float value) override;
    float Ini_ReadReal(const char* section, const char* key, float def) override;
    void Ini_WriteText(const char* section, const char* key, const char* value) override;
    const char* Ini_ReadText(const char* section, const char* key, const char* def) override;

    // ---- Test and benchmark hooks; not part of QVX ------------------------
    // Capabilities a test can pretend the machine lacks.
    enum MissingFeature : unsigned {
        kMissingVbo = 1,    // GL_ARB_vertex_buffer_object: immediate-mode drawing
        kMissingFbo = 2,    // GL_EXT_framebuffer_object: no render targets
        kMissingNpot = 4,   // GL_ARB_texture_non_power_of_two: textures are enlarged
        kMissingMixer = 8,  // the SDL_mixer library cannot be loaded
    };
    // Replaces the pretended set. The renderer follows at once when video runs
    // (and at every later video set-up); audio at its next opening. Only code
    // can set it: the program reads no test switch from its environment.
    void PretendMissing(unsigned features);
    uint64_t DrawCallCount() const { return m_render.drawCalls; }  // since construction
    void RunEventPass() { PumpEvents(); }       // one event pass of the frame loop
    void EndFrameInput() { ResetFrameInput(); }  // what the loop does after each frame
    void RunMusicKeepAlive() { MusicKeepAlive(); }
    void FlushBatch() { SubmitRecorded(); }      // draw what the frame holds so far, without presenting
    uint64_t PresentedFrameCount() const { return m_render.presentedFrames; }  // buffer swaps
    const ViewTransform& View() const { return m_view; }  // the picture's place in the window now
    uint64_t KeyEventsWatched() { return m_keyWatch.EventsRead(); }  // key events the key watch's thread read
    bool KeyWatchRunning() const { return m_keyWatch.Running(); }

private:
    // LoopHost: the frame loop's view of the engine.
    uint32_t Ticks() override;
    void WaitUntil(uint32_t tick) override;
    void WaitForInput(uint32_t tick, bool forever) override;
    void PumpEvents() override;
    bool TookInput() override { return m_tookInput; }
    bool HoldsInput() override;
    bool IsActive() override { return m_active; }
    bool DontSuspend() override { return m_dontSuspend; }
    void MusicKeepAlive() override;
    bool CallFrame() override;
    FrameRest RestAfterFrame() override;
    void CallRender() override;
    bool QuitRequested() override { return m_quit; }
    void ResetFrameInput() override;

    // Area helpers, each in the file of its area.
    int WindowId();  // the X top-level window, 0 without one
    bool VideoRunning() const;
    bool StartVideoSubsystem();       // SDL video, with a few retries
    bool SetVideoMode();              // video mode and GL state; logs every step
    void SwitchVideoMode();           // windowed <-> full screen while running
    bool OpenVideo();                 // StartVideoSubsystem and SetVideoMode, once more on failure
    ViewTransform ChooseView();       // the window and the picture's place in it, for the mode and scale
    void ApplyView();                 // viewport and line width for the screen
    void ResizeWindow();              // a new scale while running windowed
    void ApplyCursorAndGrab();
    void DetectGlExtensions();        // VBO, FBO and NPOT support of the current context
    void RenderSetup();               // VBO / FBO entry points, tracked state
    void RenderRelease();             // vertex buffer
    void RenderFlush();
    void ApplyBlend(int blend);
    void BindTextureName(unsigned int glName);  // flushes first when the texture changes
    void SetOrtho2DProjection();

    // The one place that says a frame drawing exactly what the frame on
    // screen drew must still be presented: anything that changes the picture
    // outside the recorded calls marks it. Textures uploaded, created or
    // deleted; the video mode set (window or full screen, projection,
    // viewport); the window exposed, restored or refocused; a screenshot
    // taken; a frame drawn past the record.
    void MarkScreenChanged() { m_render.screenChanged = true; }
    // Textures are about to change: what the frame recorded so far is drawn
    // with them as they are, and the screen is drawn anew.
    void TexturesChanging();
    // Sends what the current screen frame recorded so far to GL, then draws
    // what is batched; outside a screen frame, only the latter.
    void SubmitRecorded();
    void StartScreenFrame();
    void EndScreenFrame();
    void ExecuteCommands(const FrameRecord& record, size_t from);
    // The renderer calls as GL receives them, at once or from a record.
    void DrawPrimitive(int kind, unsigned int glName, int blend, const Vertex* vertices);
    Vertex* DirectOpenBatch(int kind, unsigned int glName, int blend);
    void DirectCloseBatch(int count);
    void DirectBindTexture(unsigned int glName, bool given);
    void DirectClear(uint32_t color);
    void DirectSetClip(int x, int y, int width, int height);
    void DirectSetLineWidth(float width);
    void DirectOrtho2D();
    void DirectPerspective3D();
    unsigned PretendedMissing() const;
    void InputStart();
    void StartKeyWatch();             // the key watch on the window, once a video mode is set
    void StopKeyWatch();              // before SDL's connection closes
    void GatherEvents();              // stamped events of this pass into m_events
    static int ButtonCode(unsigned bit);
    void ReleaseButtons(unsigned bits);
    void EndFrameButtons();           // releases that waited for a frame
    // The oldest waiting key press becomes the frame's; at the end of a frame
    // (`frameEnds`) one that holds frames lets this one pass first.
    void NextWaitingPress(bool frameEnds);
    void AudioOpen();
    void AudioClose();
    void TexturesBeforeModeSwitch();
    void TexturesAfterModeSwitch();
    void DeleteAllTextures();
    bool LoadTextureImage(qvxTexture* tex);    // loading steps from Data_Load to the upload
    void CreateBlankImage(qvxTexture* tex);    // GL object from kept pixels, or white
    bool ReleaseTextureGl(qvxTexture* tex, bool keepPixels);  // false when not a live texture
    void DestroyTexture(qvxTexture* tex);      // GL object, pixels, list entry, render targets, record
    void AppendTexture(qvxTexture* tex);
    void UnlinkTexture(qvxTexture* tex);
    void ForgetRenderTargetsOf(const qvxTexture* tex);
    std::string BesideExecutable(const char* name) const;  // executable folder + name
    FrameLogCounters CountersForLog();

    // Handlers
    qvxCallback m_frameFunc = nullptr, m_renderFunc = nullptr;
    qvxCallback m_focusLostFunc = nullptr, m_focusGainFunc = nullptr;
    qvxCallback m_spare104 = nullptr, m_spare105 = nullptr;
    // Flags
    bool m_windowed = true, m_depthTest = false, m_reserved3 = true, m_useSound = false;
    bool m_windowLost = false;  // a mode switch made no window at all
    bool m_dontSuspend = false, m_hideMouse = true, m_grabInput = false;
    // Numbers
    int m_width = 640, m_height = 480, m_bpp = 32, m_sampleRate = 44100;
    int m_fxVolume = 100, m_musicVolume = 100, m_fps = 0;
    // Texts
    std::string m_caption, m_icon, m_iniFile, m_logFile, m_userFolder, m_exeFolder;
    std::string m_lastScreenshot;  // "" after a screenshot that could not be written
    std::string m_screenshotError; // why the last one was not written, "" when it was
    std::string m_errorText, m_madePath;
    // The window: the scale asked for, the desktop's size (0 while unknown)
    // and where the picture lands in the window.
    float m_scale = 1.0f;
    int m_desktopWidth = 0, m_desktopHeight = 0;
    ViewTransform m_view;
    // Timing and random
    FrameTiming m_timing;
    uint32_t m_seed = 0;
    // Run state
    bool m_active = false, m_quit = false;
    // Areas
    InputState m_input;
    KeyWatch m_keyWatch;                 // stamps key events on a thread of its own
    EventStamper m_stamper;              // every window event with its arrival time
    _XDisplay* m_xDisplay = nullptr;     // SDL's connection, while video runs; not owned
    int m_xFd = -1;                      // its descriptor, which wakes a resting loop
    bool m_tookInput = false;            // the last event pass took an event
    bool m_inputOwedToAFrame = false;    // the end of the last frame changed the input it will see
    bool m_framePresented = false;       // the last frame's drawing changed the picture on screen
    double m_nothingDueBeforeMs = 0.0;   // what the frame running now said; 0: frames as usual
    std::vector<StampedEvent> m_events;  // the current event pass's, oldest first
    std::string m_pasteText;             // what Input_PasteText handed out last
    RenderState m_render;
    TextureList m_textures;
    PackList m_packs;
    pack::EntryCache m_packCache{16u << 20};  // decoded entries, for font files read at every atlas build
    CIniFile m_ini;
    AudioState m_audio;
    unsigned m_pretendMissing = 0;  // MissingFeature bits set by a test
    // Benchmark log (LAPVANE_FRAME_LOG); null in every ordinary run.
    std::unique_ptr<FrameLog> m_frameLog;
    uint64_t m_dataLoads = 0, m_packReads = 0, m_textureUnlocks = 0;
};
