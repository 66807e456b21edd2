// The timing screen driven frame by frame through the fake engine: the timing
// state machine, the dialogs it answers, the global keys and the saves.
#include "app/spinlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/panels/notches.h"
#include "app/panels/notches_tooltip.h"
#include "app/panels/puzzles.h"
#include "app/panels/statistics_view.h"
#include "app/screen_note.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/tooltip.h"
#include "session/profile_data.h"
#include "support/app_singletons.h"
#include "support/fake_engine.h"
#include "support/session_test_support.h"
#include "support/temp_files.h"

namespace {

constexpr int kSpace = 32;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr float kFrame = 0.016f;

// The penalty flag of the first 3x3x3 notch in a saved profile: the last
// number of the line "3X3X3 = date time flag".
int SavedFlag(const std::string& profile) {
    size_t line = profile.find("\n3X3X3 = ");
    if (line == std::string::npos) return -1;
    size_t end = profile.find('\n', line + 1);
    size_t space = profile.rfind(' ', end);
    return std::stoi(profile.substr(space + 1, end - space - 1));
}

class TimingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lapvane-screen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_engine.userFolder = m_folder;
        m_engine.Install();
        // Only the two sounds and the Mode button matter here; every other
        // resource is missing, which the screen must survive.
        m_engine.files["res/resources"] =
            "Sound \"effGetReady\" {\n  filename = \"ready.wav\"\n}\n"
            "Sound \"effStart\" {\n  filename = \"start.wav\"\n}\n";
        // The Mode button, 112 x 34 at (283, 544), so that it can be clicked.
        m_engine.files["res/resources"] +=
            "Animation \"btnMode\" {\n  texture = \"buttons.png\"\n  rect = 0, 0, 112, 34\n"
            "  frames = 3\n  position = 283, 544\n}\n";
        m_engine.textureSizes["buttons.png"] = {512, 64};
        m_engine.files["ready.wav"] = "RIFF";
        m_engine.files["start.wav"] = "RIFF";
        m_engine.ini.SetText("general", "last_puzzle_type", "1");
        // Away from every panel: without art, every panel's rectangle is empty
        // at the origin.
        m_engine.cursorX = 790.0f;
        m_engine.cursorY = 590.0f;
        DestroyAppSingletons();
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
        m_getReady = m_engine.soundsPlayed.size();
    }
    void TearDown() override {
        m_screen.reset();
        DestroyAppSingletons();
        std::filesystem::remove_all(m_folder);
    }

    // One frame as the engine runs it: input, Frame, Render, end of frame.
    // The monotonic clock moves with the frame unless a test moves it itself.
    bool Step(int key = 0, float dt = kFrame) {
        m_engine.pressedKey = key;
        // Keys with a character carry it too, as SDL's translation does.
        m_engine.typedChar = key > 0 && key < 128 ? key : 0;
        m_engine.delta = dt;
        m_clockMs += dt * 1000.0;
        bool end = m_screen->Frame();
        m_screen->Render();
        m_due = m_engine.nothingDueBefore;
        m_engine.EndFrame();
        return end;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    // A key pressed with Ctrl or Alt (KEYMOD_*). A fast finger lets the
    // modifier go before the frame asks (only the press carries it); a
    // person still holds it then. The character is what SDL gives: a
    // control code with Ctrl, the letter itself with Alt.
    bool Chord(int modifier, int key, bool held) {
        int heldCode = modifier == KEYMOD_CTRL ? KEY_ANY_CTRL : KEY_ANY_ALT;
        if (held) m_engine.heldKeys.insert(heldCode);
        m_engine.pressedKey = key;
        m_engine.typedChar = key < 128 ? (modifier == KEYMOD_CTRL && key >= 'a' ? key & 0x1F : key) : 0;
        m_engine.keyModifiers = modifier;
        m_engine.delta = kFrame;
        m_clockMs += kFrame * 1000.0;
        bool end = m_screen->Frame();
        m_screen->Render();
        m_due = m_engine.nothingDueBefore;
        m_engine.EndFrame();
        m_engine.heldKeys.erase(heldCode);
        return end;
    }
    int ExportedPages() const {
        int pages = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.path().filename().string().rfind("session-", 0) == 0) ++pages;
        return pages;
    }
    int Shown() const { return static_cast<int>(m_screen->GetInspection()) + 1; }
    PuzzleSession* Session() { return CProfileData::Instance()->GetSession(); }
    // Starts a solve: space, space held down, released.
    void StartSolve() {
        Step(kSpace);
        m_engine.heldKeys.insert(kSpace);
        Step(kSpace);
        m_engine.heldKeys.erase(kSpace);
        Step();
        ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    }

    FakeEngine m_engine;
    std::string m_folder;
    double m_clockMs = 1000.0;
    std::unique_ptr<CSpinLap> m_screen;
    size_t m_getReady = 0;
    double m_due = 0.0;  // what the last frame passed to System_NothingDueBefore; 0: nothing
};

TEST_F(TimingScreen, StartsOnTheSavedPuzzleWithAScramble) {
    Step();
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
    EXPECT_EQ(m_screen->GetPuzzles()->GetSelected(), 1);
    EXPECT_EQ(m_screen->GetProfile()->GetCurrent(), 1);
    EXPECT_FALSE(m_screen->GetScrambleText().empty());
    EXPECT_FALSE(m_screen->GetSessionLabel().empty());
}

TEST_F(TimingScreen, TheScramblesPictureShowsUntilInspectionAndComesBackWithTheNextScramble) {
    // With the picture's place in the pack, and a dialog-free 3x3x3 screen.
    m_screen.reset();
    DestroyAppSingletons();
    m_engine.files["res/resources"] += "Sprite \"posScramblePicture\" {\n  rect = 171, 194, 458, 144\n}\n";
    m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    // Untextured quads inside the picture's box: its stickers.
    auto untextured = [this] {
        int count = 0;
        for (const Quad& quad : m_engine.quads) {
            bool inside = !quad.tex;
            for (const Vertex& v : quad.v) inside = inside && v.x >= 171 && v.x <= 629 && v.y >= 194 && v.y <= 338;
            if (inside) ++count;
        }
        return count;
    };
    m_engine.ClearDrawn();
    Step();
    const int withPicture = untextured();
    m_engine.ClearDrawn();
    Step(kSpace);  // inspection from this frame on
    EXPECT_EQ(TIMING_INSPECT, m_screen->GetState());
    const int withoutPicture = untextured();
    EXPECT_EQ(54, withPicture);
    EXPECT_EQ(0, withoutPicture);
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    m_engine.heldKeys.erase(kSpace);
    Step();
    ASSERT_EQ(TIMING_RUNNING, m_screen->GetState());
    m_engine.ClearDrawn();
    Step('a');
    EXPECT_EQ(TIMING_DONE, m_screen->GetState());
    EXPECT_EQ(withoutPicture, untextured());
    const std::string previous = m_screen->GetScrambleText();
    m_engine.ClearDrawn();
    Step(kSpace);  // the next scramble
    EXPECT_EQ(TIMING_SCRAMBLE, m_screen->GetState());
    EXPECT_NE(previous, m_screen->GetScrambleText());
    EXPECT_EQ(withPicture, untextured());
}

TEST_F(TimingScreen, InspectionCountsDownFromSixteenAndReleaseStartsTheSolve) {
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_INSPECT);
    EXPECT_EQ(Shown(), 16);  // the countdown has not moved in the starting frame
    Step();
    EXPECT_EQ(Shown(), 15);
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_READY);
    Steps(30);  // held: still waiting
    EXPECT_EQ(m_screen->GetState(), TIMING_READY);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 0);
    m_engine.heldKeys.erase(kSpace);
    Step();
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
    ASSERT_EQ(CProfileData::Instance()->GetCount(), 1);
    EXPECT_EQ(Session()->notches[0].scramble, m_screen->GetScrambleText());
    EXPECT_EQ(m_engine.soundsPlayed.size(), m_getReady + 1);  // "effStart"
}

TEST_F(TimingScreen, SpaceHeldThroughTheEndStartsTheSolveAtZero) {
    Step(kSpace);
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    int frames = 0;
    while (m_screen->GetState() == TIMING_READY && frames < 2000) {
        Step();
        ++frames;
    }
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
    EXPECT_NEAR(frames * kFrame, 15.0f, 2 * kFrame);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
}

TEST_F(TimingScreen, InspectionRunningOutStartsTheSolveWithThreeBeeps) {
    Step(kSpace);
    size_t before = m_engine.soundsPlayed.size();
    int frames = 0;
    std::vector<float> beepsAt;  // seconds left when each beep sounded
    while (m_screen->GetState() != TIMING_RUNNING && frames < 2000) {
        size_t sounds = m_engine.soundsPlayed.size();
        float left = m_screen->GetInspection();
        Step();
        if (m_engine.soundsPlayed.size() > sounds && m_screen->GetState() != TIMING_RUNNING)
            beepsAt.push_back(left);
        ++frames;
    }
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    ASSERT_EQ(beepsAt.size(), 3u);
    EXPECT_NEAR(beepsAt[0], 3.0f, 0.05f);
    EXPECT_NEAR(beepsAt[1], 2.0f, 0.05f);
    EXPECT_NEAR(beepsAt[2], 1.0f, 0.05f);
    EXPECT_EQ(m_engine.soundsPlayed.size(), before + 4);  // three beeps and the start
}

TEST_F(TimingScreen, MouseButtonsDoNotStopASolveButAnyKeyDoesAndTheSolveIsSaved) {
    StartSolve();
    Steps(10);
    for (int button : {KEY_MOUSE_LEFT, KEY_MOUSE_RIGHT, KEY_MOUSE_MIDDLE}) Step(button);
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Step('q');
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    EXPECT_FALSE(CProfileData::Instance()->IsSolving());
    // 10 frames, three clicks and the stopping frame, on the monotonic clock.
    EXPECT_NEAR(Session()->notches[0].time, 14 * kFrame, 1e-4);
    // Saved at once, not only at exit.
    std::string profile = StoredProfileText(m_folder + "/spinlap.profile");
    EXPECT_NE(profile.find(m_screen->GetScrambleText()), std::string::npos) << profile;
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
}

TEST_F(TimingScreen, AStalledFrameStillCountsInFull) {
    StartSolve();
    Steps(5);
    // The engine caps a 1.5 s stall to one fixed frame; the clock does not lie.
    m_clockMs += 1500.0 - kFrame * 1000.0;
    Step();
    Steps(5);
    EXPECT_NEAR(CProfileData::Instance()->GetStat(0), 11 * kFrame, 1e-4);  // on screen
    Step('x');
    EXPECT_NEAR(Session()->notches[0].time, 1.5f + 11 * kFrame, 1e-3);
}

TEST_F(TimingScreen, ASolveIsTimedFromTheReleaseOfSpaceToThePressThatStopsIt) {
    // Stamps that fall between frames, as the engine reports them.
    struct Case {
        const char* what;
        bool instantReadyTap;  // space pressed and released before one frame
    };
    for (const Case& c : {Case{"space held, then released", false}, Case{"an instant tap of space", true}}) {
        SCOPED_TRACE(c.what);
        Step(kSpace);
        Steps(3);
        m_engine.pressedKeyTime = m_clockMs - 3.0;
        if (c.instantReadyTap) m_engine.releaseTimes[kSpace] = m_clockMs - 2.5;
        else m_engine.heldKeys.insert(kSpace);
        Step(kSpace);
        ASSERT_EQ(m_screen->GetState(), TIMING_READY);
        if (!c.instantReadyTap) {
            Steps(5);
            m_engine.heldKeys.erase(kSpace);
            m_engine.releaseTimes[kSpace] = m_clockMs + 7.25;  // before the next frame's reading
        }
        const double startMs = m_engine.releaseTimes[kSpace];
        Step();
        ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
        Steps(100);
        m_engine.pressedKeyTime = m_clockMs + 3.5;  // pressed 12.5 ms before the frame that sees it
        Step('a', 0.016f);
        ASSERT_EQ(m_screen->GetState(), TIMING_DONE);
        const double expected = (m_engine.pressedKeyTime - startMs) / 1000.0;
        EXPECT_FLOAT_EQ(Session()->notches.back().time, static_cast<float>(expected));
        // What the big timer shows is the stored time.
        EXPECT_FLOAT_EQ(CProfileData::Instance()->GetStat(0), static_cast<float>(expected));
        Step(kSpace);
    }
}

TEST_F(TimingScreen, ASolveStartedByTheInspectionRunningOutIsTimedFromThatFrame) {
    for (bool spaceHeld : {false, true}) {
        SCOPED_TRACE(spaceHeld ? "space held through the end" : "no space");
        m_engine.releaseTimes[kSpace] = m_clockMs - 1.0;  // an old release must not count
        Step(kSpace);
        if (spaceHeld) {
            m_engine.heldKeys.insert(kSpace);
            m_engine.pressedKeyTime = m_clockMs;
            Step(kSpace);
        }
        double startMs = 0.0;
        while (m_screen->GetState() != TIMING_RUNNING) {
            Step();
            startMs = m_clockMs;  // the reading of the frame that starts it
        }
        m_engine.heldKeys.erase(kSpace);
        Steps(10);
        m_engine.pressedKeyTime = m_clockMs + 5.0;
        Step('a');
        EXPECT_FLOAT_EQ(Session()->notches.back().time,
                        static_cast<float>((m_engine.pressedKeyTime - startMs) / 1000.0));
        Step(kSpace);
    }
}

TEST_F(TimingScreen, AltReturnSwitchesOncePerPressOfReturn) {
    auto windowed = [this] { return m_engine.System_GetFlag(STATE_WINDOWED); };
    const bool first = windowed();
    m_engine.heldKeys = {KEY_ANY_ALT, 308, kReturn};
    m_engine.pressedKeyTime = m_clockMs;
    Step(kReturn);
    EXPECT_NE(windowed(), first);
    // Held: later frames see Return down; with Alt, its repeats are presses.
    for (int frame = 0; frame < 40; ++frame) {
        m_engine.pressedKeyTime = m_clockMs;
        Step(frame % 2 ? kReturn : 0);
    }
    EXPECT_NE(windowed(), first) << "one switch for a held Return";
    // Released and pressed again, even within one frame: the next switch.
    m_engine.releaseTimes[kReturn] = m_clockMs + 1.0;
    m_engine.pressedKeyTime = m_clockMs + 2.0;
    Step(kReturn);
    EXPECT_EQ(windowed(), first);
    // Without Alt, Return alone switches nothing.
    m_engine.heldKeys = {kReturn};
    m_engine.releaseTimes[kReturn] = m_clockMs + 1.0;
    m_engine.pressedKeyTime = m_clockMs + 2.0;
    Step(kReturn);
    EXPECT_EQ(windowed(), first);
}

TEST_F(TimingScreen, CommentsKeyDoesNothingFromTheInspectionToTheStop) {
    StartSolve();
    Step('a');  // one solve to comment
    Step(kSpace);
    // Scramble, inspection, the frame that makes the timer ready, ready, the
    // frame the clock starts in (space released), running.
    Step('c');
    EXPECT_TRUE(CComments::Instance()->IsVisible()) << "on the scramble screen it opens";
    Step(kEscape);
    Step(kSpace);
    ASSERT_EQ(m_screen->GetState(), TIMING_INSPECT);
    Step('c');
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    ASSERT_EQ(m_screen->GetState(), TIMING_READY);
    Step('c');
    m_engine.heldKeys.erase(kSpace);
    Step('c');  // released in the frame that starts the clock
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
    EXPECT_FALSE(CComments::Instance()->IsVisible());
    Steps(3);
    Step('c');  // stops the clock and opens nothing
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    EXPECT_FALSE(CComments::Instance()->IsVisible());
    Step('c');
    EXPECT_TRUE(CComments::Instance()->IsVisible()) << "after the stop it opens again";
}

TEST_F(TimingScreen, BigTimerShowsTheLastSolveWithItsPenalty) {
    StartSolve();
    EXPECT_EQ(m_screen->BigTimeText(), "00.00");  // the clock has just started
    Steps(10);
    m_clockMs += 3000.0 - 11 * kFrame * 1000.0;  // the solve ends at 3 s on the clock
    Step('a');
    ASSERT_FLOAT_EQ(Session()->notches[0].time, 3.0f);
    const char* cycle[] = {"05.00", "DNF", "03.00"};  // "d": +2, DNF, none
    EXPECT_EQ(m_screen->BigTimeText(), "03.00");
    for (const char* shown : cycle) {
        Step('d');
        EXPECT_EQ(m_screen->BigTimeText(), shown);
    }
    // A +2 solve's clock still runs from zero while the next solve runs.
    Step('d');
    Step(kSpace);
    StartSolve();
    Steps(3);
    EXPECT_EQ(m_screen->BigTimeText(), "00.04");
}

TEST_F(TimingScreen, ScrambleKeyDuringInspectionAbandonsIt) {
    std::string first = m_screen->GetScrambleText();
    Step(kSpace);
    Steps(3);
    Step('s');
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
    EXPECT_NE(m_screen->GetScrambleText(), first);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 0);
}

TEST_F(TimingScreen, DialogsFreezeTheCountdownAndNoChangesNothing) {
    Step(kSpace);
    Steps(10);
    float left = m_screen->GetInspection();
    CDialogConfirmation::Instance()->Show(CSpinLap::kAskExit, "Exit from timer?");
    Steps(60);
    EXPECT_FLOAT_EQ(m_screen->GetInspection(), left);
    EXPECT_FALSE(Step(kEscape));  // answered no
    EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    EXPECT_EQ(m_screen->GetState(), TIMING_INSPECT);
    Step();
    EXPECT_LT(m_screen->GetInspection(), left);
}

TEST_F(TimingScreen, ExitEndsOnYesOrAtOnceWithAltX) {
    CDialogConfirmation::Instance()->Show(CSpinLap::kAskExit, "Exit from timer?");
    Step();
    EXPECT_TRUE(Step(kReturn));

    m_engine.heldKeys = {308, KEY_ANY_ALT};
    EXPECT_FALSE(Step());
    EXPECT_TRUE(Step('x')) << "x tapped between two frames";
    m_engine.heldKeys = {308, 'x', KEY_ANY_ALT};
    EXPECT_TRUE(Step()) << "x held";
}

TEST_F(TimingScreen, PuzzleChangeSelectsItsListAndMakesANewScramble) {
    StartSolve();
    Step('a');
    Step(kSpace);
    m_screen->GetPuzzles()->Select(5);
    std::string before = m_screen->GetScrambleText();
    Step();
    EXPECT_EQ(m_screen->GetProfile()->GetCurrent(), 5);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 0);
    EXPECT_NE(m_screen->GetScrambleText(), before);
    m_screen->GetPuzzles()->Select(1);
    Step();
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
}

TEST_F(TimingScreen, PenaltyKeyCyclesAndSaves) {
    StartSolve();
    Step('a');
    const int expected[] = {FLAG_PLUS2, FLAG_DNF, FLAG_NONE};
    for (int flag : expected) {
        Step('d');
        EXPECT_EQ(Session()->notches[0].flag, flag);
        EXPECT_EQ(SavedFlag(StoredProfileText(m_folder + "/spinlap.profile")), flag);
    }
}

// A data folder that cannot be written looked like one that can: the solves
// were timed and lost. The session line says so for the whole run, with the
// real reason and where the solves go, and each solve is saved there.
TEST_F(TimingScreen, AFolderThatCannotBeWrittenIsALastingWarningAndTheSolvesGoToTheFallback) {
    m_screen.reset();
    DestroyAppSingletons();
    WriteFile(m_folder + "/file", "not a folder");
    m_engine.userFolder = m_folder + "/file/spinlap";
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", m_folder.c_str(), 1);
    m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    EXPECT_EQ(m_screen->GetNote().GetLasting(), "~/file/spinlap: Not a directory. Solves go to ~/lapvane-fallback");
    StartSolve();
    Step('a');
    Steps(400);  // longer than any note stays
    EXPECT_TRUE(m_screen->GetNote().Covers());
    std::string saved = StoredProfileText(m_folder + "/lapvane-fallback/spinlap.profile");
    EXPECT_NE(saved.find(m_screen->GetScrambleText()), std::string::npos) << saved;
    setenv("HOME", home.c_str(), 1);
}

TEST_F(TimingScreen, DeleteAskedByTheListRemovesTheLastSolveOnYes) {
    StartSolve();
    Step('a');
    Step(127);  // Delete
    ASSERT_TRUE(CDialogConfirmation::Instance()->IsVisible());
    EXPECT_EQ(CDialogConfirmation::Instance()->GetKind(), CSpinLap::kAskDelete);
    Step(kEscape);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
    Step(127);
    Step(kReturn);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 0);
}

TEST_F(TimingScreen, CtrlSOnlySavesAScreenshotInEveryState) {
    struct Case {
        const char* state;
        int expected;
    } cases[] = {{"scramble", TIMING_SCRAMBLE}, {"inspection", TIMING_INSPECT}, {"done", TIMING_DONE}};
    int shots = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Step();
        if (c.expected == TIMING_INSPECT) Step(kSpace);
        if (c.expected == TIMING_DONE) {
            StartSolve();
            Step('a');
        }
        ASSERT_EQ(m_screen->GetState(), c.expected);
        for (bool held : {false, true}) {
            std::string scramble = m_screen->GetScrambleText();
            float inspection = m_screen->GetInspection();
            Chord(KEYMOD_CTRL, 's', held);
            EXPECT_EQ(m_engine.screenshots, ++shots);
            // No new scramble, the inspection goes on, the result stays.
            EXPECT_EQ(m_screen->GetState(), c.expected);
            EXPECT_EQ(m_screen->GetScrambleText(), scramble);
            if (c.expected == TIMING_INSPECT) {
                EXPECT_LT(m_screen->GetInspection(), inspection);
            }
        }
        // The plain key still makes a new scramble.
        Step('s');
        EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
        EXPECT_EQ(m_engine.screenshots, shots);
    }
}

// A mode the engine could not set leaves the one before; the screen says so
// rather than looking as if the key was missed.
TEST_F(TimingScreen, AFailedSwitchOfTheWindowModeIsSaid) {
    m_engine.modeSwitchFails = true;
    for (bool windowed : {true, false}) {
        m_engine.flags[STATE_WINDOWED] = windowed;
        m_engine.heldKeys = {KEY_ANY_ALT, 308};
        m_engine.releaseTimes[kReturn] = m_clockMs + 1.0;
        m_engine.pressedKeyTime = m_clockMs + 2.0;
        Step(kReturn);
        EXPECT_EQ(m_engine.System_GetFlag(STATE_WINDOWED), windowed);
        EXPECT_EQ(m_screen->GetNote().GetText(), windowed ? "Full screen could not be set; still in a window"
                                                          : "A window could not be made; still in full screen");
        EXPECT_TRUE(m_screen->GetNote().IsVisible());
    }
    m_engine.heldKeys.clear();
}

TEST_F(TimingScreen, AltReturnSwitchesTheWindowModeOncePerPressAndAnswersNoDialog) {
    StartSolve();
    Step('a');
    int switches = 0;
    bool windowed = m_engine.System_GetFlag(STATE_WINDOWED);
    auto count = [&] {
        if (m_engine.System_GetFlag(STATE_WINDOWED) != windowed) ++switches;
        windowed = m_engine.System_GetFlag(STATE_WINDOWED);
    };
    for (int kind : {CSpinLap::kAskDelete, CSpinLap::kAskExport, CSpinLap::kAskExit}) {
        SCOPED_TRACE(kind);
        CDialogConfirmation::Instance()->Show(kind, "?");
        Step();
        EXPECT_FALSE(Chord(KEYMOD_ALT, kReturn, false));
        count();
        // Both keys stay down for a few frames: no new press, no new switch.
        m_engine.heldKeys = {KEY_ANY_ALT, kReturn};
        Steps(4);
        count();
        m_engine.heldKeys.clear();
        EXPECT_TRUE(CDialogConfirmation::Instance()->IsVisible());
        Step(kEscape);
    }
    EXPECT_EQ(switches, 3);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
    EXPECT_EQ(ExportedPages(), 0);
}

TEST_F(TimingScreen, KeysWithCtrlOrAltLeaveSolvesAndDialogsAlone) {
    // Every key the screen and its dialogs know, in the states where each
    // acts, pressed with Ctrl or Alt by a fast finger and by a person.
    StartSolve();
    Step('a');
    const int keys[] = {'s', 'c', 'd', 'm', kSpace, kReturn, kEscape, 127, '0', '1', '5', 280, 281, 8};
    std::string scramble = m_screen->GetScrambleText();
    for (int modifier : {KEYMOD_CTRL, KEYMOD_ALT}) {
        for (bool held : {false, true}) {
            for (int key : keys) {
                SCOPED_TRACE(testing::Message() << "key " << key << " modifier " << modifier << " held " << held);
                if (modifier == KEYMOD_CTRL && key == 's') continue;  // the screenshot, above
                EXPECT_FALSE(Chord(modifier, key, held));
                EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
                EXPECT_EQ(m_screen->GetScrambleText(), scramble);
                EXPECT_EQ(m_screen->GetPuzzles()->GetSelected(), 1);
                EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
                EXPECT_FALSE(CComments::Instance()->IsVisible());
                ASSERT_EQ(CProfileData::Instance()->GetCount(), 1);
                EXPECT_EQ(Session()->notches[0].flag, FLAG_NONE);
            }
            // Inside the dialogs: neither an answer nor lost text.
            for (int kind : {CSpinLap::kAskDelete, CSpinLap::kAskExport, CSpinLap::kAskExit}) {
                CDialogConfirmation::Instance()->Show(kind, "?");
                for (int key : keys) EXPECT_FALSE(Chord(modifier, key, held)) << key;
                EXPECT_TRUE(CDialogConfirmation::Instance()->IsVisible());
                EXPECT_FALSE(Step(kEscape));
            }
            Step('c');
            ASSERT_TRUE(CComments::Instance()->IsVisible());
            for (char c : std::string("kept")) Step(c);
            for (int key : keys) Chord(modifier, key, held);
            for (int key = 'a'; key <= 'z'; ++key) Chord(modifier, key, held);
            EXPECT_TRUE(CComments::Instance()->IsVisible());
            EXPECT_EQ(CComments::Instance()->GetEditText(), u"kept");
            Step(kEscape);
        }
    }
    EXPECT_EQ(Session()->notches[0].comments, "");
    EXPECT_EQ(ExportedPages(), 0);
}

TEST_F(TimingScreen, ShiftAndAltGrCharactersStillGoIntoAComment) {
    StartSolve();
    Step('a');
    Step('c');
    ASSERT_TRUE(CComments::Instance()->IsVisible());
    // Shift: SDL reports it with the press. AltGr (the right Alt of many
    // European layouts) is neither Ctrl nor Alt to SDL.
    const struct {
        int key, typed, modifiers;
    } typed[] = {{'2', '@', KEYMOD_SHIFT}, {'e', 0x20AC, 0}, {'7', '{', 0}, {'x', 'X', KEYMOD_SHIFT}};
    for (const auto& t : typed) {
        if (t.modifiers) m_engine.heldKeys.insert(KEY_ANY_SHIFT);
        m_engine.pressedKey = t.key;
        m_engine.typedChar = t.typed;
        m_engine.keyModifiers = t.modifiers;
        m_screen->Frame();
        m_engine.EndFrame();
        m_engine.heldKeys.clear();
    }
    EXPECT_EQ(CComments::Instance()->GetEditText(), u"@\u20AC{X");
    Step(kReturn);
    EXPECT_EQ(Session()->notches[0].comments, "@\u20AC{X");
}

TEST_F(TimingScreen, CtrlPlusAndCtrlMinusStepTheWindowScaleWithinOneToThree) {
    m_engine.numbers[STATE_SCREEN_SCALE] = 100;  // as the engine starts
    m_engine.heldKeys = {KEY_ANY_CTRL, 306};
    struct Press {
        int key;
        int scale;
    } presses[] = {{'=', 125}, {270, 150}, {'+', 175}, {'-', 150}, {269, 125}, {'-', 100}, {'-', 100}};
    for (const Press& press : presses) {
        Step(press.key);
        EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], press.scale) << press.key;
    }
    for (int i = 0; i < 12; ++i) Step('=');
    EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], 300);
    // Without Ctrl the same keys leave the scale alone.
    m_engine.heldKeys.clear();
    Step('-');
    EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], 300);

    // In full screen neither changes anything, and the note says why.
    m_engine.flags[STATE_WINDOWED] = false;
    m_engine.heldKeys = {KEY_ANY_CTRL, 306};
    Step('-');
    EXPECT_EQ(m_engine.numbers[STATE_SCREEN_SCALE], 300);
    EXPECT_FALSE(m_engine.flags[STATE_WINDOWED]);
    EXPECT_EQ("The window scale applies in a window (Alt+Enter)", m_screen->GetNote().GetText());
}

TEST_F(TimingScreen, ExportOnYesWritesThePageAndStartsANewSession) {
    StartSolve();
    Step('a');
    std::string page = m_screen->GetProfile()->GetExportPath();
    CDialogConfirmation::Instance()->Show(CSpinLap::kAskExport, "Export session to HTML and start new one?");
    Step();
    Step(kReturn);
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 0);
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
}

// A page that cannot be written ends nothing: every solve stays, the profile
// is not rewritten, and the screen says why until a key or three seconds.
TEST_F(TimingScreen, AFailedExportKeepsTheSessionAndSaysWhyUntilAKeyOrAFewSeconds) {
    StartSolve();
    Step('a');
    const std::string profilePath = m_folder + "/spinlap.profile";
    const std::string profileBefore = ReadFile(profilePath);
    const std::string page = m_screen->GetProfile()->GetExportPath();
    const std::string label = m_screen->GetSessionLabel();
    std::filesystem::create_directory(page);
    testing::internal::CaptureStderr();

    for (int attempt = 0; attempt < 2; ++attempt) {
        CDialogConfirmation::Instance()->Show(CSpinLap::kAskExport, "Export session to HTML and start new one?");
        Step();
        Step(kReturn);
        const CScreenNote* note = &m_screen->GetNote();
        ASSERT_TRUE(note->IsVisible());
        EXPECT_EQ(note->GetText().rfind("Export failed: session-", 0), 0u) << note->GetText();
        EXPECT_NE(note->GetText().find("a folder has that name"), std::string::npos) << note->GetText();
        EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
        EXPECT_EQ(m_screen->GetSessionLabel(), label);
        EXPECT_EQ(ReadFile(profilePath), profileBefore);
        EXPECT_TRUE(std::filesystem::is_directory(page));

        if (attempt == 0) {
            // Any key, in the very next frame, takes it away.
            Step('m');
            EXPECT_FALSE(note->IsVisible());
        } else {
            Steps(static_cast<int>(CScreenNote::kSeconds / kFrame) - 2);
            EXPECT_TRUE(note->IsVisible());
            Steps(4);
            EXPECT_FALSE(note->IsVisible());
        }
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(EE) Export: could not write"), std::string::npos);
}

TEST_F(TimingScreen, ANoteSaysWhereTheScreenshotWentUntilTheNextKeyOrThreeSeconds) {
    // No pictures folder named by the desktop: the data folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    Step();
    Chord(KEYMOD_CTRL, 's', true);
    EXPECT_TRUE(m_screen->GetNote().IsVisible());
    const std::string shot = m_engine.screenshotRequested;
    EXPECT_EQ(m_folder + "/", shot.substr(0, m_folder.size() + 1));
    EXPECT_TRUE(std::regex_match(shot.substr(m_folder.size() + 1), std::regex(R"(shot-\d{4}\.\d\d\.\d\d-\d{6}\.bmp)")))
        << shot;
    EXPECT_EQ(m_screen->GetNote().GetText(), "Screenshot saved: " + shot);
    Steps(60);  // a second: still there
    EXPECT_TRUE(m_screen->GetNote().IsVisible());
    Step('a');  // any key ends it
    EXPECT_FALSE(m_screen->GetNote().IsVisible());

    Chord(KEYMOD_CTRL, 's', false);
    EXPECT_TRUE(m_screen->GetNote().IsVisible());
    Steps(static_cast<int>(CScreenNote::kSeconds / kFrame) + 2);
    EXPECT_FALSE(m_screen->GetNote().IsVisible());

    // The desktop's pictures folder, made when it is missing.
    {
        std::ofstream dirs(m_folder + "/user-dirs.dirs");
        dirs << "XDG_PICTURES_DIR=\"" << m_folder << "/Pictures\"\n";
    }
    Chord(KEYMOD_CTRL, 's', true);
    EXPECT_EQ(m_folder + "/Pictures/", m_engine.screenshotRequested.substr(0, m_folder.size() + 10));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder + "/Pictures"));
    EXPECT_EQ(m_screen->GetNote().GetText(), "Screenshot saved: " + m_engine.screenshotRequested);

    // A screenshot that could not be written says why.
    m_engine.screenshotFails = true;
    m_engine.screenshotError = "Permission denied";
    Chord(KEYMOD_CTRL, 's', true);
    EXPECT_EQ(m_screen->GetNote().GetText(), "Screenshot could not be saved: Permission denied");
    if (config)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(TimingScreen, ExportNotesThePageOrThatThereWasNothingToExport) {
    auto answerExport = [this] {
        CDialogConfirmation::Instance()->Show(CSpinLap::kAskExport, "Export session to HTML and start new one?");
        Step();
        Step(kReturn);
    };
    // An empty session: nothing written, nothing started anew.
    Step();
    m_screen->GetProfile()->Save();
    const std::string profile = ReadFile(m_folder + "/spinlap.profile");
    const int64_t start = m_screen->GetProfile()->GetSessionStart();
    const std::string label = m_screen->GetSessionLabel();
    answerExport();
    EXPECT_EQ(m_screen->GetNote().GetText(), "Nothing to export");
    EXPECT_EQ(ExportedPages(), 0);
    EXPECT_EQ(m_screen->GetProfile()->GetSessionStart(), start);
    EXPECT_EQ(m_screen->GetSessionLabel(), label);
    EXPECT_EQ(ReadFile(m_folder + "/spinlap.profile"), profile);

    // With a solve: the page's own name.
    StartSolve();
    Step('a');
    const std::string page = m_screen->GetProfile()->GetExportPath();
    answerExport();
    ASSERT_EQ(ExportedPages(), 1);
    EXPECT_EQ(m_screen->GetNote().GetText(), "Exported: " + page.substr(page.rfind('/') + 1));
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 0);
}

TEST_F(TimingScreen, TheExportButtonOnAnEmptySessionSaysSoWithoutAsking) {
    m_screen.reset();
    DestroyAppSingletons();
    m_engine.files["res/resources"] +=
        "Animation \"btnOptions\" {\n  texture = \"buttons.png\"\n  rect = 0, 0, 112, 34\n"
        "  frames = 3\n  position = 405, 544\n}\n";
    m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    auto clickExport = [this] {
        m_engine.cursorX = 460.0f;
        m_engine.cursorY = 560.0f;
        m_engine.heldKeys.insert(KEY_MOUSE_LEFT);
        Step(KEY_MOUSE_LEFT);
        m_engine.heldKeys.erase(KEY_MOUSE_LEFT);
        Step();
    };
    Step();
    clickExport();
    EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    EXPECT_EQ("Nothing to export", m_screen->GetNote().GetText());
    EXPECT_EQ(0, ExportedPages());

    // With a solve, the question comes first.
    m_engine.cursorX = 790.0f;
    m_engine.cursorY = 590.0f;
    Steps(200);  // the note's time runs out
    StartSolve();
    Step('a');
    clickExport();
    EXPECT_TRUE(CDialogConfirmation::Instance()->IsVisible());
    EXPECT_EQ(CSpinLap::kAskExport, CDialogConfirmation::Instance()->GetKind());
}

TEST_F(TimingScreen, CommentTypedForTheLastSolveIsStoredAndSaved) {
    StartSolve();
    Step('a');
    Step('c');
    ASSERT_TRUE(CComments::Instance()->IsVisible());
    for (char c : std::string("ok")) Step(c);
    Step(kReturn);
    EXPECT_FALSE(CComments::Instance()->IsVisible());
    EXPECT_EQ(Session()->notches[0].comments, "ok");
    EXPECT_NE(StoredProfileText(m_folder + "/spinlap.profile").find("ok"), std::string::npos);
}

TEST_F(TimingScreen, EveryKeyInEveryStateKeepsTheSessionSound) {
    // A crude sweep: all keys through all states, then the list must still
    // be consistent and the screen must still run.
    for (int round = 0; round < 3; ++round) {
        for (int key = 1; key <= 331; ++key) {
            if (key == 308 || key == 'x') continue;  // Alt+X would end the program
            bool end = Step(key);
            if (end) break;
            if (CDialogConfirmation::Instance()->IsVisible()) Step(kEscape);
            if (CComments::Instance()->IsVisible()) Step(kEscape);
        }
    }
    PuzzleSession* session = Session();
    ASSERT_NE(session, nullptr);
    for (const Notch& notch : session->notches) EXPECT_GE(notch.time, 0.0f);
}

TEST_F(TimingScreen, LastPuzzleIsStoredAndOutOfRangeValuesAreClamped) {
    m_screen->GetPuzzles()->Select(7);
    Step();
    m_screen.reset();
    EXPECT_STREQ(m_engine.ini.GetText("general", "last_puzzle_type", ""), "7");

    for (const char* stored : {"-5", "99"}) {
        DestroyAppSingletons();
        m_engine.ini.SetText("general", "last_puzzle_type", stored);
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
        Step();
        int current = m_screen->GetProfile()->GetCurrent();
        EXPECT_GE(current, 0) << stored;
        EXPECT_LE(current, 10) << stored;
        m_screen.reset();
    }
}

// ---- Inspection modes -------------------------------------------------------

constexpr int kM = 'm';
constexpr float kModeX = 339.0f, kModeY = 561.0f;  // the middle of the Mode button

// The penalty flags of every 3x3x3 notch in a saved profile, oldest first:
// the last number of each notch's first line "3X3X3 = date time flag".
std::vector<int> SavedFlags(const std::string& profile) {
    std::vector<int> flags;
    size_t line = 0;
    for (int index = 0; (line = profile.find("\n3X3X3 = ", line + 1)) != std::string::npos; ++index) {
        if (index % 3 != 0) continue;  // the scramble and comment lines
        size_t end = profile.find('\n', line + 1);
        size_t space = profile.rfind(' ', end);
        flags.push_back(std::stoi(profile.substr(space + 1, end - space - 1)));
    }
    return flags;
}

// The statistics view: T (or a click on the column) opens it between
// attempts only; while open it holds every key, so Space starts nothing;
// Escape, T or Return close it.
TEST_F(TimingScreen, TheStatisticsViewOpensBetweenAttemptsAndHoldsTheKeys) {
    CStatisticsView* view = m_screen->GetStatisticsView();
    Step(KEY_T);
    ASSERT_TRUE(view->IsOpen());
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
    for (int key : {kEscape, static_cast<int>(KEY_T), kReturn}) {
        Step(key);
        EXPECT_FALSE(view->IsOpen()) << key;
        Step(KEY_T);
        ASSERT_TRUE(view->IsOpen()) << key;
    }
    Step(kEscape);

    // Not from the inspection on, nor while the clock runs.
    Step(kSpace);
    ASSERT_EQ(m_screen->GetState(), TIMING_INSPECT);
    Step(KEY_T);
    EXPECT_FALSE(view->IsOpen());
    Step(kSpace);
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Step(KEY_T);  // stops the clock, as any key does
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    Step(KEY_T);
    EXPECT_TRUE(view->IsOpen());

    // A click on the statistics column opens it too.
    Step(kEscape);
    m_engine.cursorX = 600.0f;
    m_engine.cursorY = 420.0f;
    m_engine.heldKeys.insert(KEY_MOUSE_LEFT);
    Step(KEY_MOUSE_LEFT);
    m_engine.heldKeys.erase(KEY_MOUSE_LEFT);
    EXPECT_TRUE(view->IsOpen());
}

// The exported page lists the statistics of the setting: the WCA figures with
// wca, the classic ones otherwise.
TEST_F(TimingScreen, TheExportedPageFollowsTheStatisticsSetting) {
    for (const char* mode : {"classic", "wca"}) {
        SCOPED_TRACE(mode);
        m_screen.reset();
        DestroyAppSingletons();
        m_engine.ini.SetText("general", "statistics", mode);
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
        StartSolve();
        Step('a');
        CDialogConfirmation::Instance()->Show(CSpinLap::kAskExport, "Export session to HTML and start new one?");
        Step();
        Step(kReturn);
        const std::string page = ReadFile(m_screen->GetProfile()->GetExportedPath());
        ASSERT_FALSE(page.empty());
        const bool wca = std::string(mode) == "wca";
        EXPECT_EQ(page.find("Best single:<b> ") != std::string::npos, wca);
        EXPECT_EQ(page.find("Worst time:<b> ") != std::string::npos, !wca);
        std::filesystem::remove(m_screen->GetProfile()->GetExportedPath());
    }
}

// WCA scrambles are written by the worker: until the text is there no
// attempt begins, but a Space pressed meanwhile is not lost: the inspection
// begins as the scramble appears. The solve keeps that text. Back to classic,
// a scramble is there at once.
TEST_F(TimingScreen, AWcaScrambleIsWaitedForAndThenKeptWithTheSolve) {
    m_screen.reset();
    DestroyAppSingletons();
    m_engine.ini.SetText("general", "scrambles", "wca");
    m_engine.ini.SetText("general", "last_puzzle_type", "9");  // the Megaminx: no tables to build
    m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    EXPECT_EQ(m_screen->GetScrambleKind(), SCRAMBLES_WCA);
    ASSERT_TRUE(m_screen->IsScramblePending());
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
    for (int frame = 0; frame < 500 && m_screen->IsScramblePending(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    ASSERT_FALSE(m_screen->IsScramblePending());
    Step();
    EXPECT_EQ(m_screen->GetState(), TIMING_INSPECT);
    const std::string scramble = m_screen->GetScrambleText();
    EXPECT_EQ(std::count(scramble.begin(), scramble.end(), ' '), 76) << scramble;
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    m_engine.heldKeys.erase(kSpace);
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Step('a');
    EXPECT_EQ(Session()->notches.back().scramble.str(), scramble);

    m_screen->SetScrambleKind(SCRAMBLES_CLASSIC);
    EXPECT_FALSE(m_screen->IsScramblePending());
    EXPECT_EQ(m_screen->GetScrambleText(), "n/a");  // a classic Megaminx has no scramble
    EXPECT_STREQ(m_engine.ini.GetText("general", "scrambles", ""), "classic");
}

TEST_F(TimingScreen, FramesAreAskedForOnlyWhileSomethingMovesOrCounts) {
    const double never = std::numeric_limits<double>::infinity();
    Step();
    EXPECT_EQ(never, m_due) << "the scramble screen at rest";

    // An attempt counts from the inspection to the stop; its result stands still.
    Step(kSpace);
    EXPECT_EQ(0.0, m_due) << "inspection";
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    EXPECT_EQ(0.0, m_due) << "ready";
    m_engine.heldKeys.erase(kSpace);
    Step();
    EXPECT_EQ(0.0, m_due) << "running";
    Step('a');
    EXPECT_EQ(never, m_due) << "the result";

    // A note is due to go when its seconds are up. The loop rests until
    // then, so the frame after comes with the stall rule's delta: the note
    // still goes, by the clock.
    Chord(KEYMOD_CTRL, 's', false);
    ASSERT_TRUE(m_screen->GetNote().IsVisible());
    EXPECT_DOUBLE_EQ(m_clockMs + CScreenNote::kSeconds * 1000.0, m_due);
    m_clockMs = m_due - kFrame * 1000.0;
    Step();
    EXPECT_FALSE(m_screen->GetNote().IsVisible());
    EXPECT_EQ(never, m_due);

    // A tooltip asks for frames while it fades in, rests while shown and
    // still asked for, and asks again as it fades out.
    m_engine.cursorX = kModeX;
    m_engine.cursorY = kModeY;
    Step();
    EXPECT_EQ(0.0, m_due) << "fading in";
    Steps(30);
    EXPECT_EQ(255.0f, CTooltip::Instance()->GetAlpha());
    EXPECT_EQ(never, m_due) << "shown, the pointer still";
    m_engine.cursorX = 790.0f;
    m_engine.cursorY = 590.0f;
    Step();
    EXPECT_EQ(0.0, m_due) << "held after the pointer left";
    Steps(60);
    EXPECT_EQ(0.0f, CTooltip::Instance()->GetAlpha());
    EXPECT_EQ(never, m_due) << "faded out";

    // A still dialog rests; the comment's caret blinks.
    CDialogConfirmation::Instance()->Show(CSpinLap::kAskExit, "Exit from timer?");
    Step();
    EXPECT_EQ(never, m_due) << "a question waiting for its answer";
    Step(kEscape);
    Step('c');
    ASSERT_TRUE(CComments::Instance()->IsVisible());
    Step();
    EXPECT_EQ(0.0, m_due) << "a comment being typed";
}

class InspectionModes : public TimingScreen {
protected:
    // A click as quick as a mouse gives it: down in one frame, up in the next.
    void ClickMode() {
        const float x = m_engine.cursorX, y = m_engine.cursorY;
        m_engine.cursorX = kModeX;
        m_engine.cursorY = kModeY;
        m_engine.heldKeys.insert(KEY_MOUSE_LEFT);
        Step(KEY_MOUSE_LEFT);
        m_engine.heldKeys.erase(KEY_MOUSE_LEFT);
        Step();
        m_engine.cursorX = x;
        m_engine.cursorY = y;
    }
    void ChooseMode(InspectionMode mode) {
        for (int i = 0; i < 3 && m_screen->GetInspectionMode() != mode; ++i) Step(kM);
        ASSERT_EQ(m_screen->GetInspectionMode(), mode);
    }
    // Seconds since the inspection began, by the countdown.
    float Inspected() const { return CTimingMachine::kInspectionSeconds - m_screen->GetInspection(); }
    // Space tapped to begin, then tapped again (press and release in one
    // frame) so that the screen sees the release about `seconds` after the
    // inspection began.
    void StartAt(float seconds) {
        Step(kSpace);
        for (int frames = 0; frames < 2000 && Inspected() + 2 * kFrame < seconds; ++frames) Step();
        Step(kSpace);
        Step();
    }
    std::string Profile() { return StoredProfileText(m_folder + "/spinlap.profile"); }
};

TEST_F(InspectionModes, WcaGivesPlusTwoToAStartAfterFifteenSeconds) {
    ChooseMode(INSPECTION_WCA);
    const struct {
        float startAt;
        int flag;
    } cases[] = {{14.9f, FLAG_NONE}, {15.5f, FLAG_PLUS2}, {16.9f, FLAG_PLUS2}};
    std::vector<int> flags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startAt);
        Step('s');
        StartAt(c.startAt);
        ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
        EXPECT_NEAR(Inspected(), c.startAt, kFrame);
        EXPECT_EQ(Session()->notches.back().flag, c.flag);  // shown as soon as the clock runs
        Steps(10);
        Step('a');
        ASSERT_EQ(m_screen->GetState(), TIMING_DONE);
        // The penalty is a flag: the time is what the clock measured.
        EXPECT_NEAR(Session()->notches.back().time, 11 * kFrame, 1e-4);
        EXPECT_EQ(Session()->notches.back().flag, c.flag);
        flags.push_back(c.flag);
        EXPECT_EQ(SavedFlags(Profile()), flags);
    }
    // The statistics count the penalty like one given with "d".
    EXPECT_NEAR(CProfileData::Instance()->GetStat(STAT_WORST), 11 * kFrame + 2.0f, 1e-4);
}

TEST_F(InspectionModes, WcaEndsAnAttemptNotStartedBySeventeenSecondsAsASavedDnf) {
    ChooseMode(INSPECTION_WCA);
    for (bool holdFromSixteen : {false, true}) {
        SCOPED_TRACE(holdFromSixteen ? "space held from 16 s" : "no space");
        Step('s');
        const size_t sounds = m_engine.soundsPlayed.size();
        const int count = CProfileData::Instance()->GetCount();
        Step(kSpace);
        int frames = 0;
        while ((m_screen->GetState() == TIMING_INSPECT || m_screen->GetState() == TIMING_READY) &&
               frames++ < 2000) {
            if (holdFromSixteen && Inspected() >= 16.0f && !m_engine.heldKeys.count(kSpace)) {
                m_engine.heldKeys.insert(kSpace);
                Step(kSpace);
            } else {
                Step();
            }
        }
        m_engine.heldKeys.erase(kSpace);
        // The clock never started by itself, at 15 s or later.
        ASSERT_EQ(m_screen->GetState(), TIMING_DONE);
        EXPECT_NEAR(Inspected(), 17.0f, kFrame);
        EXPECT_EQ(m_engine.soundsPlayed.size(), sounds + 3);  // the three beeps, no start
        ASSERT_EQ(CProfileData::Instance()->GetCount(), count + 1);
        const Notch& dnf = Session()->notches.back();
        EXPECT_EQ(dnf.time, 0.0f);
        EXPECT_EQ(dnf.flag, FLAG_DNF);
        EXPECT_EQ(dnf.scramble, m_screen->GetScrambleText());
        EXPECT_EQ(SavedFlags(Profile()), std::vector<int>(count + 1, FLAG_DNF));  // saved at once
        EXPECT_TRUE(m_screen->GetPuzzles()->IsEnabled());
    }
    // "d" cannot give the attempt a time (it made it a valid 00.00, the
    // session's best): it stays DNF, and the screen says why.
    Step('d');
    EXPECT_EQ(Session()->notches.back().flag, FLAG_DNF);
    EXPECT_EQ(SavedFlags(Profile()), (std::vector<int>{FLAG_DNF, FLAG_DNF}));
    EXPECT_EQ(m_screen->GetNote().GetText(), "The inspection ran out: this attempt stays DNF");
    EXPECT_TRUE(m_screen->GetNote().IsVisible());
    Step(kSpace);
    EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
}

// The engine counts a stalled frame as one short frame; competition
// inspection goes by the clock, so waiting through a stall is no way out of
// a +2 or a DNF. A dialog still freezes it.
TEST_F(InspectionModes, WcaGoesByTheClockThroughStallsAndStandsStillUnderADialog) {
    ChooseMode(INSPECTION_WCA);
    Step(kSpace);
    for (int frames = 0; frames < 2000 && Inspected() < 14.0f; ++frames) Step();
    CDialogConfirmation::Instance()->Show(CSpinLap::kAskExit, "Exit from timer?");
    const float left = m_screen->GetInspection();
    Steps(5 * 60);
    EXPECT_EQ(m_screen->GetInspection(), left);
    Step(kEscape);
    m_clockMs += 1500.0;  // a 1.5 s stall, delivered as one 16 ms frame
    Step();
    EXPECT_NEAR(Inspected(), 15.5f, 2 * kFrame);
    Step(kSpace);
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Step('a');
    EXPECT_EQ(Session()->notches.back().flag, FLAG_PLUS2);

    Step(kSpace);
    Step(kSpace);
    for (int frames = 0; frames < 2000 && Inspected() < 16.0f; ++frames) Step();
    m_clockMs += 1500.0;
    Step();
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    EXPECT_EQ(Session()->notches.back().flag, FLAG_DNF);
    EXPECT_EQ(Session()->notches.back().time, 0.0f);
}

TEST_F(InspectionModes, WithoutInspectionReleasingSpaceStartsTheClock) {
    ChooseMode(INSPECTION_OFF);
    const size_t sounds = m_engine.soundsPlayed.size();
    Step(kSpace);  // pressed and released within one frame
    EXPECT_EQ(m_screen->GetState(), TIMING_READY);
    EXPECT_FALSE(m_screen->GetPuzzles()->IsEnabled());
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    Steps(10);
    Step('a');
    EXPECT_NEAR(Session()->notches.back().time, 11 * kFrame, 1e-4);
    EXPECT_EQ(Session()->notches.back().flag, FLAG_NONE);
    EXPECT_EQ(m_engine.soundsPlayed.size(), sounds + 1);  // the start only: no beeps

    // Held, nothing counts down and nothing starts by itself.
    Step(kSpace);
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    const float left = m_screen->GetInspection();
    Steps(20 * 60);
    EXPECT_EQ(m_screen->GetState(), TIMING_READY);
    EXPECT_EQ(m_screen->GetInspection(), left);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);
    m_engine.heldKeys.erase(kSpace);
    Step();
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
}

TEST_F(InspectionModes, ModeAndMChangeTheModeOnlyBetweenAttempts) {
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_AUTO);
    Step(kM);
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
    ClickMode();
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_OFF);
    Step(kM);
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_AUTO);

    // Tries both ways in the current state; the mode must stay.
    auto tryToChange = [this](const char* when) {
        SCOPED_TRACE(when);
        const int state = m_screen->GetState();
        ClickMode();
        EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
        EXPECT_EQ(m_screen->GetState(), state);
        Step(kM);
        EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
    };
    ChooseMode(INSPECTION_WCA);
    Step(kSpace);
    tryToChange("inspecting");
    for (int frames = 0; frames < 2000 && Inspected() < 15.5f; ++frames) Step();
    tryToChange("in the +2 window");
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    tryToChange("ready, space held");
    m_engine.heldKeys.erase(kSpace);
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    ClickMode();  // a click does not stop a solve
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
    Step(kM);     // a key does; the mode stays
    EXPECT_EQ(m_screen->GetState(), TIMING_DONE);
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
    EXPECT_EQ(SavedFlags(Profile()), (std::vector<int>{FLAG_PLUS2}));

    // A dialog takes all input.
    CDialogConfirmation::Instance()->Show(CSpinLap::kAskExit, "Exit from timer?");
    Step();
    ClickMode();
    Step(kM);
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
    Step(kEscape);
    Step('c');
    ASSERT_TRUE(CComments::Instance()->IsVisible());
    Step(kM);
    Step(kEscape);
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_WCA);
    EXPECT_EQ(CProfileData::Instance()->GetCount(), 1);

    // Done: free to change again.
    Step(kM);
    EXPECT_EQ(m_screen->GetInspectionMode(), INSPECTION_OFF);
}

TEST_F(InspectionModes, BackToTheFirstModeTheCountdownStartsTheClockAgain) {
    for (int i = 0; i < 3; ++i) Step(kM);
    ASSERT_EQ(m_screen->GetInspectionMode(), INSPECTION_AUTO);
    Step(kSpace);
    int frames = 0;
    while (m_screen->GetState() != TIMING_RUNNING && frames++ < 2000) Step();
    EXPECT_EQ(m_screen->GetState(), TIMING_RUNNING);
    EXPECT_NEAR(Inspected(), 15.0f, 2 * kFrame);
    EXPECT_EQ(Session()->notches.back().flag, FLAG_NONE);
}

TEST_F(InspectionModes, TheModeButtonsTooltipNamesTheModeAndTheNext) {
    m_engine.cursorX = kModeX;
    m_engine.cursorY = kModeY;
    Step();
    EXPECT_EQ(CTooltip::Instance()->GetText(),
              "Inspection: 15 s inspection\nClick for: WCA inspection");
    Step(kSpace);
    Step();  // the tooltip was asked for before the space was handled
    EXPECT_EQ(CTooltip::Instance()->GetText(),
              "Inspection: 15 s inspection\nChanges between solves");
}

TEST_F(InspectionModes, TheModeIsReadFromAndWrittenToTheSettings) {
    // Written when it changes, not only at exit.
    Step(kM);
    EXPECT_STREQ(m_engine.ini.GetText("general", "inspection", ""), "wca");
    m_screen.reset();
    EXPECT_STREQ(m_engine.ini.GetText("general", "inspection", ""), "wca");

    const struct {
        const char* stored;  // null: no such key
        InspectionMode mode;
        bool warned;
    } cases[] = {
        {nullptr, INSPECTION_AUTO, false},    {"auto", INSPECTION_AUTO, false},
        {"wca", INSPECTION_WCA, false},       {"off", INSPECTION_OFF, false},
        {"OFF", INSPECTION_OFF, false},       {"", INSPECTION_AUTO, true},
        {"wca2", INSPECTION_AUTO, true},      {"1", INSPECTION_AUTO, true},
        {"w\xc3\xa7", INSPECTION_AUTO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        DestroyAppSingletons();
        m_engine.ini.Clear();
        if (c.stored) m_engine.ini.SetText("general", "inspection", c.stored);
        m_engine.log.clear();
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
        EXPECT_EQ(m_screen->GetInspectionMode(), c.mode);
        bool warned = false;
        for (const std::string& line : m_engine.log)
            warned |= line.find("(WW) Settings: inspection") == 0;
        EXPECT_EQ(warned, c.warned);
        m_screen.reset();
        // What was read is what is written back.
        EXPECT_STREQ(m_engine.ini.GetText("general", "inspection", ""), InspectionModeKey(c.mode));
    }
}

}  // namespace
