// The settings dialog on the timing screen, driven frame by frame through the
// fake engine with the pack's own dialog script: when it opens, that it holds
// the keys, that every choice is in the settings file at once, and the
// statistics setting read at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "app/panels/notches_tooltip.h"
#include "app/panels/puzzles.h"
#include "app/spinlap.h"

#include "app/panels/chart.h"
#include "app/panels/statistics_column.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/settings_dialog.h"
#include "app/widgets/tooltip.h"
#include "session/profile_data.h"
#include "support/app_singletons.h"
#include "support/fake_engine.h"
#include "support/temp_files.h"

namespace {

constexpr int kSpace = 32;
constexpr float kFrame = 0.016f;
// Places in the pack's layout (assets/art/layout.py): the gear, and the
// middles of the dialog's first row, its arrows and its Close button.
constexpr float kGearX = 623, kGearY = 30;
constexpr float kFirstRowY = 196, kRowPitch = 44, kBackX = 400, kForwardX = 584;
constexpr float kCloseX = 400, kCloseY = 446;
constexpr int kInspectionRow = 0, kStatisticsRow = 1, kScramblesRow = 2, kScaleRow = 3, kHoldRow = 4;

// The key = value lines of an INI text.
std::map<std::string, std::string> IniValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find(" = ");
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return values;
}

class SettingsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lapvane-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_engine.userFolder = m_folder;
        m_engine.texts[STATE_INI_FILE] = IniPath();
        m_engine.Install();
        // The gear as the pack places it; the other resources of the screen
        // are missing, which it survives.
        m_engine.files["res/resources"] =
            "Animation \"btnSettings\" {\n  texture = \"settings.png\"\n  rect = 0, 0, 26, 26\n"
            "  frames = 3\n  position = 610, 17\n}\n";
        m_engine.textureSizes["settings.png"] = {128, 32};
        ServePackScript("res/settings/resources");
        m_engine.ini.SetText("general", "last_puzzle_type", "1");
        m_engine.cursorX = 790.0f;
        m_engine.cursorY = 590.0f;
        DestroyAppSingletons();
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    }
    void TearDown() override {
        m_screen.reset();
        DestroyAppSingletons();
        std::filesystem::remove_all(m_folder);
    }

    // The pack's own script, with every texture it names and its fonts from
    // the system's copy of the files the pack is built from.
    void ServePackScript(const std::string& name) {
        const std::string script = ReadFile(std::string(LAPVANE_SOURCE_DIR) + "/assets/" + name);
        ASSERT_FALSE(script.empty()) << "missing assets/" << name;
        m_engine.files[name] = script;
        const std::regex texture("texture\\s*=\\s*\"([^\"]+)\"");
        for (std::sregex_iterator it(script.begin(), script.end(), texture), end; it != end; ++it)
            m_engine.textureSizes[(*it)[1]] = {1024, 1024};
        const std::regex font("filename\\s*=\\s*\"(res/fonts/([^\"]+))\"");
        for (std::sregex_iterator it(script.begin(), script.end(), font), end; it != end; ++it)
            m_engine.files[(*it)[1]] = ReadFile("/usr/share/fonts/truetype/dejavu/" + (*it)[2].str());
    }
    std::string IniPath() const { return m_folder + "/spinlap.ini"; }
    // What the settings file on disk holds now.
    std::map<std::string, std::string> OnDisk() const { return IniValues(ReadFile(IniPath())); }

    // One frame as the engine runs it: input, Frame, Render, end of frame.
    bool Step(int key = 0, int modifier = 0) {
        const int heldCode = modifier == KEYMOD_CTRL ? KEY_ANY_CTRL : KEY_ANY_ALT;
        if (modifier) m_engine.heldKeys.insert(heldCode);
        m_engine.pressedKey = key;
        m_engine.typedChar = key > 0 && key < 128 && !modifier ? key : 0;
        m_engine.keyModifiers = modifier;
        m_engine.delta = kFrame;
        m_clockMs += kFrame * 1000.0;
        const bool end = m_screen->Frame();
        m_screen->Render();
        m_engine.EndFrame();
        if (modifier) m_engine.heldKeys.erase(heldCode);
        return end;
    }
    // As quick as a mouse gives it: down in one frame, up in the next.
    void Click(float x, float y) {
        m_engine.cursorX = x;
        m_engine.cursorY = y;
        m_engine.heldKeys.insert(KEY_MOUSE_LEFT);
        Step(KEY_MOUSE_LEFT);
        m_engine.heldKeys.erase(KEY_MOUSE_LEFT);
        Step();
        m_engine.cursorX = 790.0f;
        m_engine.cursorY = 590.0f;
    }
    float RowY(int row) const { return kFirstRowY + kRowPitch * static_cast<float>(row); }
    bool Open() const { return m_screen->GetSettings().IsVisible(); }
    PuzzleSession* Session() { return CProfileData::Instance()->GetSession(); }

    FakeEngine m_engine;
    std::string m_folder;
    double m_clockMs = 1000.0;
    std::unique_ptr<CSpinLap> m_screen;
};

TEST_F(SettingsOnScreen, OIsTheGearsKeyAndItsTooltipSaysSo) {
    m_engine.cursorX = kGearX;
    m_engine.cursorY = kGearY;
    Step();
    EXPECT_EQ(CTooltip::Instance()->GetText(), "Settings (O)");
}

TEST_F(SettingsOnScreen, OpensWithOOrTheGearOnlyBetweenAttempts) {
    // Both ways, on the scramble screen: open, then closed again.
    auto opensBothWays = [this](const char* when) {
        SCOPED_TRACE(when);
        Step('o');
        EXPECT_TRUE(Open());
        Step(KEY_ESCAPE);
        EXPECT_FALSE(Open());
        Click(kGearX, kGearY);
        EXPECT_TRUE(Open());
        Step('o');
        EXPECT_FALSE(Open());
    };
    opensBothWays("scramble");

    Step(kSpace);
    ASSERT_EQ(m_screen->GetState(), TIMING_INSPECT);
    const float left = m_screen->GetInspection();
    // Each way on its own: "o" would close what the click had opened.
    auto refused = [this](const char* when) {
        SCOPED_TRACE(when);
        Click(kGearX, kGearY);
        EXPECT_FALSE(Open());
        Step('o');
        EXPECT_FALSE(Open());
    };
    refused("inspecting");
    EXPECT_EQ(m_screen->GetState(), TIMING_INSPECT);
    EXPECT_LT(m_screen->GetInspection(), left) << "the countdown went on";

    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    ASSERT_EQ(m_screen->GetState(), TIMING_READY);
    refused("ready");
    m_engine.heldKeys.erase(kSpace);
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Click(kGearX, kGearY);
    EXPECT_FALSE(Open()) << "running";
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Step('o');  // stops the clock, as any key does, and opens nothing
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    EXPECT_FALSE(Open());
    ASSERT_EQ(CProfileData::Instance()->GetCount(), 1);

    opensBothWays("result");
}

TEST_F(SettingsOnScreen, WhileOpenKeysGoToItOnly) {
    Step(kSpace);
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    m_engine.heldKeys.erase(kSpace);
    Step();
    Step('a');
    ASSERT_EQ(m_screen->GetState(), TIMING_DONE);
    const std::string scramble = m_screen->GetScrambleText();
    const InspectionMode mode = m_screen->GetInspectionMode();

    Step('o');
    ASSERT_TRUE(Open());
    // Space would ask for the next scramble, "s" too; "m" would change the
    // mode, "d" the penalty, "c" and Delete would open their dialogs, "3"
    // would choose the 4x4x4.
    for (int key : {kSpace, int{'s'}, int{'m'}, int{'d'}, int{'c'}, KEY_DELETE, int{'3'}}) {
        Step(key);
        EXPECT_TRUE(Open()) << key;
    }
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    EXPECT_EQ(m_screen->GetScrambleText(), scramble);
    EXPECT_EQ(m_screen->GetInspectionMode(), mode);
    EXPECT_EQ(Session()->notches[0].flag, FLAG_NONE);
    EXPECT_FALSE(CComments::Instance()->IsVisible());
    EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    EXPECT_EQ(m_screen->GetPuzzles()->GetSelected(), 1);

    // On the scramble screen Space does not start an inspection either.
    Step(KEY_ESCAPE);
    Step(kSpace);
    ASSERT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
    Step('o');
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
    Step(KEY_RETURN);
    EXPECT_FALSE(Open());
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_INSPECT) << "closed, Space is the timer's again";
}

TEST_F(SettingsOnScreen, ThePanelsUnderItIgnoreThePointer) {
    m_screen.reset();
    DestroyAppSingletons();
    ServePackScript("res/puzzles/resources");
    m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    const float iconX = 48, iconY = 158 + 76 * 2;  // the strip's third slot
    const int selected = m_screen->GetPuzzles()->GetSelected();
    Step('o');
    Click(iconX, iconY);
    EXPECT_EQ(m_screen->GetPuzzles()->GetSelected(), selected);
    EXPECT_TRUE(Open());
    Step(KEY_ESCAPE);
    Click(iconX, iconY);
    EXPECT_NE(m_screen->GetPuzzles()->GetSelected(), selected) << "closed, the click chooses a puzzle";
}

TEST_F(SettingsOnScreen, EveryChoiceTakesEffectAndIsInTheSettingsFileAtOnce) {
    m_engine.numbers[STATE_SCREEN_SCALE] = 100;  // as the engine starts
    Step('o');
    struct Change {
        const char* what;
        int key;            // pressed; 0: a click at (x, row)
        float x;
        int row;
        const char* name;   // the setting in the file, and its value after the change
        const char* value;
    };
    const Change changes[] = {
        {"inspection forward", KEY_RIGHT, 0, 0, "inspection", "wca"},
        {"inspection forward", KEY_RIGHT, 0, 0, "inspection", "off"},
        {"inspection forward, round to the first", KEY_RIGHT, 0, 0, "inspection", "auto"},
        {"inspection back, round to the last", 0, kBackX, kInspectionRow, "inspection", "off"},
        {"statistics forward", 0, kForwardX, kStatisticsRow, "statistics", "wca"},
        {"statistics back", KEY_LEFT, 0, 0, "statistics", "classic"},
        {"statistics back, round to the last", KEY_LEFT, 0, 0, "statistics", "wca"},
        {"scrambles forward", 0, kForwardX, kScramblesRow, "scrambles", "wca"},
        {"scrambles back", KEY_LEFT, 0, 0, "scrambles", "classic"},
        {"scale forward", 0, kForwardX, kScaleRow, "scale", "1.25"},
        {"scale back", KEY_LEFT, 0, 0, "scale", "1"},
        {"scale back at the smallest: stays", KEY_LEFT, 0, 0, "scale", "1"},
        {"hold to arm forward", 0, kForwardX, kHoldRow, "hold_to_arm", "0.1"},
        {"hold to arm forward again", KEY_RIGHT, 0, 0, "hold_to_arm", "0.2"},
        {"hold to arm back", KEY_LEFT, 0, 0, "hold_to_arm", "0.1"},
        {"hold to arm back to off", KEY_LEFT, 0, 0, "hold_to_arm", "0"},
        {"hold to arm back at off: stays", KEY_LEFT, 0, 0, "hold_to_arm", "0"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        if (c.key)
            Step(c.key);
        else
            Click(c.x, RowY(c.row));
        EXPECT_EQ(OnDisk()[c.name], c.value);
    }
    EXPECT_TRUE(Open());
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_OFF);
    EXPECT_EQ(m_screen->GetStatisticsMode(), STATISTICS_WCA);
    // The column and the chart follow the statistics at once.
    EXPECT_TRUE(m_screen->GetStatisticsColumn()->IsWca());
    EXPECT_TRUE(m_screen->GetChart()->GetTrends());
    EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], 100);

    // The scale stops at 3 too; the window changes at every step.
    Step(KEY_UP);  // from the hold to arm back to the scale
    for (int step = 1; step <= 10; ++step) {
        Step(KEY_RIGHT);
        EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], std::min(100 + 25 * step, 300)) << step;
    }
    EXPECT_EQ(OnDisk()["scale"], "3");
    EXPECT_STREQ(m_screen->GetSettings().GetValueText(kScaleRow), "300 %");
}

TEST_F(SettingsOnScreen, TheShortcutsKeepWorkingWhileItIsOpen) {
    m_engine.numbers[STATE_SCREEN_SCALE] = 100;
    Click(kGearX, kGearY);
    ASSERT_TRUE(Open());
    // Ctrl+Plus: the window grows, and the dialog shows the scale in effect.
    Step('=', KEYMOD_CTRL);
    EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], 125);
    Step();
    EXPECT_STREQ(m_screen->GetSettings().GetValueText(kScaleRow), "125 %");
    // The next step goes on from there.
    Click(kForwardX, RowY(kScaleRow));
    EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], 150);

    const int screenshots = m_engine.screenshots;
    Step('s', KEYMOD_CTRL);
    EXPECT_EQ(m_engine.screenshots, screenshots + 1);
    const bool windowed = m_engine.System_GetFlag(STATE_WINDOWED);
    m_engine.releaseTimes[KEY_RETURN] = m_clockMs;
    m_engine.pressedKeyTime = m_clockMs + 1.0;
    Step(KEY_RETURN, KEYMOD_ALT);
    EXPECT_NE(m_engine.System_GetFlag(STATE_WINDOWED), windowed);
    EXPECT_TRUE(Open()) << "none of them closes it";
    EXPECT_EQ(m_screen->GetStatisticsMode(), STATISTICS_CLASSIC) << "nor changes a setting";

    m_engine.heldKeys.insert(KEY_LALT);
    EXPECT_TRUE(Step('x', KEYMOD_ALT)) << "Alt+X quits at once";
    m_engine.heldKeys.erase(KEY_LALT);
    Click(kCloseX, kCloseY);
    EXPECT_FALSE(Open());
}

TEST_F(SettingsOnScreen, StatisticsIsReadFromTheSettingsAndWrittenBackAtExit) {
    const struct {
        const char* stored;  // null: no such key
        StatisticsMode mode;
        bool warned;
    } cases[] = {
        {nullptr, STATISTICS_CLASSIC, false}, {"classic", STATISTICS_CLASSIC, false},
        {"wca", STATISTICS_WCA, false},       {"WCA", STATISTICS_WCA, false},
        {"", STATISTICS_CLASSIC, true},       {"median", STATISTICS_CLASSIC, true},
        {"wca2", STATISTICS_CLASSIC, true},   {"1", STATISTICS_CLASSIC, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        m_screen.reset();
        DestroyAppSingletons();
        m_engine.ini.Clear();
        if (c.stored) m_engine.ini.SetText("general", "statistics", c.stored);
        m_engine.log.clear();
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
        EXPECT_EQ(m_screen->GetStatisticsMode(), c.mode);
        int warnings = 0;
        for (const std::string& line : m_engine.log)
            warnings += line == std::string("(WW) Settings: statistics = \"") + (c.stored ? c.stored : "") +
                                    "\" is not classic or wca; using classic";
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
        m_screen.reset();
        // What was read is what is written back.
        EXPECT_STREQ(m_engine.ini.GetText("general", "statistics", ""), StatisticsModeKey(c.mode));
    }
}

}  // namespace
