// The engine alone, set up as the program sets it up (800 x 600 window, sound
// on, don't suspend, 60 frames per second) with a frame that only clears the
// screen. Whole-program benchmarks run it in the same session as the program
// and quote the program's figures against it: start-up beyond what SDL, the
// GL context and audio cost anyway, and CPU beyond what the frame-loop rules
// (1 ms sleeps, a spin over the last 3 ms) and a buffer swap cost anyway.
//
//   bench_engine_baseline [seconds]    runs that long (default 1), then ends;
//                                      0 ends after the first frame
//
// With LAPVANE_FRAME_LOG set it writes the same frame log as the program.
#include <cstdlib>

#include "engine/core/qvx.h"

namespace {
QVX* g_engine = nullptr;
float g_seconds = 1.0f;
int g_frames = 0;

// At least one frame is always drawn, so "0" measures start-up alone.
bool Frame() { return ++g_frames > 1 && g_engine->Timer_Elapsed() >= g_seconds; }

bool Render() {
    g_engine->Render_Begin(0);
    g_engine->Render_Clear(0xFF1B1F27u);
    g_engine->Render_End();
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_seconds = static_cast<float>(std::atof(argv[1]));
    g_engine = Engine_Acquire();
    g_engine->System_SetHandler(STATE_FRAME_FUNC, Frame);
    g_engine->System_SetHandler(STATE_RENDER_FUNC, Render);
    g_engine->System_SetText(STATE_CAPTION, "Lapvane baseline");
    g_engine->System_SetNumber(STATE_SCREEN_WIDTH, 800);
    g_engine->System_SetNumber(STATE_SCREEN_HEIGHT, 600);
    g_engine->System_SetNumber(STATE_SCREEN_BPP, 32);
    g_engine->System_SetFlag(STATE_WINDOWED, true);
    g_engine->System_SetFlag(STATE_DONT_SUSPEND, true);
    g_engine->System_SetFlag(STATE_HIDE_MOUSE, true);
    g_engine->System_SetFlag(STATE_USE_SOUND, true);
    g_engine->System_SetNumber(STATE_FPS, 60);
    if (g_engine->System_Initiate()) {
        g_engine->System_Start();
        g_engine->System_Close();
    }
    g_engine->Engine_Release();
    return 0;
}
