// Program entry: takes the data folder for this copy of the program,
// configures the engine, runs the timing screen, and tears everything down in
// a fixed order so that settings and the session are saved. Exits with 1,
// touching no file, when another copy works on the same data folder.
// `--import FILE` adds another timer's solves to the profile instead,
// `--export FILE` writes them out for another timer or a spreadsheet, and
// `--stats` prints the session's statistics, all without a window; `--help`
// tells how and `--version` which version this is.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/export_command.h"
#include "app/import_command.h"
#include "app/running_copy.h"
#include "app/scrambles_command.h"
#include "app/stats_command.h"
#include "app/panels/notches_tooltip.h"
#include "app/spinlap.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/tooltip.h"
#include "app/window_scale.h"
#include "engine/core/qvx.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/safe_file.h"
#include "session/profile_data.h"

namespace {

// How long a copy that cannot run shows why, when it has no window to bring forward.
constexpr int kMessageSeconds = 5;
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

// The name of the per-user data folder, under the per-user base.
const char* const kDataFolderName = "spinlap";

// The per-user data folder, made if missing, as the timer uses it.
std::string DataFolder(QVX* engine) {
    engine->System_SetText(STATE_USER_FOLDER, kDataFolderName);
    return engine->System_GetText(STATE_USER_FOLDER);
}

// The same folder, left as it is when missing: reading statistics makes
// nothing. Empty when there is no per-user base.
std::string ExistingDataFolder() {
    const std::string base = platform::UserDataBase();
    return base.empty() ? std::string() : base + "/" + kDataFolderName;
}

int Import(const CommandLine& line) {
    QVX* engine = Engine_Acquire();
    const int code = ImportIntoFolder(DataFolder(engine), line.file, line.puzzle, stdout, stderr);
    engine->Engine_Release();
    return code;
}

int Export(const CommandLine& line) {
    QVX* engine = Engine_Acquire();
    const int code =
        ExportFromFolder(DataFolder(engine), line.file, line.format, line.puzzle, line.force, stdout, stderr);
    engine->Engine_Release();
    return code;
}

int Stats(const CommandLine& line) {
    return PrintStatistics(ExistingDataFolder(), line.puzzle, line.json, stdout, stderr);
}

int Scrambles(const CommandLine& line) {
    QVX* engine = Engine_Acquire();
    const RandomInt random = [engine](int min, int max) { return engine->Rand_Int(min, max); };
    const int code =
        PrintScrambles(ExistingDataFolder(), line.scramblePuzzle, line.count, line.kind, random, stdout, stderr);
    engine->Engine_Release();
    return code;
}

int RunTimer() {
    QVX* engine = Engine_Acquire();

    // The paths depend on the per-user folder, so it is set first. Without
    // one (the engine said why on standard error) there is no log, no
    // settings file and no lock: the program runs on defaults and stores
    // nothing, so it cannot overwrite another copy's files.
    const std::string folder = DataFolder(engine);

    // Before the log is opened (which empties it) and anything is written:
    // a second copy must leave the first one's files alone.
    std::unique_ptr<CFolderLock> lock;
    if (!folder.empty()) {
        lock = std::make_unique<CFolderLock>(folder);
        if (!lock->MayRun()) {
            engine->Engine_Release();
            // Started again from the menu: the running copy comes to the front.
            if (lock->GetState() == CFolderLock::State::HeldByOther &&
                BringWindowForward(WindowOfLine(lock->ReadPublished())))
                return 0;
            std::fprintf(stderr, "Lapvane: %s\n", lock->GetMessage().c_str());
            ShowMessageWindow("Lapvane: " + lock->GetMessage(), kMessageSeconds);
            return 1;
        }
        if (!lock->GetMessage().empty()) std::fprintf(stderr, "Lapvane: %s\n", lock->GetMessage().c_str());

        // The log goes where this run's solves go: a folder that cannot
        // be written would lose the lines that say where they went.
        std::string logFolder = folder;
        if (!platform::WriteProblemIn(folder).empty()) {
            const std::string fallback = platform::FallbackFolder();
            if (!fallback.empty()) logFolder = fallback;
        }
        std::string logPath = logFolder + "/spinlap.log";
        engine->System_SetText(STATE_LOG_FILE, logPath.c_str());
        std::string iniPath = folder + "/spinlap.ini";
        timespec start {};
        clock_gettime(CLOCK_REALTIME, &start);
        safefile::RemoveStaleTemporaries(iniPath, start);  // an interrupted save's
        engine->System_SetText(STATE_INI_FILE, iniPath.c_str());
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
        // A second copy finds this window here, to bring it to the front.
        if (lock) lock->Publish(WindowLine(static_cast<unsigned long>(engine->System_GetNumber(STATE_WINDOW_ID))));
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
        const bool windowLost = engine->System_GetFlag(STATE_WINDOW_LOST);
        engine->System_Close();
        if (windowLost) {
            // Saved above with the screen; the lock goes with this function.
            const std::string message =
                "Lapvane: the window could not be made again after a switch of the window mode, so the program "
                "ended; your solves are saved";
            std::fprintf(stderr, "%s\n", message.c_str());
            engine->Engine_Release();
            ShowMessageWindow(message, kMessageSeconds);
            return 1;
        }
    } else {
        // The engine said why on standard error; a start from a menu shows it.
        engine->Engine_Release();
        ShowMessageWindow("Lapvane: no window could be made (see the log for why)", kMessageSeconds);
        return 1;
    }
    engine->Engine_Release();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help: std::fputs(kUsage, stdout); return 0;
    case CommandLine::Action::Version: std::fputs(kVersionLine, stdout); return 0;
    case CommandLine::Action::Wrong: std::fprintf(stderr, "Lapvane: %s\n%s", line.error.c_str(), kUsage); return 2;
    case CommandLine::Action::Import: return Import(line);
    case CommandLine::Action::Export: return Export(line);
    case CommandLine::Action::Stats: return Stats(line);
    case CommandLine::Action::Scrambles: return Scrambles(line);
    case CommandLine::Action::Run: break;
    }
    return RunTimer();
}
