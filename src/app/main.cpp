// Program entry: configures the engine, runs the timing screen, and tears
// everything down in a fixed order so that settings and the session are saved.
#include <cstdint>
#include <string>

#include "app/notches_tooltip.h"
#include "app/spinlap.h"
#include "app/window_scale.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/tooltip.h"
#include "engine/core/qvx.h"
#include "session/profile_data.h"

namespace {
CSpinLap* g_spinLap = nullptr;  // set once the screen exists

bool FrameFunc() { return g_spinLap->Frame(); }

bool RenderFunc() {
    g_spinLap->Render();
    return false;
}

bool CanLoad(QVX* engine, const char* name) {
    uint32_t size = 0;
    void* data = engine->Data_Load(name, &size);
    if (!data) return false;
    engine->Data_Free(data);
    return true;
}
}  // namespace

int main() {
    QVX* engine = Engine_Acquire();

    // The paths depend on the per-user folder, so it is set first. Without
    // one (the engine said why on standard error) there is no log and no
    // settings file: the program runs on defaults and stores nothing.
    engine->System_SetText(STATE_USER_FOLDER, "spinlap");
    const std::string userFolder = engine->System_GetText(STATE_USER_FOLDER);
    if (!userFolder.empty()) {
        engine->System_SetText(STATE_LOG_FILE, (userFolder + "/spinlap.log").c_str());
        engine->System_SetText(STATE_INI_FILE, (userFolder + "/spinlap.ini").c_str());
    }

    engine->System_SetHandler(STATE_FRAME_FUNC, FrameFunc);
    engine->System_SetHandler(STATE_RENDER_FUNC, RenderFunc);
    engine->System_SetText(STATE_CAPTION, "Lapvane");
    engine->System_SetText(STATE_ICON, "icons/spinlap.png");
    engine->System_SetNumber(STATE_SCREEN_WIDTH, 800);
    engine->System_SetNumber(STATE_SCREEN_HEIGHT, 600);
    engine->System_SetNumber(STATE_SCREEN_BPP, 32);
    engine->System_SetFlag(STATE_WINDOWED, engine->Ini_ReadFlag("general", "windowed", true));
    window_scale::Load(engine);
    engine->System_SetFlag(STATE_DONT_SUSPEND, true);
    engine->System_SetFlag(STATE_HIDE_MOUSE, true);
    engine->System_SetFlag(STATE_USE_SOUND, true);
    engine->System_SetNumber(STATE_FPS, 60);

    // The password is a setting so that a pack built with another one can be
    // used; the default is the one the build gives the pack.
    std::string password =
        engine->Ini_ReadText("general", "pack_password", LAPVANE_PACK_PASSWORD);
    // Without its pack the program runs on a black screen, and the log would
    // only list missing resources: it says first why they are missing.
    if (!engine->Pack_Attach("spinlap.pak", password.c_str())) {
        engine->Log_Write("(EE) Resource pack spinlap.pak not found beside the program");
    } else if (!CanLoad(engine, "res/resources")) {
        engine->Log_Write("(EE) Resource pack spinlap.pak cannot be read: it is damaged, or its password "
                          "is not the one of the \"pack_password\" setting");
    }

    if (engine->System_Initiate()) {
        g_spinLap = new CSpinLap();
        engine->System_Start();
        delete g_spinLap;
        g_spinLap = nullptr;

        // The shared objects go in a fixed order; each accessor creates its
        // object on first use, so one never used is made and destroyed here.
        CComments::Instance();
        CComments::DestroyInstance();
        CDialogConfirmation::Instance();
        CDialogConfirmation::DestroyInstance();
        CNotchesTooltip::Instance();
        CNotchesTooltip::DestroyInstance();
        CProfileData::Instance();
        CProfileData::DestroyInstance();
        CTooltip::Instance();
        CTooltip::DestroyInstance();

        engine->Ini_WriteFlag("general", "windowed", engine->System_GetFlag(STATE_WINDOWED));
        window_scale::Store(engine);
        engine->System_Close();
    }
    engine->Engine_Release();
    return 0;
}
