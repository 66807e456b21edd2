// Alt+Return in the real engine and a private X server, pressed the way a
// person presses it: Alt held, Return tapped, both let go, again. A switch
// replaces the window, and a window manager gives the new one the focus only
// a moment later: keys let go meanwhile reach no window. Every press
// must switch all the same, and a press held through a switch must switch
// once.
#include <SDL.h>
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/shortcuts.h"
#include "engine/core/qvx_main.h"
#include "support/temp_files.h"

namespace {

// The frame function is a plain function pointer: the test and the frame
// share these.
QVX_main* g_engine = nullptr;
CShortcuts* g_shortcuts = nullptr;
std::atomic<int> g_switches{0};
std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_stop{false};
std::atomic<bool> g_failedSwitch{false};

bool Frame() {
    const bool before = g_engine->System_GetFlag(STATE_WINDOWED);
    const CShortcuts::Actions actions = g_shortcuts->Update(*g_engine);
    if (actions.modeSwitchFailed) g_failedSwitch = true;
    if (g_engine->System_GetFlag(STATE_WINDOWED) != before) {
        g_window = static_cast<unsigned long>(g_engine->System_GetNumber(STATE_WINDOW_ID));
        ++g_switches;
    }
    return g_stop;
}

bool Render() { return false; }

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The part of a window manager the test needs: it gives a window the
// keyboard focus, and when that window goes, nobody has it (RevertToNone)
// until the manager focuses the program's new window a moment later. SDL
// sees neither the loss of the focus (its connection is closed with the old
// window) nor the keys let go meanwhile.
class Desktop {
public:
    Desktop() : m_display(XOpenDisplay(nullptr)) {}
    ~Desktop() {
        if (m_display) XCloseDisplay(m_display);
    }
    bool Ready() const { return m_display != nullptr; }

    // Waits until `window` can take the focus (it is mapped), then gives it.
    bool Focus(unsigned long window) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            XWindowAttributes attributes;
            XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            const bool viewable = XGetWindowAttributes(m_display, window, &attributes) != 0 &&
                                  attributes.map_state == IsViewable;
            if (viewable) XSetInputFocus(m_display, window, RevertToNone, CurrentTime);
            XSync(m_display, False);
            XSetErrorHandler(previous);
            if (viewable) return true;
            Sleep(10);
        }
        return false;
    }

private:
    Display* m_display;
};

class ModeSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = new QVX_main();
        m_engine->System_SetText(STATE_LOG_FILE, m_dir.File("engine.log").c_str());
        m_engine->System_SetNumber(STATE_SCREEN_WIDTH, 800);
        m_engine->System_SetNumber(STATE_SCREEN_HEIGHT, 600);
        m_engine->System_SetText(STATE_CAPTION, "Lapvane test");
        m_engine->System_SetHandler(STATE_FRAME_FUNC, Frame);
        m_engine->System_SetHandler(STATE_RENDER_FUNC, Render);
        m_engine->System_SetNumber(STATE_FPS, 60);
        g_engine = m_engine;
        g_shortcuts = &m_shortcuts;
        g_switches = 0;
        g_stop = false;
        g_failedSwitch = false;
    }
    void TearDown() override {
        m_engine->System_Close();
        delete m_engine;
    }

    TempFolder m_dir;
    CShortcuts m_shortcuts;
    QVX_main* m_engine = nullptr;
};

// Waits for the count of switches to reach `count`; false after 5 s.
bool WaitForSwitches(int count) {
    for (int i = 0; i < 500 && g_switches < count; ++i) Sleep(10);
    return g_switches >= count;
}

TEST_F(ModeSwitch, EveryAltReturnSwitchesThoughItsReleasesReachNoWindow) {
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    ASSERT_TRUE(m_engine->System_Initiate());
    g_window = static_cast<unsigned long>(m_engine->System_GetNumber(STATE_WINDOW_ID));
    constexpr int kPresses = 30;
    std::vector<int> missed;
    std::thread person([&] {
        for (int press = 1; press <= kPresses; ++press) {
            if (!desktop.Focus(g_window)) break;
            Sleep(150);
            const int before = g_switches;
            Xdotool("keydown Alt_L");
            Sleep(40);
            Xdotool("keydown Return");
            const bool switched = WaitForSwitches(before + 1);
            // The old window is gone and the desktop has not focused the new
            // one yet: the releases reach no window.
            Sleep(30);
            Xdotool("keyup Return");
            Sleep(40);
            Xdotool("keyup Alt_L");
            Sleep(100);
            if (!switched) {
                missed.push_back(press);
                if (missed.size() > 3) break;
            }
        }
        // Once more, held for longer than the keyboard's repeat delay with
        // the new window focused at once: one switch, not one per repeat.
        const int before = g_switches;
        desktop.Focus(g_window);
        Xdotool("keydown Alt_L");
        Sleep(40);
        Xdotool("keydown Return");
        WaitForSwitches(before + 1);
        desktop.Focus(g_window);
        Sleep(1200);
        Xdotool("keyup Return");
        Xdotool("keyup Alt_L");
        Sleep(300);
        g_stop = true;
        desktop.Focus(g_window);
        Xdotool("key shift");  // a frame to see the stop
    });
    m_engine->System_Start();
    person.join();
    EXPECT_TRUE(missed.empty()) << "presses that did not switch: " << ::testing::PrintToString(missed);
    EXPECT_EQ(g_switches, kPresses + 1);
    EXPECT_FALSE(g_failedSwitch);
    EXPECT_FALSE(m_engine->System_GetFlag(STATE_WINDOW_LOST));
}

}  // namespace
