// Input area: the event pass, and the per-frame keyboard and mouse queries.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

#include "engine/core/qvx_main.h"
#include "engine/core/x_selection.h"
#include "platform/clock.h"
#include "platform/stop_signal.h"

static_assert(InputState::kKeyCount == SDLK_LAST, "the key table mirrors SDL's");

// How long a paste waits for a selection's owner, for each selection: the
// frame stands still meanwhile, and an owner that answers at all answers at once.
constexpr int kPasteWaitMs = 300;

void QVX_main::InputStart() {
    SDL_EnableKeyRepeat(500, 30);
    SDL_EnableUNICODE(1);
    int available = 0;
    const Uint8* state = SDL_GetKeyState(&available);
    for (int key = 0; key < InputState::kKeyCount; ++key)
        m_input.keyTable[key] = state && key < available ? state[key] : 0;
    m_input.keys = m_input.keyTable;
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
    m_input.strokeKey = 0;
    m_input.pressedKeyMs = 0.0;
    m_input.pressedKeyReleased = false;
    m_input.waiting.clear();
    m_input.buttonsPressedThisFrame = 0;
    m_input.buttonReleasesWaiting = 0;
    m_input.keyModifiers = 0;
    m_input.mouseInside = true;
}

static bool IsModifierKey(int sym) { return sym >= SDLK_RSHIFT && sym <= SDLK_COMPOSE; }

static bool CameWithModifiers(const SDL_keysym& key) {
    return (key.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_META)) != 0;
}

// The modifiers SDL saw with a key press, read from the press itself: a quick
// Ctrl+S can be released before the frame that reports the S asks whether
// Ctrl is held. KMOD_MODE (AltGr) is left out on purpose.
static int KeyModifiers(const SDL_keysym& key) {
    int modifiers = 0;
    if (key.mod & KMOD_SHIFT) modifiers |= KEYMOD_SHIFT;
    if (key.mod & KMOD_CTRL) modifiers |= KEYMOD_CTRL;
    if (key.mod & KMOD_ALT) modifiers |= KEYMOD_ALT;
    return modifiers;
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

// Bit of a button in InputState's button masks; 0 for the wheel and others.
static unsigned ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1u;
    case SDL_BUTTON_MIDDLE: return 2u;
    case SDL_BUTTON_RIGHT: return 4u;
    default: return 0u;
    }
}

void QVX_main::StartKeyWatch() {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWMInfo(&wm) <= 0 || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display) {
        Log_Write("(WW) No X11 window: input is stamped when the event pass reads it");
        return;
    }
    Display* display = wm.info.x11.display;
    m_xDisplay = display;
    m_xFd = ConnectionNumber(display);
    // A held key then sends presses alone, never release-and-press pairs:
    // a pass that reads the window the moment it wakes can never see the
    // release of such a pair without its press and take it for a real one.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    if (!detectable) Log_Write("(WW) The X server cannot report key repeats apart from releases");
    // SDL selects key events on the window the window manager handles.
    std::string why;
    if (m_keyWatch.Start(DisplayString(display), wm.info.x11.wmwindow, &why)) {
        m_stamper.SetKeyWatch(&m_keyWatch);
        Log_Write("Key events are stamped as they arrive, on a thread of their own");
    } else {
        Log_Write("(WW) Key events are stamped when the event pass reads them: %s", why.c_str());
    }
}

void QVX_main::StopKeyWatch() {
    m_stamper.SetKeyWatch(nullptr);
    m_keyWatch.Stop();
    m_xDisplay = nullptr;
    m_xFd = -1;
}

bool QVX_main::HoldsInput() {
    if (m_inputOwedToAFrame) return true;
    if (m_input.left || m_input.middle || m_input.right) return true;
    if (!m_input.waiting.empty() || m_input.buttonReleasesWaiting != 0) return true;
    // A held key repeats (SDL makes the repeats in the event pass) and ends
    // with a release that frames must see in turn.
    return std::any_of(std::begin(m_input.keyTable), std::end(m_input.keyTable), [](uint8_t down) { return down != 0; });
}

void QVX_main::GatherEvents() {
    m_events.clear();
    // SDL reads the window here; its filter stamps and queues each event,
    // going by the X events noted just before.
    m_stamper.NoteQueuedXEvents(m_xDisplay);
    SDL_PumpEvents();
    m_stamper.Take(m_events, m_input.keyTable, InputState::kKeyCount);
    // What SDL kept in its own queue: events pushed by the program, or more
    // than the stamper's queue could hold. Stamped now, which is when this
    // program first sees them.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
        m_events.push_back({event, platform::MonotonicMs()});
}

void QVX_main::PumpEvents() {
    if (StopSignalReceived()) m_quit = true;
    GatherEvents();
    m_input.keys = m_input.keyTable;
    bool tookKeyWithModifiers = false;
    int droppedStrokes = 0;
    for (const StampedEvent& stamped : m_events) {
        const SDL_Event& event = stamped.event;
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
        case SDL_KEYDOWN: {
            const SDL_keysym& key = event.key.keysym;
            const int stroke = IsModifierKey(key.sym) ? 0 : key.sym;
            // The frame already has its keystroke, or its press was a tap
            // already released: this one waits for a later frame instead of
            // replacing it, so that no character of quick typing is lost.
            // A click whose frame has not come yet, or whose release the
            // frames have not seen: the button acts when they see it, and
            // a key after it must come later still.
            const bool clickUnderWay = m_input.buttonsPressedThisFrame != 0 || m_input.buttonReleasesWaiting != 0;
            const bool frameTaken = !m_input.waiting.empty() || m_input.strokeKey != 0 || clickUnderWay ||
                                    (m_input.pressedKey != 0 && m_input.pressedKeyReleased &&
                                     m_input.pressedKey < SDLK_LAST && !IsModifierKey(m_input.pressedKey));
            const int holdFrames = clickUnderWay ? 1 : 0;
            const bool wait = frameTaken && m_input.waiting.size() < InputState::kMaxWaiting;
            if (frameTaken && !wait) droppedStrokes += 1;
            if (!m_input.keyLatch) {
                if (wait) {
                    m_input.waiting.push_back(
                        {key.sym, stroke, key.unicode, KeyModifiers(key), stamped.ms, false, holdFrames});
                } else {
                    m_input.pressedKey = key.sym;
                    m_input.pressedKeyMs = stamped.ms;
                    m_input.pressedKeyReleased = false;
                }
                // A modifier key is reported but never holds the latch: SDL
                // gives its own press no modifier bits, so a latched Ctrl
                // would swallow the S of Ctrl+S for as long as it is held.
                m_input.keyLatch = !IsModifierKey(key.sym);
                m_input.latchWithModifiers = CameWithModifiers(key);
                tookKeyWithModifiers = m_input.latchWithModifiers;
            } else if (wait) {
                m_input.waiting.push_back({0, stroke, key.unicode, KeyModifiers(key), stamped.ms, false, holdFrames});
            }
            if (!wait) {
                m_input.typedChar = key.unicode;
                m_input.strokeKey = stroke;
                m_input.keyModifiers |= KeyModifiers(key);
            }
            break;
        }
        case SDL_KEYUP: {
            // The pressed key stays: a key tapped between two frames is
            // still that frame's press.
            const int sym = event.key.keysym.sym;
            m_input.keyLatch = false;
            if (sym < SDLK_LAST) m_input.releaseMs[sym] = stamped.ms;
            bool marked = false;
            for (auto waiting = m_input.waiting.rbegin(); waiting != m_input.waiting.rend() && !marked; ++waiting) {
                if (waiting->key == sym) waiting->released = marked = true;
            }
            if (!marked && sym == m_input.pressedKey) m_input.pressedKeyReleased = true;
            break;
        }
        case SDL_MOUSEMOTION:
            // The window may be scaled, or the picture letterboxed in it.
            m_view.ToPicture(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                             &m_input.mouseX, &m_input.mouseY);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (unsigned bit = ButtonBit(event.button.button)) {
                m_input.pressedKeyMs = stamped.ms;
                m_input.buttonsPressedThisFrame |= bit;
                m_input.buttonReleasesWaiting &= ~bit;
            }
            switch (event.button.button) {
            case SDL_BUTTON_LEFT: m_input.left = true; m_input.pressedKey = KEY_MOUSE_LEFT; break;
            case SDL_BUTTON_MIDDLE: m_input.middle = true; m_input.pressedKey = KEY_MOUSE_MIDDLE; break;
            case SDL_BUTTON_RIGHT: m_input.right = true; m_input.pressedKey = KEY_MOUSE_RIGHT; break;
            case SDL_BUTTON_WHEELUP: m_input.wheel -= 1; break;
            case SDL_BUTTON_WHEELDOWN: m_input.wheel += 1; break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            unsigned bit = ButtonBit(event.button.button);
            if (!bit) break;
            m_input.releaseMs[ButtonCode(bit)] = stamped.ms;
            if (m_input.buttonsPressedThisFrame & bit) {
                // No frame has seen this button held yet: it is released
                // after the next frame (ResetFrameInput).
                m_input.buttonReleasesWaiting |= bit;
            } else {
                ReleaseButtons(bit);
            }
            break;
        }
        case SDL_QUIT: m_quit = true; break;
        default: break;
        }
    }
    m_tookInput = !m_events.empty();
    m_events.clear();
    if (droppedStrokes > 0)
        Log_Write("(WW) %d keystrokes came while %zu waited for frames: each replaced the frame's", droppedStrokes,
                  InputState::kMaxWaiting);
    // A key combination releases the latch at once, so that its repeats
    // count as new presses.
    if (tookKeyWithModifiers) m_input.keyLatch = false;
}

int QVX_main::ButtonCode(unsigned bit) {
    return bit == 1u ? KEY_MOUSE_LEFT : bit == 2u ? KEY_MOUSE_MIDDLE : KEY_MOUSE_RIGHT;
}

void QVX_main::ReleaseButtons(unsigned bits) {
    if (bits & 1u) m_input.left = false;
    if (bits & 2u) m_input.middle = false;
    if (bits & 4u) m_input.right = false;
}

void QVX_main::EndFrameButtons() {
    ReleaseButtons(m_input.buttonReleasesWaiting);
    m_input.buttonReleasesWaiting = 0;
    m_input.buttonsPressedThisFrame = 0;
}

void QVX_main::NextWaitingPress(bool frameEnds) {
    if (m_input.waiting.empty()) return;
    if (frameEnds && m_input.waiting.front().holdFrames > 0) {
        m_input.waiting.front().holdFrames -= 1;
        return;
    }
    const InputState::WaitingPress next = m_input.waiting.front();
    m_input.waiting.pop_front();
    m_input.pressedKey = next.key;
    m_input.pressedKeyMs = next.key != 0 ? next.ms : 0.0;
    m_input.pressedKeyReleased = next.released;
    m_input.strokeKey = next.strokeKey;
    m_input.typedChar = next.typedChar;
    m_input.keyModifiers = next.modifiers;
}

bool QVX_main::Input_NextStroke() {
    if (m_input.waiting.empty()) return false;
    NextWaitingPress(false);
    return true;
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
double QVX_main::Input_PressedKeyTime() { return m_input.pressedKey != 0 ? m_input.pressedKeyMs : 0.0; }

double QVX_main::Input_ReleaseTime(int key) {
    if (key < 0 || key > KEY_MOUSE_MIDDLE) return 0.0;
    return m_input.releaseMs[key];
}
int QVX_main::Input_TypedChar() { return m_input.typedChar; }
int QVX_main::Input_StrokeKey() { return m_input.strokeKey; }
int QVX_main::Input_KeyModifiers() { return m_input.keyModifiers; }
bool QVX_main::Input_CursorInside() { return m_input.mouseInside; }
int QVX_main::Input_WheelDelta() { return m_input.wheel; }

const char* QVX_main::Input_PasteText() {
    m_pasteText.clear();
    if (!m_xDisplay) return m_pasteText.c_str();
    // Copying from an editor fills CLIPBOARD; selecting text alone, PRIMARY.
    for (const char* selection : {"CLIPBOARD", "PRIMARY"}) {
        std::string why;
        m_pasteText = xselection::ReadText(DisplayString(m_xDisplay), selection, kPasteWaitMs, kPasteLimitBytes, &why);
        if (!why.empty()) Log_Write("(WW) Paste: no text from %s: %s", selection, why.c_str());
        if (!m_pasteText.empty()) break;
    }
    return m_pasteText.c_str();
}
