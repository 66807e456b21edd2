// Input area: the event pass, and the per-frame keyboard and mouse queries.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "engine/core/qvx_main.h"
#include "engine/core/stop_signal.h"

void QVX_main::InputStart() {
    SDL_EnableKeyRepeat(500, 30);
    SDL_EnableUNICODE(1);
    m_input.keys = SDL_GetKeyState(nullptr);
    SDL_ShowCursor(m_hideMouse ? SDL_DISABLE : SDL_ENABLE);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    float pictureX = 0.0f, pictureY = 0.0f;
    m_view.ToPicture(static_cast<float>(x), static_cast<float>(y), &pictureX, &pictureY);
    Input_SetCursor(pictureX, pictureY);
    m_input.left = m_input.middle = m_input.right = false;
    m_input.keyLatch = false;
    m_input.latchWithModifiers = false;
    m_input.pressedKey = 0;
    m_input.wheel = 0;
    m_input.typedChar = 0;
    m_input.mouseInside = true;
}

static bool CameWithModifiers(const SDL_keysym& key) {
    return (key.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_META)) != 0;
}

static void RestoreNativeWindow() {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWMInfo(&wm) <= 0 || wm.subsystem != SDL_SYSWM_X11) return;
    wm.info.x11.lock_func();
    XMapRaised(wm.info.x11.display, wm.info.x11.wmwindow);
    XFlush(wm.info.x11.display);
    wm.info.x11.unlock_func();
}

void QVX_main::PumpEvents() {
    if (StopSignalReceived()) m_quit = true;
    m_input.keys = SDL_GetKeyState(nullptr);
    bool tookKeyWithModifiers = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_VIDEOEXPOSE: MarkScreenChanged(); break;
        case SDL_ACTIVEEVENT: {
            // Restored, refocused, or the pointer came and went: drawn anew.
            MarkScreenChanged();
            const SDL_ActiveEvent& a = event.active;
            if (a.state == SDL_APPMOUSEFOCUS) {
                m_input.mouseInside = a.gain != 0;
                break;
            }
            if (!m_windowed && !a.gain && (a.state & SDL_APPINPUTFOCUS) &&
                (a.state & SDL_APPACTIVE)) {
                RestoreNativeWindow();
                if (m_focusGainFunc) m_focusGainFunc();
            }
            m_active = a.gain != 0;
            if (a.gain) {
                if (m_focusGainFunc) m_focusGainFunc();
            } else if (m_focusLostFunc) {
                m_focusLostFunc();
            }
            break;
        }
        case SDL_KEYDOWN:
            if (!m_input.keyLatch) {
                m_input.pressedKey = event.key.keysym.sym;
                // A modifier key is reported but never holds the latch: SDL
                // gives its own press no modifier bits, so a latched Ctrl
                // would swallow the S of Ctrl+S for as long as it is held.
                bool modifierKey = event.key.keysym.sym >= SDLK_RSHIFT &&
                                   event.key.keysym.sym <= SDLK_COMPOSE;
                m_input.keyLatch = !modifierKey;
                m_input.latchWithModifiers = CameWithModifiers(event.key.keysym);
                tookKeyWithModifiers = m_input.latchWithModifiers;
            }
            m_input.typedChar = event.key.keysym.unicode;
            break;
        case SDL_KEYUP:
            m_input.keyLatch = false;
            m_input.pressedKey = 0;
            break;
        case SDL_MOUSEMOTION:
            // The window may be scaled, or the picture letterboxed in it.
            m_view.ToPicture(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                             &m_input.mouseX, &m_input.mouseY);
            break;
        case SDL_MOUSEBUTTONDOWN:
            switch (event.button.button) {
            case SDL_BUTTON_LEFT: m_input.left = true; m_input.pressedKey = KEY_MOUSE_LEFT; break;
            case SDL_BUTTON_MIDDLE: m_input.middle = true; m_input.pressedKey = KEY_MOUSE_MIDDLE; break;
            case SDL_BUTTON_RIGHT: m_input.right = true; m_input.pressedKey = KEY_MOUSE_RIGHT; break;
            case SDL_BUTTON_WHEELUP: m_input.wheel -= 1; break;
            case SDL_BUTTON_WHEELDOWN: m_input.wheel += 1; break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            switch (event.button.button) {
            case SDL_BUTTON_LEFT: m_input.left = false; break;
            case SDL_BUTTON_MIDDLE: m_input.middle = false; break;
            case SDL_BUTTON_RIGHT: m_input.right = false; break;
            default: break;
            }
            break;
        case SDL_QUIT: m_quit = true; break;
        default: break;
        }
    }
    // A key combination releases the latch at once, so that its repeats
    // count as new presses.
    if (tookKeyWithModifiers) m_input.keyLatch = false;
}

void QVX_main::Input_GetCursor(float* x, float* y) {
    if (x) *x = m_input.mouseX;
    if (y) *y = m_input.mouseY;
}

void QVX_main::Input_SetCursor(float x, float y) {
    if (!VideoRunning()) return;
    float windowX = 0.0f, windowY = 0.0f;
    m_view.ToWindow(x, y, &windowX, &windowY);
    SDL_WarpMouse(static_cast<Uint16>(static_cast<int>(windowX)), static_cast<Uint16>(static_cast<int>(windowY)));
}

bool QVX_main::Input_IsDown(int key) {
    switch (key) {
    case KEY_MOUSE_LEFT: return m_input.left;
    case KEY_MOUSE_RIGHT: return m_input.right;
    case KEY_MOUSE_MIDDLE: return m_input.middle;
    default: break;
    }
    if (!m_input.keys || key < 0 || key > KEY_LAST) return false;
    auto either = [this](int a, int b) { return m_input.keys[a] || m_input.keys[b]; };
    switch (key) {
    case KEY_ANY_SHIFT: return either(SDLK_RSHIFT, SDLK_LSHIFT);
    case KEY_ANY_ALT: return either(SDLK_RALT, SDLK_LALT);
    case KEY_ANY_CTRL: return either(SDLK_RCTRL, SDLK_LCTRL);
    case KEY_ANY_SUPER: return either(SDLK_LSUPER, SDLK_RSUPER);
    case KEY_ANY_META: return either(SDLK_RMETA, SDLK_LMETA);
    default: break;
    }
    if (key >= SDLK_LAST) return false;
    return m_input.keys[key] != 0;
}

bool QVX_main::Input_IsHeld(int key) { return Input_IsDown(key); }
bool QVX_main::Input_IsUp(int key) { return !Input_IsDown(key); }

const char* QVX_main::Input_KeyName(int key) {
    if (key < 0 || key >= SDLK_LAST) return "unknown key";
    return SDL_GetKeyName(static_cast<SDLKey>(key));
}

int QVX_main::Input_PressedKey() { return m_input.pressedKey; }
int QVX_main::Input_TypedChar() { return m_input.typedChar; }
bool QVX_main::Input_CursorInside() { return m_input.mouseInside; }
int QVX_main::Input_WheelDelta() { return m_input.wheel; }
