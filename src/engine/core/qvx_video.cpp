// Video area: the window with its OpenGL context, the mode switch, window
// placement and screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/file_name.h"
#include "engine/core/qvx_main.h"
#include "platform/clock.h"
#include "platform/folders.h"

namespace {

// Mesa unloads its DRI driver whenever the display closes (a mode switch, the
// end of the program). The allocations the driver still holds then look
// leaked to LeakSanitizer, and the next mode loads it all over again. Every
// DRI driver loaded so far is kept mapped for the life of the process.
void KeepGlDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            const std::string suffix = "_dri.so";
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    // Opened outside the walk, which holds the loader's lock; the handles are
    // never closed on purpose.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

ViewTransform QVX_main::ChooseView() {
    const bool desktopKnown = m_desktopWidth > 0 && m_desktopHeight > 0;
    // Full screen is a window over the whole desktop, the monitor's mode left
    // alone: the picture is scaled to fit it.
    if (!m_windowed && desktopKnown) return ViewTransform::Fitted(m_width, m_height, m_desktopWidth, m_desktopHeight);
    if (desktopKnown) {
        float fitting = FittingScale(m_scale, m_width, m_height, m_desktopWidth, m_desktopHeight);
        if (fitting != m_scale) {
            Log_Write("(WW) Scale %.2f does not fit the %d x %d desktop: using %.2f", m_scale, m_desktopWidth,
                      m_desktopHeight, fitting);
            m_scale = fitting;
        }
    }
    return ViewTransform::Windowed(m_width, m_height, m_scale);
}

void QVX_main::ApplyView() {
    MarkScreenChanged();  // a new viewport or scale: the same calls draw another picture
    const PixelRect viewport = m_view.Viewport();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Line widths are window pixels to GL; the renderer's are screen pixels.
    if (m_render.lineWidth > 0.0f) glLineWidth(m_render.lineWidth * m_view.scale);
}

void QVX_main::ResizeWindow() {
    RenderFlush();
    const ViewTransform previous = m_view;
    m_view = ChooseView();
    Log_Write("Resize window to %d x %d (scale %.2f)", m_view.windowWidth, m_view.windowHeight, m_scale);
    const SDL_Surface* screen = SDL_GetVideoSurface();
    const Uint32 flags = screen ? screen->flags & (SDL_OPENGL | SDL_NOFRAME) : SDL_OPENGL;
    const int depth = screen && screen->format ? screen->format->BitsPerPixel : 0;
    // Same flags, new size: SDL resizes the window and keeps the OpenGL
    // context, its textures and the X connection with its queued events.
    if (!SDL_SetVideoMode(m_view.windowWidth, m_view.windowHeight, depth, flags)) {
        Log_Write("  (EE) Unable to set video mode: %s", SDL_GetError());
        // The window keeps the size it had, and so does the picture in it.
        m_view = previous;
        m_scale = previous.scale;
        return;
    }
    System_CenterWindow();
    // The GL driver keeps drawing into buffers of the old size until a
    // buffer swap makes it ask the X server again; the server must have done
    // the resize by then. The one frame shown is cleared, not stale.
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWMInfo(&wm) > 0 && wm.subsystem == SDL_SYSWM_X11) {
        wm.info.x11.lock_func();
        XSync(wm.info.x11.display, False);
        wm.info.x11.unlock_func();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    ApplyView();
}

bool QVX_main::SetVideoMode() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    // Both modes are windows now, so both use the desktop's depth.
    int depth = info && info->vfmt ? info->vfmt->BitsPerPixel : 32;
    Uint32 flags = SDL_OPENGL | (m_windowed ? 0 : SDL_NOFRAME);
    m_view = ChooseView();

    if (depth == 32) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    } else if (depth == 16) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    } else if (depth == 15) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, m_fps == -1 ? 1 : 0);

    SDL_WM_SetCaption(m_caption.empty() ? "REVu Zuzi Vizuzi" : m_caption.c_str(), nullptr);
    if (!m_icon.empty()) {
        SDL_Surface* icon = IMG_Load(m_icon.c_str());
        // Started from elsewhere, the icon still sits beside the executable.
        if (!icon) icon = IMG_Load((m_exeFolder + m_icon).c_str());
        if (icon) {
            SDL_WM_SetIcon(icon, nullptr);
            SDL_FreeSurface(icon);
        }
    }

    Log_Write("Set %s mode %d x %d x %dbpx", m_windowed ? "windowed" : "fullscreen", m_view.windowWidth,
              m_view.windowHeight, m_bpp);
    if (!SDL_SetVideoMode(m_view.windowWidth, m_view.windowHeight, depth, flags)) {
        Log_Write("  (EE) Unable to set video mode: %s", SDL_GetError());
        return false;
    }
    KeepGlDriversLoaded();
    SDL_WM_GrabInput(m_grabInput ? SDL_GRAB_ON : SDL_GRAB_OFF);
    Log_Write("%s", "");
    // Centred, a window of the desktop's size (full screen) sits at its corner.
    System_CenterWindow();

    auto glText = [](GLenum name) {
        const GLubyte* text = glGetString(name);
        return text ? reinterpret_cast<const char*>(text) : "";
    };
    Log_Write("Vendor: %s", glText(GL_VENDOR));
    Log_Write("Renderer: %s", glText(GL_RENDERER));
    Log_Write("Version: %s", glText(GL_VERSION));
    Log_Write("%s", "");
    int swapControl = 0, depthSize = 0;
    SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL, &swapControl);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthSize);
    Log_Write("Swap control: %d", swapControl);
    Log_Write("Depth buffer size: %d", depthSize);
    GLint maxSize = 256;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    Log_Write("Max texture height: %i", maxSize);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    Log_Write("Max texture width: %i", maxSize);
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    Log_Write("Max lights: %i", maxLights);

    DetectGlExtensions();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto availability = [](bool present) { return present ? "available" : "not available"; };
    Log_Write("VBO extension %s", availability(m_render.vboAvailable));
    Log_Write("FBO extension %s", availability(m_render.fboAvailable));
    Log_Write("Non Power of Two extension %s", availability(m_render.npotAvailable));
    if (extensions) {
        std::string list(extensions);
        for (char& c : list)
            if (c == ' ') c = '\n';
        Log_Write("-----------------------------------");
        Log_Write("--- Supported OpenGL extensions ---");
        Log_Write("%s", list.c_str());
        Log_Write("-----------------------------------\n");
    }

    RenderSetup();
    MarkScreenChanged();

    ApplyView();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, m_width, m_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_CULL_FACE);
    if (m_depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Log_Write("%s", "");
    return true;
}

void QVX_main::SwitchVideoMode() {
    const bool wanted = m_windowed;
    Log_Write("\nSwitching videomode to %s.\n", wanted ? "windowed" : "fullscreen");
    // The keys down now were pressed on the window about to go; their
    // releases may reach neither it nor the new one (which the desktop may
    // focus only later). They count as released once the new window takes
    // over, or the next press of a shortcut would look like a held key's
    // repeat and be ignored. SDL finds a key still held down when the new
    // window gets the focus, and passes on none of its repeats.
    std::vector<int> heldKeys;
    for (int key = 0; key < InputState::kKeyCount; ++key)
        if (m_input.keyTable[key]) heldKeys.push_back(key);
    TexturesBeforeModeSwitch();
    RenderRelease();
    StopKeyWatch();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Log_Write("\n\n");
    bool open = OpenVideo();
    if (!open) {
        // Back to the mode that worked a moment ago: the caller reads the
        // flag and finds the switch undone.
        m_windowed = !wanted;
        Log_Write("  (EE) Can't init video in %s mode; back to %s mode", wanted ? "windowed" : "fullscreen",
                  m_windowed ? "windowed" : "fullscreen");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        open = OpenVideo();
    }
    if (!open) {
        Log_Write("  (EE) Can't init video: no window in either mode; the program ends");
        m_windowLost = true;
        m_quit = true;
        return;
    }
    TexturesAfterModeSwitch();
    InputStart();
    StartKeyWatch();
    const double now = platform::MonotonicMs();
    for (int key : heldKeys) m_input.releaseMs[key] = now;
}

bool QVX_main::OpenVideo() {
    // A mode set fails now and then on a loaded X server ("OpenGL not
    // available") and works when asked again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (StartVideoSubsystem() && SetVideoMode()) return true;
    }
    return false;
}

void QVX_main::ApplyCursorAndGrab() {
    SDL_ShowCursor(m_hideMouse ? SDL_DISABLE : SDL_ENABLE);
    SDL_WM_GrabInput(m_grabInput ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

void QVX_main::System_CenterWindow() {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWMInfo(&wm) <= 0 || wm.subsystem != SDL_SYSWM_X11) return;
    Display* display = wm.info.x11.display;
    Window window = wm.info.x11.wmwindow;
    if (!display || !window) return;
    wm.info.x11.lock_func();
    int screen = DefaultScreen(display);
    int desktopW = DisplayWidth(display, screen);
    int desktopH = DisplayHeight(display, screen);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        XMoveWindow(display, window, (desktopW - attributes.width) / 2,
                    (desktopH - attributes.height) / 2);
        XFlush(display);
    }
    wm.info.x11.unlock_func();
}

int QVX_main::WindowId() {
    if (!VideoRunning()) return 0;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWMInfo(&wm) <= 0 || wm.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<int>(wm.info.x11.wmwindow);
}

void QVX_main::System_SaveScreenshot(const char* file) {
    m_lastScreenshot.clear();
    m_screenshotError = "no window";
    if (!VideoRunning()) return;
    std::string path;
    if (file) {
        path = file;
    } else {
        // Beside the program, where a build or an unpacked copy keeps it;
        // an installed program's folder is not the user's to write, so its
        // shots go to the per-user folder instead.
        const bool besideProgram = m_userFolder.empty() || platform::CanWriteIn(m_exeFolder);
        path = (besideProgram ? m_exeFolder : m_userFolder + "/") + ScreenshotFileName(std::time(nullptr));
    }
    if (m_render.recording) {
        // Inside a frame: what it drew so far, as before.
        SubmitRecorded();
    } else {
        // Between frames the back buffer is not the picture on screen: the
        // frame on screen is drawn into it again, unless something changed
        // under it since (then the buffer is read as it is).
        RenderFlush();
        if (!m_render.screenChanged && !m_render.shown.Empty()) {
            ExecuteCommands(m_render.shown, 0);
            RenderFlush();
        }
    }
    MarkScreenChanged();
    // The window as it is, at its real size (bars included in full screen).
    const int width = m_view.windowWidth, height = m_view.windowHeight;
    const int rowBytes = width * 3;
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * height);
    // Ask for unpadded rows so widths whose rows are not a multiple of 4 work too.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (!image) {
        m_screenshotError = SDL_GetError();
        return;
    }
    SDL_LockSurface(image);
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(image->pixels) + static_cast<size_t>(y) * image->pitch,
                    pixels.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes);
    }
    SDL_UnlockSurface(image);
    // The program tells the user where the picture went, so it must know
    // whether it got there.
    errno = 0;
    if (SDL_SaveBMP(image, path.c_str()) == 0) {
        m_lastScreenshot = path;
        m_screenshotError.clear();
    } else {
        // The file's own reason (a folder without rights, a full disk) says
        // more than SDL's "Couldn't open".
        m_screenshotError = errno != 0 ? std::strerror(errno) : SDL_GetError();
        Log_Write("(EE) Screenshot: cannot write %s: %s", path.c_str(), m_screenshotError.c_str());
    }
    SDL_FreeSurface(image);
}
