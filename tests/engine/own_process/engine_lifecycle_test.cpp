// The engine object with real SDL 1.2 and Mesa OpenGL in a private X server:
// start-up, the frame loop, the mode switch and screenshots.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/qvx_main.h"
#include "platform/folders.h"
#include "support/temp_files.h"

namespace {

// Each test gets a new engine whose log lives in a new folder under /tmp, set to 800 x 600 with a
// caption before the test calls System_Initiate itself. TearDown closes and deletes the engine
// before it removes the folder. It also calls System_Close after a test that already closed the
// engine, as ModeSwitchAndCloseAreLogged does.
class EngineLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder name over the XXXXXX in place, so the pattern must be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/lapvane-system-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_log = m_dir + "/engine.log";
        m_engine = new QVX_main();
        m_engine->System_SetText(STATE_LOG_FILE, m_log.c_str());
        m_engine->System_SetNumber(STATE_SCREEN_WIDTH, 800);
        m_engine->System_SetNumber(STATE_SCREEN_HEIGHT, 600);
        m_engine->System_SetText(STATE_CAPTION, "Lapvane test");
    }
    void TearDown() override {
        m_engine->System_Close();
        delete m_engine;
        std::system(("rm -rf " + m_dir).c_str());
    }
    std::string m_dir, m_log;
    QVX_main* m_engine = nullptr;
};

// Frame functions are plain function pointers, so the tests share this state.
int g_frames = 0;
int g_renders = 0;
int g_stopAfter = 0;
// With g_stopAfter at 5, calls one to four return false and the fifth returns true. That is the
// value the loop test expects to end System_Start.
bool CountFrames() { return ++g_frames >= g_stopAfter; }
// Only counts calls; returning false never asks the loop to stop.
bool CountRenders() {
    ++g_renders;
    return false;
}

TEST_F(EngineLifecycle, InitiateLogsTheStartAndRefusesASecondStart) {
    // At this point the engine has neither a frame function nor a started system. The refusal
    // comes from the missing System_Initiate, as the first log line checked below shows.
    EXPECT_FALSE(m_engine->System_Start());  // before System_Initiate
    ASSERT_TRUE(m_engine->System_Initiate());
    EXPECT_FALSE(m_engine->System_Initiate());
    EXPECT_FALSE(m_engine->System_Start());  // no frame function
    std::string log = ReadFile(m_log);
    EXPECT_NE(log.find("System_Start: System_Initiate wasn't called\n"), std::string::npos);
    EXPECT_NE(log.find("System_Start: No frame function defined\n"), std::string::npos);
    // The header box holds the start date and time, so digits are matched by class rather than by
    // value.
    EXPECT_TRUE(std::regex_search(
        log, std::regex(R"(\*\*\*\n\*  \d\d\.\d\d\.\d{4}              \d\d:\d\d  \*\n)")));
    EXPECT_NE(log.find("Initialize SDL-video, v1.2.11\nSet windowed mode 800 x 600 x 32bpx\n\n"
                       "Vendor: "),
              std::string::npos);
    EXPECT_NE(log.find("Non Power of Two extension "), std::string::npos);
    const SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 800);
    EXPECT_EQ(screen->h, 600);
    char caption[64] = {};
    char* title = nullptr;
    // The null second argument skips the icon caption; only the window title is read.
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Lapvane test");
    (void)caption;
}

TEST_F(EngineLifecycle, FrameLoopRunsFrameThenRenderUntilTheFrameFunctionStops) {
    ASSERT_TRUE(m_engine->System_Initiate());
    m_engine->System_SetNumber(STATE_FPS, 60);
    m_engine->System_SetHandler(STATE_FRAME_FUNC, CountFrames);
    m_engine->System_SetHandler(STATE_RENDER_FUNC, CountRenders);
    // The counters are reset after the handlers are set and before System_Start, which returns
    // only once CountFrames returns true.
    g_frames = g_renders = 0;
    g_stopAfter = 5;
    EXPECT_TRUE(m_engine->System_Start());
    EXPECT_EQ(g_frames, 5);
    EXPECT_EQ(g_renders, 4);  // the stopping frame is not rendered
    EXPECT_GT(m_engine->Timer_Elapsed(), 0.0f);
    // Real time here: at least the 16 ms frame, and never a stall's worth.
    EXPECT_GE(m_engine->Timer_FrameDelta(), 0.016f);
    EXPECT_LE(m_engine->Timer_FrameDelta(), 0.2f);
}

TEST_F(EngineLifecycle, ScreenshotHoldsTheClearedColourUnderTheTimeStampedName) {
    ASSERT_TRUE(m_engine->System_Initiate());
    m_engine->Render_Begin(0);
    // The test expects 0x33, 0x66 and 0x99 as red, green and blue, so the low three bytes of this
    // value carry the colour.
    m_engine->Render_Clear(0xFF336699);
    std::string shot = m_dir + "/shot.bmp";
    m_engine->System_SaveScreenshot(shot.c_str());
    EXPECT_EQ(shot, m_engine->System_GetText(STATE_LAST_SCREENSHOT));
    SDL_Surface* image = SDL_LoadBMP(shot.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 800);
    EXPECT_EQ(image->h, 600);
    // The four corners and the centre of the 800 x 600 image.
    const int points[][2] = {{0, 0}, {799, 0}, {400, 300}, {0, 599}, {799, 599}};
    for (const auto& p : points) {
        Uint8 r, g, b;
        // The row start is y times the pitch, then x whole pixels along that row. For example,
        // (799, 0) starts at 799 times BytesPerPixel.
        const Uint8* pixel = static_cast<const Uint8*>(image->pixels) + p[1] * image->pitch +
                             p[0] * image->format->BytesPerPixel;
        // The low three bytes are joined in little-endian order, and SDL_GetRGB decodes them
        // through the image's own masks.
        Uint32 value = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
        SDL_GetRGB(value, image->format, &r, &g, &b);
        EXPECT_EQ(r, 0x33) << p[0] << "," << p[1];
        EXPECT_EQ(g, 0x66);
        EXPECT_EQ(b, 0x99);
    }
    SDL_FreeSurface(image);

    // Without a name: "shot-YYYY.MM.DD-HHMMSS.bmp" beside the executable.
    std::time_t before = std::time(nullptr);
    m_engine->System_SaveScreenshot(nullptr);
    std::string folder = platform::ExecutableFolder();
    bool found = false;
    // Every second from before the save up to now is tried, because the save may cross a second
    // boundary. For example, when a save starts at 12:00:59 and ends at 12:01:00, both names are
    // checked.
    for (std::time_t t = before; t <= std::time(nullptr) && !found; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[64];
        std::snprintf(name, sizeof(name), "shot-%.4d.%.2d.%.2d-%.2d%.2d%.2d.bmp",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
        // Folder and name are joined with no separator, so this relies on the folder text ending
        // in one.
        std::string path = folder + name;
        if (access(path.c_str(), F_OK) == 0) {
            found = true;
            EXPECT_EQ(path, m_engine->System_GetText(STATE_LAST_SCREENSHOT));
            // Removed so that no screenshot stays beside the executable.
            unlink(path.c_str());
        }
    }
    EXPECT_TRUE(found);

    // A file that cannot be written leaves no name to show.
    m_engine->System_SaveScreenshot((m_dir + "/no such folder/shot.bmp").c_str());
    EXPECT_STREQ("", m_engine->System_GetText(STATE_LAST_SCREENSHOT));
}

TEST_F(EngineLifecycle, ModeSwitchAndCloseAreLogged) {
    std::string ini = m_dir + "/engine.ini";
    // The INI path must be set before System_Initiate, like the other settings.
    m_engine->System_SetText(STATE_INI_FILE, ini.c_str());
    ASSERT_TRUE(m_engine->System_Initiate());
    m_engine->Ini_WriteFlag("general", "windowed", false);
    // Clearing the flag switches to full screen, and setting it again switches back. Both switches
    // are looked for in the log below.
    m_engine->System_SetFlag(STATE_WINDOWED, false);
    EXPECT_FALSE(m_engine->System_GetFlag(STATE_WINDOWED));
    m_engine->System_SetFlag(STATE_WINDOWED, true);
    m_engine->System_Close();
    std::string log = ReadFile(m_log);
    size_t toFullScreen = log.find("\nSwitching videomode to fullscreen.\n\n");
    ASSERT_NE(toFullScreen, std::string::npos) << log;
    // Full screen is a window over the whole desktop (the test's X screen).
    EXPECT_NE(log.find("Set fullscreen mode 1024 x 768 x 32bpx", toFullScreen), std::string::npos) << log;
    EXPECT_NE(log.find("Switching videomode to windowed."), std::string::npos);
    // The expected ending is exactly 20 characters long: newline, "Finishing...", newline, "Done."
    // and newline.
    EXPECT_EQ(log.substr(log.size() - 20), "\nFinishing...\nDone.\n");
    // System_Close saves the INI while video runs.
    EXPECT_EQ(ReadFile(ini), "[general]\nwindowed = false\n\n");
}

}  // namespace
