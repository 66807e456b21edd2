// System area: construction, states, start-up, the frame loop, shutdown,
// random numbers and timers.
#include "engine/core/qvx_main.h"

#include <SDL.h>

#include <X11/Xlib.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "engine/core/engine_instance.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/spawn.h"
#include "platform/stop_signal.h"

QVX_main::QVX_main() {
    uint32_t now = Ticks();
    m_timing.lastFrameTick = now;
    m_timing.fpsWindowStart = now;
    m_seed = SDL_GetTicks();
    m_exeFolder = platform::ExecutableFolder();
    Log_Write("Detected executable path is: %s", m_exeFolder.c_str());
    m_frameLog = FrameLog::FromEnvironment();
    if (m_frameLog) m_frameLog->Mark("constructed", CountersForLog());
}

QVX_main::~QVX_main() {
    // Anything still owned goes with the engine; the INI content is dropped unsaved.
    DeleteAllTextures();
}

void QVX_main::Engine_Release() {
    int& references = Engine_ReferenceCount();
    --references;
    if (references > 0) return;
    references = 0;
    System_Close();
    Engine_ForgetInstance();
    delete this;
}

bool QVX_main::VideoRunning() const { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool QVX_main::StartVideoSubsystem() {
    // An X server under load now and then refuses a new connection for a
    // moment; a few quick retries keep that from ending the program. A
    // display that is really missing still fails within half a second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // No SDL event thread: it would poll the window every millisecond.
        // SDL reads the window in the event pass on this thread, and the key
        // watch stamps key events on its own thread as they arrive.
        // X11 with OpenGL or nothing: when a mode could not be set, SDL
        // would go on to the next driver it has (a text-mode one, with no
        // window and escapes on the terminal) and the program would run on
        // unseen, holding its folder.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == 0) {
            // Starting video clears SDL's event filter, so the stamper follows.
            m_stamper.Install();
            // Until a mode is set, SDL reports the desktop's own size.
            const SDL_VideoInfo* info = SDL_GetVideoInfo();
            m_desktopWidth = info ? info->current_w : 0;
            m_desktopHeight = info ? info->current_h : 0;
            return true;
        }
        SDL_Delay(100);
    }
    return false;
}

// ---- States ---------------------------------------------------------------

void QVX_main::System_SetFlag(int id, bool value) {
    switch (id) {
    case STATE_WINDOWED:
        if (value != m_windowed) {
            m_windowed = value;
            if (VideoRunning()) SwitchVideoMode();
        }
        break;
    case STATE_DEPTH_TEST:
        if (!VideoRunning()) m_depthTest = value;
        break;
    case STATE_RESERVED_3: m_reserved3 = value; break;
    case STATE_USE_SOUND:
        if (value == m_useSound) break;
        m_useSound = value;
        if (!value) AudioClose();
        else if (VideoRunning()) AudioOpen();
        break;
    case STATE_DONT_SUSPEND: m_dontSuspend = value; break;
    case STATE_HIDE_MOUSE:
        m_hideMouse = value;
        if (VideoRunning()) ApplyCursorAndGrab();
        break;
    case STATE_GRAB_INPUT:
        m_grabInput = value;
        if (VideoRunning()) ApplyCursorAndGrab();
        break;
    default: break;
    }
}

bool QVX_main::System_GetFlag(int id) {
    switch (id) {
    case STATE_WINDOWED: return m_windowed;
    case STATE_DEPTH_TEST: return m_depthTest;
    case STATE_RESERVED_3: return m_reserved3;
    case STATE_USE_SOUND: return m_useSound;
    case STATE_DONT_SUSPEND: return m_dontSuspend;
    case STATE_HIDE_MOUSE: return m_hideMouse;
    case STATE_GRAB_INPUT: return m_grabInput;
    case STATE_WINDOW_LOST: return m_windowLost;
    default: return false;
    }
}

void QVX_main::System_SetHandler(int id, qvxCallback func) {
    switch (id) {
    case STATE_FRAME_FUNC: m_frameFunc = func; break;
    case STATE_RENDER_FUNC: m_renderFunc = func; break;
    case STATE_FOCUS_LOST_FUNC: m_focusLostFunc = func; break;
    case STATE_FOCUS_GAIN_FUNC: m_focusGainFunc = func; break;
    case STATE_SPARE_FUNC_104: m_spare104 = func; break;
    case STATE_SPARE_FUNC_105: m_spare105 = func; break;
    default: break;
    }
}

void QVX_main::System_SetNumber(int id, int value) {
    switch (id) {
    case STATE_SCREEN_WIDTH: m_width = value; break;
    case STATE_SCREEN_HEIGHT: m_height = value; break;
    case STATE_SCREEN_BPP: m_bpp = value; break;
    case STATE_SAMPLE_RATE: m_sampleRate = value; break;
    case STATE_FX_VOLUME: m_fxVolume = value; break;
    case STATE_MUSIC_VOLUME: m_musicVolume = value; break;
    case STATE_FPS:
        m_fps = value;
        m_timing.fixedFrameTime = value > 0 ? static_cast<uint32_t>(1000 / value) : 0;
        break;
    case STATE_SCREEN_SCALE: {
        float scale = SanitizedScale(static_cast<float>(value) / 100.0f);
        if (scale == m_scale) break;
        m_scale = scale;
        if (VideoRunning() && m_windowed) ResizeWindow();
        break;
    }
    default: break;
    }
}

int QVX_main::System_GetNumber(int id) {
    switch (id) {
    case STATE_SCREEN_WIDTH: return m_width;
    case STATE_SCREEN_HEIGHT: return m_height;
    case STATE_SCREEN_BPP: return m_bpp;
    case STATE_SAMPLE_RATE: return m_sampleRate;
    case STATE_FX_VOLUME: return m_fxVolume;
    case STATE_MUSIC_VOLUME: return m_musicVolume;
    case STATE_FPS: return m_fps;
    case STATE_SCREEN_SCALE: return static_cast<int>(m_scale * 100.0f + 0.5f);
    case STATE_PIXEL_SCALE: return m_view.ScalePercent();
    case STATE_WINDOW_ID: return WindowId();
    default: return 0;
    }
}

void QVX_main::System_SetText(int id, const char* value) {
    switch (id) {
    case STATE_ICON: m_icon = value ? value : ""; break;
    case STATE_CAPTION:
        m_caption = value ? value : "";
        if (VideoRunning())
            SDL_WM_SetCaption(m_caption.empty() ? "REVu Zuzi Vizuzi" : m_caption.c_str(), nullptr);
        break;
    case STATE_INI_FILE:
        if (!m_iniFile.empty()) m_ini.Save(m_iniFile);
        if (!value) {
            m_iniFile.clear();
            break;
        }
        if (m_iniFile == value) break;
        m_iniFile = value;
        m_ini.Load(m_iniFile);
        break;
    case STATE_LOG_FILE: {
        m_logFile = value ? value : "";
        if (m_logFile.empty()) break;
        std::FILE* file = std::fopen(m_logFile.c_str(), "w");
        if (!file) m_logFile.clear();  // logging stays off
        else std::fclose(file);
        break;
    }
    case STATE_USER_FOLDER: {
        if (!value) break;
        std::string base = platform::UserDataBase();
        if (base.empty()) {
            // Without a base the folder would land at the root of the file
            // system: there is no per-user folder, and nothing is stored.
            m_userFolder.clear();
            std::fprintf(stderr,
                         "Lapvane: (EE) no per-user folder: USERPROFILE, XDG_DATA_HOME and HOME are unset or empty; "
                         "nothing will be stored\n");
            break;
        }
        m_userFolder = base + "/" + value;
        if (!platform::MakeFolders(m_userFolder)) {
            std::fprintf(stderr, "Lapvane: cannot create the data folder %s\n", m_userFolder.c_str());
        }
        break;
    }
    default: break;
    }
}

const char* QVX_main::System_GetText(int id) {
    switch (id) {
    case STATE_ICON: return m_icon.c_str();
    case STATE_CAPTION: return m_caption.c_str();
    case STATE_INI_FILE: return m_iniFile.c_str();
    case STATE_LOG_FILE: return m_logFile.c_str();
    case STATE_USER_FOLDER: return m_userFolder.c_str();
    case STATE_LAST_SCREENSHOT: return m_lastScreenshot.c_str();
    case STATE_SCREENSHOT_ERROR: return m_screenshotError.c_str();
    default: return nullptr;
    }
}

const char* QVX_main::System_ErrorText() { return m_errorText.c_str(); }

// ---- Start-up and shutdown ------------------------------------------------

bool QVX_main::System_Initiate() {
    if (VideoRunning()) return false;

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Log_Write("***********************************");
    Log_Write("*    Quovexar SDL  Game Engine    *");
    Log_Write("***********************************");
    Log_Write("*  %.2d.%.2d.%.4d              %.2d:%.2d  *", local.tm_mday, local.tm_mon + 1,
              local.tm_year + 1900, local.tm_hour, local.tm_min);
    Log_Write("***********************************\n");
    Log_Write("Initialize SDL-video, v%d.%d.%d", 1, 2, 11);

    if (!StartVideoSubsystem()) {
        Log_Write("  (EE) Unable to initialize SDL: %s", SDL_GetError());
        std::fprintf(stderr, "Lapvane: unable to initialize SDL: %s\n", SDL_GetError());
        return false;
    }
    // SDL turns SIGINT and SIGTERM into a quit event; SIGHUP needs us. Using
    // one handler for all three keeps every exit path alike.
    InstallStopSignalHandlers();

    if (!SetVideoMode()) {
        std::fprintf(stderr, "Lapvane: unable to set the video mode: %s\n", SDL_GetError());
        return false;
    }
    AudioOpen();
    InputStart();
    StartKeyWatch();
    Log_Write("%s", "");
    if (m_frameLog) m_frameLog->Mark("initiated", CountersForLog());
    return true;
}

void QVX_main::System_Close() {
    if (!VideoRunning()) return;
    Log_Write("\nFinishing...");
    if (m_textures.count > 0) {
        Log_Write("(WW) Textures count in memory: %d", m_textures.count);
        DeleteAllTextures();
    }
    AudioClose();
    RenderRelease();
    StopKeyWatch();
    m_stamper.Remove();
    SDL_Quit();
    if (!m_iniFile.empty()) m_ini.Save(m_iniFile);
    Log_Write("Done.");
}

// ---- The frame loop -------------------------------------------------------

bool QVX_main::System_Start() {
    if (!VideoRunning()) {
        Log_Write("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!m_frameFunc) {
        Log_Write("System_Start: No frame function defined");
        return false;
    }
    m_active = true;
    if (m_frameLog) m_frameLog->Mark("loop", CountersForLog());
    RunFrameLoop(*this, m_timing);
    m_active = false;
    return true;
}

// Milliseconds of the monotonic clock, so that a frame's deadline is an exact
// moment of the clock the wait sleeps on.
uint32_t QVX_main::Ticks() { return static_cast<uint32_t>(platform::MonotonicNs() / 1000000u); }

namespace {
// The absolute moment of the clock Ticks() reads at which `tick` comes; 0
// when it has come already.
uint64_t TickDeadlineNs(uint32_t tick) {
    const uint64_t nowMs = platform::MonotonicNs() / 1000000u;
    const int32_t ahead = static_cast<int32_t>(tick - static_cast<uint32_t>(nowMs));
    if (ahead <= 0) return 0;
    return (nowMs + static_cast<uint64_t>(ahead)) * 1000000u;
}
// How long a resting loop may sleep while looping music needs its keep-alive.
constexpr uint64_t kMusicKeepAliveNs = 50000000u;
}  // namespace

void QVX_main::WaitUntil(uint32_t tick) {
    const uint64_t deadline = TickDeadlineNs(tick);
    if (deadline == 0) return;
    // Not woken by input: the event pass before the frame is the first to
    // look at it anyway, and the frame is at most one frame time away.
    platform::WaitForDeadline(deadline, -1);
}

void QVX_main::WaitForInput(uint32_t tick, bool forever) {
    uint64_t deadline = forever ? platform::kNoDeadline : TickDeadlineNs(tick);
    if (deadline == 0) return;
    if (m_audio.loopingMusic) {
        // Music does not need frames, but its keep-alive needs passes.
        const uint64_t soon = platform::MonotonicNs() + kMusicKeepAliveNs;
        if (deadline > soon) deadline = soon;
    }
    if (!m_xDisplay) {
        // No connection to wait on: no longer than a frame at a time.
        const uint64_t frame = platform::MonotonicNs() + 16000000u;
        platform::WaitForDeadline(deadline < frame ? deadline : frame, -1);
        return;
    }
    // Input that has already left the connection would never wake the wait:
    // events SDL holds, or events read into Xlib's queue by a call after the
    // event pass (the frame's buffer swap, say). Requests still buffered go
    // out first, so that no answer the program waits for is held back.
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) return;
    if (m_frameLog) m_frameLog->Flush();
    XFlush(m_xDisplay);
    if (XEventsQueued(m_xDisplay, QueuedAlready) > 0 || StopSignalReceived()) return;
    const int fds[] = {m_xFd, StopSignalWakeFd()};
    if (platform::WaitForInput(deadline, fds, 2) == platform::WaitEnd::kBrokenWake) {
        // The connection is gone (the server with it); SDL reports that in
        // the next pass. Until then, no spinning.
        platform::WaitForDeadline(platform::MonotonicNs() + 16000000u, -1);
    }
}

bool QVX_main::CallFrame() {
    if (m_frameLog) m_frameLog->BeginFrame(CountersForLog());
    m_nothingDueBeforeMs = 0.0;  // each frame says it anew, or frames go on
    m_inputOwedToAFrame = false;
    return m_frameFunc();
}

FrameRest QVX_main::RestAfterFrame() {
    FrameRest rest;
    const double at = m_nothingDueBeforeMs;
    if (!(at > 0.0)) return rest;  // not said, or not a moment (NaN)
    // A frame that changed the picture is followed by one more: what settles
    // a frame late (a hover seen by the next frame, glyphs filled in as the
    // first frame drew) then still reaches the screen before the rest.
    if (m_framePresented) return rest;
    rest.rest = true;
    // Ticks are whole milliseconds of the clock `at` is on; a moment beyond
    // any wait worth a deadline (a day) is as good as never.
    const double nowMs = platform::MonotonicMs();
    if (at - nowMs > 86400000.0) {
        rest.forever = true;
        return rest;
    }
    rest.untilTick = static_cast<uint32_t>(static_cast<uint64_t>(std::ceil(at)));
    return rest;
}

void QVX_main::CallRender() {
    const uint64_t presented = m_render.presentedFrames;
    if (m_renderFunc && !m_windowLost) m_renderFunc();
    m_framePresented = m_render.presentedFrames != presented;
    if (m_frameLog) m_frameLog->EndFrame(CountersForLog());
}

FrameLogCounters QVX_main::CountersForLog() {
    FrameLogCounters counters;
    // A frame not presented counts the draw calls of the identical frame on
    // screen: the column tells what a frame draws, not what reached GL.
    counters.drawCalls = m_render.drawCalls + m_render.drawCallsOfUnchangedFrames;
    counters.presentedFrames = m_render.presentedFrames;
    counters.primitives = m_render.primitiveCount;
    counters.dataLoads = m_dataLoads;
    counters.packReads = m_packReads;
    counters.unlocks = m_textureUnlocks;
    return counters;
}
void QVX_main::ResetFrameInput() {
    // A quick click's release and a press waiting in line take effect now,
    // between frames: the next frame must come to see them.
    m_inputOwedToAFrame = m_input.buttonReleasesWaiting != 0 || !m_input.waiting.empty();
    EndFrameButtons();
    m_input.pressedKey = 0;
    m_input.pressedKeyMs = 0.0;
    m_input.wheel = 0;
    m_input.typedChar = 0;
    m_input.strokeKey = 0;
    m_input.keyModifiers = 0;
    m_input.pressedKeyReleased = false;
    NextWaitingPress(true);
}

// ---- Shell ----------------------------------------------------------------

int QVX_main::System_ShellOpen(const char* target) {
    if (!target) return 0;
    return platform::Spawn("xdg-open", target) ? 42 : 0;
}

bool QVX_main::System_ShellRun(const char* target) { return System_ShellOpen(target) > 32; }

// ---- Random numbers and timers --------------------------------------------

void QVX_main::Rand_Seed(uint32_t seed) { m_seed = seed ? seed : SDL_GetTicks(); }

int QVX_main::Rand_Int(int min, int max) {
    m_seed = m_seed * 214013u + 2531011u;
    uint32_t r = m_seed ^ (m_seed >> 15);
    uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    // The full range gives a span of 0: every value is allowed, so r itself.
    uint32_t offset = span == 0 ? r : r % span;
    return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float QVX_main::Rand_Float(float min, float max) {
    m_seed = m_seed * 214013u + 2531011u;
    float unit = static_cast<float>(m_seed >> 16) * (1.0f / 65535.0f);
    return min + (max - min) * unit;
}

float QVX_main::Timer_Elapsed() { return m_timing.elapsed; }
float QVX_main::Timer_FrameDelta() { return m_timing.delta; }
int QVX_main::Timer_FrameRate() { return m_timing.fps; }

// ---- Log ------------------------------------------------------------------

void QVX_main::Log_Write(const char* format, ...) {
    if (m_logFile.empty()) return;
    std::FILE* file = std::fopen(m_logFile.c_str(), "a");
    if (!file) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}
