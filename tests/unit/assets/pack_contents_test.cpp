// The built resource pack through the real engine and the real resource
// manager: each of the program's eight scripts loads from spinlap.pak, every
// name the program fetches is there with its kind, and nothing is logged as
// an error. Also: the pack opens only with its password, and a missing or
// damaged pack is survived with a log line.
//
// Textures need a GL context, so the engine opens a real window. Without a
// display, the test starts its own Xvfb server for the duration of the run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qvx.h"
#include "helpers/qvxAnimation.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "platform/folders.h"
#include "resources/resource_manager.h"
#include "support/temp_files.h"

namespace {

constexpr const char* kPack = "spinlap.pak";
// Bounds that every Layout rectangle and every placed sprite must fit. They match the 800 x 600
// window that SetUp opens.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

// Set once by the global environment before any test runs and released in its TearDown. Every test
// shares this one engine and its attached pack.
QVX* g_engine = nullptr;
// Named with the process id, so runs beside the same executable do not write to one log.
std::string g_logPath;

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// The log's current length in bytes. Pass it to LogSince to get only the lines written afterwards.
size_t LogMark() { return ReadFile(g_logPath).size(); }

// Splits the log from `mark` on into lines without their '\n'. A mark past the end gives no lines,
// and a last line without '\n' is still returned.
std::vector<std::string> LogSince(size_t mark) {
    std::string text = ReadFile(g_logPath);
    std::vector<std::string> lines;
    size_t start = std::min(mark, text.size());
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Lines that mean a resource did not load: errors, and the script parser's
// diagnostics ("<script>, line <n>: ...") and missing scripts.
std::vector<std::string> Complaints(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // Any one of the four markers is enough, and a line matching several is kept once.
        if (line.find("(EE)") != std::string::npos || line.find(", line ") != std::string::npos ||
            line.find("not found") != std::string::npos || line.find("EE:") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

// A private X server, started only when the test has no display.
class PrivateXServer {
public:
    // Starts Xvfb with -displayfd pointing at a pipe's write end. The child closes the read end
    // and execs; if Xvfb cannot be run, it exits with 127 without writing anything.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent closes its copy of the write end. If the child dies without writing, the read
        // below then sees end of file instead of waiting forever.
        close(fds[1]);
        // fork failed, so there is no child to wait for; the read end is closed and Start reports
        // failure.
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (number.empty()) return false;
        // Overwrites DISPLAY for this process, so the engine's window opens on the private server.
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    // Only a forked child is terminated and reaped; m_pid stays -1 when Start was never called,
    // and is negative when fork failed.
    ~PrivateXServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// Passed as STATE_FRAME_FUNC. No test here runs a frame loop, so it only fills that setting.
bool ReturnFalse() { return false; }

class RealEngineEnvironment : public ::testing::Environment {
public:
    // The order matters: a display must exist before System_Initiate opens its window. A failed
    // ASSERT returns from SetUp early, and TearDown copes with g_engine still being null.
    void SetUp() override {
        const char* display = getenv("DISPLAY");
        if (!display || !*display) {
            m_server = std::make_unique<PrivateXServer>();
            ASSERT_TRUE(m_server->Start()) << "no display and Xvfb could not be started";
        }
        // The last argument 0 keeps an audio driver the caller has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(FileExists(platform::ExecutableFolder() + kPack))
            << "no " << kPack << " beside the test: build the resource_pack target first";
        // Nothing beside the executable may answer for the pack: the disk is
        // searched after the packs.
        ASSERT_FALSE(FileExists(platform::ExecutableFolder() + "res/resources"));

        // Lives beside the executable, as unit_pack_<pid>.log, and is deleted in TearDown.
        g_logPath = platform::ExecutableFolder() + "unit_pack_" + std::to_string(getpid()) + ".log";
        g_engine = Engine_Acquire();
        g_engine->System_SetText(STATE_LOG_FILE, g_logPath.c_str());
        g_engine->System_SetText(STATE_CAPTION, "Lapvane pack test");
        g_engine->System_SetNumber(STATE_SCREEN_WIDTH, 800);
        g_engine->System_SetNumber(STATE_SCREEN_HEIGHT, 600);
        g_engine->System_SetNumber(STATE_SCREEN_BPP, 32);
        g_engine->System_SetFlag(STATE_WINDOWED, true);
        g_engine->System_SetFlag(STATE_USE_SOUND, true);
        g_engine->System_SetHandler(STATE_FRAME_FUNC, ReturnFalse);
        // An X server now and then refuses its first connection; a few
        // attempts keep that from failing the whole program.
        bool initiated = false;
        // Up to five attempts, with a 200 ms pause before each retry.
        for (int attempt = 0; attempt < 5 && !initiated; ++attempt) {
            if (attempt > 0) usleep(200 * 1000);
            initiated = g_engine->System_Initiate();
        }
        ASSERT_TRUE(initiated) << "the engine did not start; see " << g_logPath;
        // Attaching succeeds even with a wrong password, as OpensOnlyWithItsPassword shows. This
        // only proves the file was found; the script tests prove it can be read.
        ASSERT_TRUE(g_engine->Pack_Attach(kPack, LAPVANE_PACK_PASSWORD));
    }

    // The engine is closed and released before its log file is deleted, and the X server its
    // window used is stopped last.
    void TearDown() override {
        if (g_engine) {
            g_engine->System_Close();
            g_engine->Engine_Release();
            g_engine = nullptr;
        }
        std::remove(g_logPath.c_str());
        m_server.reset();
    }

private:
    std::unique_ptr<PrivateXServer> m_server;
};

// Registering during static initialisation makes gtest call SetUp once before all tests and
// TearDown once after them; gtest owns the object. The pointer is kept only so the call has a
// place to run.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new RealEngineEnvironment);

// ---- What the program fetches from each script -----------------------------

enum class Kind {
    Sprite,   // drawn: must have its image
    Layout,   // a rectangle read from the sprite's texture rectangle
    Font,
    Sound,
    Button,   // an animation with normal, hovered and pressed frames
    Icons,    // one frame per puzzle type
};

// One fetched name. `card` is set only for Layout names whose rectangle must also fit inside that
// sprite's width and height.
struct Name {
    Kind kind;
    const char* name;
    const char* card = nullptr;  // a layout rectangle relative to this sprite
};

// `path` is what qvxResourceManager is built with; `names` lists what the program fetches from
// that script.
struct Script {
    const char* path;
    std::vector<Name> names;
};

// Lets gtest print each parameter by its script path in failure messages instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Script& script) { return out << script.path; }

// The parameterized suite runs once per entry. A name such as sprBlack appears under several
// scripts because each script is read by its own manager.
const std::vector<Script> kScripts = {
    {"res/resources",
     {{Kind::Sprite, "sprCursor"}, {Kind::Sprite, "sprBackground"}, {Kind::Sprite, "sprLogoJX"},
      {Kind::Sprite, "sprLogoVQ"}, {Kind::Font, "fntScramble"}, {Kind::Font, "fntTimerBig"},
      {Kind::Font, "fntTimerSmall"}, {Kind::Font, "fntTitle"}, {Kind::Font, "fntTitle2"},
      {Kind::Font, "fntVersion"}, {Kind::Sound, "effStart"}, {Kind::Sound, "effGetReady"},
      {Kind::Button, "btnScramble"}, {Kind::Button, "btnMode"}, {Kind::Button, "btnOptions"},
      {Kind::Button, "btnExit"}, {Kind::Layout, "posMode"}, {Kind::Sprite, "sprStatsPanel"},
      {Kind::Font, "fntStatLabel"}, {Kind::Font, "fntScrambleSmall"}, {Kind::Layout, "posScramblePicture"}}},
    {"res/statistics/resources",
     {{Kind::Sprite, "sprBlack"}, {Kind::Sprite, "sprPanel"}, {Kind::Layout, "posTable"},
      {Kind::Layout, "posHistogram"}, {Kind::Layout, "posTrend"}, {Kind::Font, "fntHead"},
      {Kind::Font, "fntValue"}, {Kind::Font, "fntLabel"}, {Kind::Font, "fntSmall"},
      {Kind::Button, "btnClose"}}},
    {"res/notches/resources",
     {{Kind::Sprite, "sprNotchBg"}, {Kind::Sprite, "sprStrikeout"}, {Kind::Font, "fntTimer"},
      {Kind::Font, "fntCount"}, {Kind::Button, "btnPL2"}, {Kind::Button, "btnDNF"},
      {Kind::Button, "btnDEL"}, {Kind::Button, "btnUp"}, {Kind::Button, "btnDn"},
      {Kind::Button, "btnScroll"}}},
    {"res/chart/resources",
     {{Kind::Sprite, "sprDot"}, {Kind::Sprite, "sprSquare"}, {Kind::Layout, "posChart"},
      {Kind::Font, "fntFont"}}},
    {"res/puzzles/resources",
     {{Kind::Sprite, "sprSelection"}, {Kind::Sprite, "sprMaskUp"}, {Kind::Sprite, "sprMaskDn"},
      {Kind::Icons, "animPuzzles"}, {Kind::Button, "btnPrev"}, {Kind::Button, "btnNext"}}},
    {"res/comments/resources",
     {{Kind::Sprite, "sprBlack"}, {Kind::Sprite, "sprDialog"}, {Kind::Layout, "textBox"},
      {Kind::Font, "fntTitle"}, {Kind::Button, "btnOk"}, {Kind::Button, "btnCancel"}}},
    {"res/confirmation/resources",
     {{Kind::Sprite, "sprBlack"}, {Kind::Sprite, "sprDialog"}, {Kind::Layout, "textBox"},
      {Kind::Font, "fntTitle"}, {Kind::Button, "btnYes"}, {Kind::Button, "btnNo"}}},
    {"res/tooltip/tooltip.res",
     {{Kind::Sprite, "sprTooltip"}, {Kind::Layout, "posText", "sprTooltip"}, {Kind::Font, "fntFont"}}},
    {"res/tooltip/notchestooltip.res",
     {{Kind::Sprite, "sprTooltip"}, {Kind::Layout, "posComments", "sprTooltip"},
      {Kind::Font, "fntSmall"}, {Kind::Font, "fntScramble"}}},
    {"res/tooltip/windowcard.res",
     {{Kind::Sprite, "sprCard"}, {Kind::Layout, "posText", "sprCard"}, {Kind::Font, "fntTitle"},
      {Kind::Font, "fntTimes"}}},
    {"res/tooltip/solvemenu.res",
     {{Kind::Sprite, "sprCard"}, {Kind::Layout, "posMenu"}, {Kind::Layout, "posTitle", "posMenu"},
      {Kind::Layout, "posEntry", "posMenu"}, {Kind::Font, "fntTitle"}, {Kind::Font, "fntEntry"}}},
};

struct Rect {
    float x, y, w, h;
};

// Layout names are read only through this rectangle, which GetTextureRect fills as x, y, width and
// height.
Rect TextureRect(const qvxSprite& sprite) {
    Rect r{};
    sprite.GetTextureRect(&r.x, &r.y, &r.w, &r.h);
    return r;
}

class PackScriptTest : public ::testing::TestWithParam<Script> {};

// The mark is taken before the manager is built, so parse diagnostics from loading the script
// count as complaints too.
TEST_P(PackScriptTest, ServesEveryNameTheProgramFetchesWithoutAnError) {
    const Script& script = GetParam();
    size_t mark = LogMark();
    qvxResourceManager resources(script.path);

    for (const Name& entry : script.names) {
        SCOPED_TRACE(entry.name);
        switch (entry.kind) {
        case Kind::Sprite: {
            qvxSprite* sprite = resources.GetSprite(entry.name);
            ASSERT_NE(sprite, nullptr);
            EXPECT_NE(sprite->GetTexture(), nullptr) << "a drawn sprite without its image";
            EXPECT_GT(sprite->GetWidth(), 0.0f);
            EXPECT_GT(sprite->GetHeight(), 0.0f);
            break;
        }
        case Kind::Layout: {
            qvxSprite* sprite = resources.GetSprite(entry.name);
            ASSERT_NE(sprite, nullptr);
            // A rectangle of 10, 7, 230, 40 ends at 240, 47. That passes the window bounds and
            // also fits a 250 x 54 card.
            Rect r = TextureRect(*sprite);
            EXPECT_GT(r.w, 0.0f);
            EXPECT_GT(r.h, 0.0f);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            // These checks use x + w and y + h, so a rectangle that starts on the window but runs
            // past its edge still fails.
            EXPECT_LE(r.x + r.w, kScreenWidth);
            EXPECT_LE(r.y + r.h, kScreenHeight);
            if (entry.card) {
                qvxSprite* card = resources.GetSprite(entry.card);
                ASSERT_NE(card, nullptr);
                EXPECT_LE(r.x + r.w, card->GetWidth()) << "the text area leaves its card";
                EXPECT_LE(r.y + r.h, card->GetHeight()) << "the text area leaves its card";
            }
            break;
        }
        case Kind::Font: {
            qvxFontX* font = resources.GetFontX(entry.name);
            ASSERT_NE(font, nullptr);
            // The font file is read when the first text needs glyphs; a font
            // that could not be read measures every text as 0.
            EXPECT_GT(font->GetTextWidth("75:00.00 --:--.--", false), 0.0f);
            break;
        }
        case Kind::Sound:
            EXPECT_NE(resources.GetEffect(entry.name), nullptr);
            break;
        case Kind::Button:
        case Kind::Icons: {
            // Buttons and icons are both fetched as animations with a texture. They differ only in
            // how many frames they need.
            qvxAnimation* animation = resources.GetAnimation(entry.name);
            ASSERT_NE(animation, nullptr);
            EXPECT_NE(animation->GetTexture(), nullptr);
            if (entry.kind == Kind::Icons) {
                // Exactly 11 frames for the puzzle icons, and at least three for a button.
                EXPECT_EQ(animation->GetFrames(), 11);
            } else {
                EXPECT_GE(animation->GetFrames(), 3);
            }
            break;
        }
        }
    }

    std::vector<std::string> complaints = Complaints(LogSince(mark));
    // gtest evaluates the message after << only when the expectation fails, so front() is called
    // only on a non-empty list.
    EXPECT_TRUE(complaints.empty()) << "first: " << complaints.front();
}

// Each Script in kScripts becomes one instance of the test, named by index and printed by path.
INSTANTIATE_TEST_SUITE_P(EveryScript, PackScriptTest, ::testing::ValuesIn(kScripts));

// The screen's positions come from the scripts: everything the program places
// by a stored position lies on the 800 x 600 window.
TEST(PackLayoutTest, StoredPositionsKeepSpritesOnTheWindow) {
    // For `animation`, the name is fetched with GetAnimation and then read through its qvxSprite
    // base for position, hot spot and size.
    struct Placed {
        const char* script;
        const char* name;
        bool animation;
    };
    const Placed placed[] = {
        {"res/resources", "sprBackground", false},   {"res/resources", "sprLogoJX", false},
        {"res/resources", "sprLogoVQ", false},       {"res/resources", "btnScramble", true},
        {"res/resources", "btnMode", true},          {"res/resources", "btnOptions", true},
        {"res/resources", "btnExit", true},          {"res/puzzles/resources", "sprMaskUp", false},
        {"res/puzzles/resources", "sprMaskDn", false}, {"res/puzzles/resources", "btnPrev", true},
        {"res/puzzles/resources", "btnNext", true},  {"res/notches/resources", "btnUp", true},
        {"res/notches/resources", "btnDn", true},    {"res/comments/resources", "sprDialog", false},
        {"res/comments/resources", "btnOk", true},   {"res/comments/resources", "btnCancel", true},
        {"res/confirmation/resources", "sprDialog", false},
        {"res/confirmation/resources", "btnYes", true},
        {"res/confirmation/resources", "btnNo", true},
    };
    // A fresh manager for each entry, so a script is loaded again for each of its names.
    for (const Placed& p : placed) {
        SCOPED_TRACE(std::string(p.script) + " " + p.name);
        qvxResourceManager resources(p.script);
        qvxSprite* sprite = p.animation ? static_cast<qvxSprite*>(resources.GetAnimation(p.name))
                                        : resources.GetSprite(p.name);
        ASSERT_NE(sprite, nullptr);
        float x = 0, y = 0, hx = 0, hy = 0;
        sprite->GetPosition(&x, &y);
        sprite->GetHotSpot(&hx, &hy);
        // The drawn top-left corner is the position minus the hot spot. For example, position 400
        // with hot spot 50 and width 100 covers x 350 to 450, which is inside 0 to 800.
        EXPECT_GE(x - hx, 0.0f);
        EXPECT_GE(y - hy, 0.0f);
        EXPECT_LE(x - hx + sprite->GetWidth(), kScreenWidth);
        EXPECT_LE(y - hy + sprite->GetHeight(), kScreenHeight);
    }
}

// ---- The password and a bad pack ---------------------------------------------

class PackAccessTest : public ::testing::Test {
protected:
    // Every other test reads the pack as the program attaches it.
    void TearDown() override {
        // These tests detach the pack, so it is put back with the right password after each one
        // before the scratch copies are deleted.
        g_engine->Pack_DetachAll();
        g_engine->Pack_Attach(kPack, LAPVANE_PACK_PASSWORD);
        for (const std::string& path : m_scratch) std::remove(path.c_str());
    }

    // A copy of the pack, cut after `bytes` bytes, beside the executable.
    std::string DamagedCopy(const std::string& name, size_t bytes) {
        // Writes the first `bytes` bytes (the whole pack when `bytes` is larger) beside the
        // executable. The full path is remembered for removal, and the bare name is returned, the
        // same way kPack is attached.
        std::string pack = ReadFile(platform::ExecutableFolder() + kPack);
        std::string path = platform::ExecutableFolder() + name;
        std::ofstream(path, std::ios::binary) << pack.substr(0, std::min(bytes, pack.size()));
        m_scratch.push_back(path);
        return name;
    }

    std::vector<std::string> m_scratch;
};

TEST_F(PackAccessTest, OpensOnlyWithItsPassword) {
    const std::string right = LAPVANE_PACK_PASSWORD;
    std::string wrongLastLetter = right;
    // Flipping the lowest bit of the last character gives a password one letter off, without
    // spelling either one out.
    wrongLastLetter.back() = static_cast<char>(wrongLastLetter.back() ^ 1);
    struct Case {
        const char* label;
        std::string password;
        bool opens;
    };
    // The third case replaces the first character with 'q' if it is 'Q', and with 'Q' otherwise.
    const Case cases[] = {
        {"the pack's password", right, true},
        {"one letter off", wrongLastLetter, false},
        {"a different case", right.substr(0, 1) == "Q" ? "q" + right.substr(1) : "Q" + right.substr(1), false},
        {"no password", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);  // never the password itself
        g_engine->Pack_DetachAll();
        // Attaching must succeed for every password; only Data_Load shows whether the entries can
        // actually be read.
        ASSERT_TRUE(g_engine->Pack_Attach(kPack, c.password.c_str()));
        // A script, a font and an image, so every kind of entry is checked against the password.
        for (const char* entry : {"res/resources", "res/fonts/DejaVuSans.ttf", "res/images/puzzles.png"}) {
            uint32_t size = 0;
            void* data = g_engine->Data_Load(entry, &size);
            EXPECT_EQ(data != nullptr, c.opens) << entry;
            if (c.opens) {
                EXPECT_GT(size, 0u) << entry;
            }
            g_engine->Data_Free(data);
        }
    }
}

TEST_F(PackAccessTest, MissingOrDamagedPackIsLoggedAndSurvived) {
    struct Case {
        const char* label;
        std::string pack;
    };
    // DamagedCopy runs while the array is built, so both scratch files exist before the loop, and
    // TearDown removes them.
    const Case cases[] = {
        {"no pack", "no_such_pack.pak"},
        {"an empty file", DamagedCopy("unit_pack_empty_" + std::to_string(getpid()) + ".pak", 0)},
        {"a pack cut in half",
         DamagedCopy("unit_pack_half_" + std::to_string(getpid()) + ".pak",
                     ReadFile(platform::ExecutableFolder() + kPack).size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_engine->Pack_DetachAll();
        // The result is ignored: whether attaching fails or succeeds, no resource may come out.
        g_engine->Pack_Attach(c.pack.c_str(), LAPVANE_PACK_PASSWORD);
        // The mark is taken after attaching, so only the manager's lines are searched.
        size_t mark = LogMark();
        {
            qvxResourceManager resources("res/resources");
            EXPECT_EQ(resources.GetSprite("sprBackground"), nullptr);
            EXPECT_EQ(resources.GetFontX("fntTimerBig"), nullptr);
            EXPECT_EQ(resources.GetEffect("effStart"), nullptr);
            EXPECT_EQ(resources.GetAnimation("btnExit"), nullptr);
        }
        std::vector<std::string> lines = LogSince(mark);
        bool logged = false;
        // An exact match on the whole line, not a substring.
        for (const std::string& line : lines) logged = logged || line == "Script 'res/resources' not found.";
        EXPECT_TRUE(logged) << "the missing script is named in the log";
    }
}

}  // namespace
