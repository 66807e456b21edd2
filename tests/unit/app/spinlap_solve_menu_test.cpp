// The timing screen's solve menu, with the pack's own time list, chart, menu
// and dialogs: a right click on a row or a point opens the menu of that
// solve; each entry's effect on the session, its statistics and the stored
// profile; the deletion's question; what the menu holds while it is open.
//
// Input comes as the fastest finger gives it: a key pressed and released
// between two frames, a click held for one frame and let go in the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/panels/notches_tooltip.h"
#include "app/spinlap.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/solve_menu.h"
#include "app/widgets/tooltip.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/app_singletons.h"
#include "support/fake_engine.h"
#include "support/pack_scripts.h"
#include "support/session_test_support.h"

namespace {

constexpr int kReturn = 13, kEscape = 27, kSpace = 32;
constexpr float kFrame = 0.016f;
// The pack's layout: the time list's first row and its height, the chart's area.
constexpr float kRowLeft = 662.0f, kRowTop = 100.0f, kRowWidth = 110.0f, kRowHeight = 18.0f;
constexpr float kChartX = 176.0f, kChartY = 400.0f, kChartWidth = 260.0f, kChartHeight = 104.0f;

// Seven 3x3x3 solves, 10 to 16 seconds; the fourth (13 s) has a +2.
// The ao5 is of 12 15 14 15 16: 14.67 s.
constexpr float kTimes[] = {10, 11, 12, 13, 14, 15, 16};
constexpr int kPlusTwo = 3;

struct Stored {
    float time;
    int flag;
    std::string comment;
};

// The 3x3x3 solves a start would find: the profile and its journal.
std::vector<Stored> StoredSolves(const std::string& folder) {
    const std::string text = StoredProfileText(folder + "/spinlap.profile");
    std::vector<Stored> solves;
    const std::regex first("^3X3X3 = -?\\d+ (\\S+) (\\d)$");
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, 8, "3X3X3 = ") == 0) lines.push_back(text.substr(at, end - at));
    }
    for (size_t i = 0; i + 2 < lines.size(); i += 3) {
        std::smatch match;
        if (!std::regex_match(lines[i], match, first)) continue;
        solves.push_back({std::stof(match[1]), std::stoi(match[2]), lines[i + 2].substr(8)});
    }
    return solves;
}

class SolveMenuScreen : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine.userFolder = m_folder.Path();
        m_engine.Install();
        for (const char* script : {"res/notches/resources", "res/chart/resources", "res/tooltip/solvemenu.res",
                                   "res/confirmation/resources", "res/comments/resources",
                                   "res/tooltip/notchestooltip.res"})
            ASSERT_NO_FATAL_FAILURE(ServePackScript(m_engine, script));
        m_engine.ini.SetText("general", "last_puzzle_type", "1");
        PuzzleSessions sessions;
        for (size_t i = 0; i < std::size(kTimes); ++i)
            sessions[1].notches.push_back(MakeNotch(1700000000 + 60 * static_cast<int64_t>(i), kTimes[i],
                                                    i == kPlusTwo ? FLAG_PLUS2 : FLAG_NONE, "R U", ""));
        ASSERT_TRUE(CStorage().Save(m_folder.File("spinlap.profile"), sessions));
        Rest();
        DestroyAppSingletons();
        m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
        Step();
        ASSERT_EQ(Data()->GetCount(), 7);
    }
    void TearDown() override {
        m_screen.reset();
        DestroyAppSingletons();
    }

    CProfileData* Data() const { return CProfileData::Instance(); }
    const CSolveMenu& Menu() const { return m_screen->GetSolveMenu(); }
    const Notch& Solve(int index) const { return Data()->GetSession()->notches.at(static_cast<size_t>(index)); }
    // The pointer away from every panel.
    void Rest() {
        m_engine.cursorX = 790.0f;
        m_engine.cursorY = 590.0f;
    }
    // One frame as the engine runs it: input, Frame, Render, end of frame.
    bool Step(int key = 0) {
        m_engine.pressedKey = key;
        m_engine.typedChar = key > 0 && key < 128 ? key : 0;
        m_engine.delta = kFrame;
        m_clockMs += kFrame * 1000.0;
        const bool end = m_screen->Frame();
        m_screen->Render();
        m_engine.EndFrame();
        return end;
    }
    // A click: the pointer there, the button down for one frame, up in the next.
    void Click(float x, float y, int button = KEY_MOUSE_LEFT) {
        m_engine.cursorX = x;
        m_engine.cursorY = y;
        Step();
        m_engine.heldKeys.insert(button);
        Step(button);
        m_engine.heldKeys.erase(button);
        Step();
    }
    float RowX() const { return kRowLeft + kRowWidth / 2; }
    float RowY(int index) const { return kRowTop + (static_cast<float>(index) + 0.5f) * kRowHeight; }
    void RightClickRow(int index) { Click(RowX(), RowY(index), KEY_MOUSE_RIGHT); }
    // Where the chart draws solve `index` (all solves in view, spaced for 21,
    // the slowest time on the top edge).
    void RightClickPoint(int index) {
        float worst = 0.0f;
        for (int i = 0; i < Data()->GetCount(); ++i) worst = std::max(worst, PenalisedTime(Solve(i)));
        const float scale = std::ceil(worst);
        Click(std::floor(kChartX + static_cast<float>(index) * kChartWidth / 20.0f),
              std::floor(kChartY + kChartHeight * (scale - PenalisedTime(Solve(index))) / scale), KEY_MOUSE_RIGHT);
    }
    void Choose(int entry) {
        const WidgetBox box = Menu().EntryBox(entry);
        Click(box.x + box.width / 2, box.y + box.height / 2);
    }
    float Ao5() const { return Data()->GetStat(STAT_AVG5); }
    int64_t WcaAo5() const { return Data()->GetWca().Summary().current[WCA_AO5].Millis(); }

    FakeEngine m_engine;
    TempFolder m_folder;
    double m_clockMs = 1000.0;
    std::unique_ptr<CSpinLap> m_screen;
};

TEST_F(SolveMenuScreen, ARightClickOnARowOrAPointOpensTheMenuOfThatSolve) {
    struct Case {
        const char* what;
        bool chart;
        int index;
        const char* title;
    } cases[] = {
        {"the first row", false, 0, "Solve 1 (10.00)"},
        {"a middle row with +2", false, kPlusTwo, "Solve 4 (15.00)"},
        {"the last row", false, 6, "Solve 7 (16.00)"},
        {"a point of the chart", true, 5, "Solve 6 (15.00)"},
        {"the first point", true, 0, "Solve 1 (10.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.chart)
            RightClickPoint(c.index);
        else
            RightClickRow(c.index);
        ASSERT_TRUE(Menu().IsOpen());
        EXPECT_EQ(Menu().GetIndex(), c.index);
        EXPECT_EQ(Menu().GetTitle(), c.title);
        // At the pointer: the list sits at the right edge, so the menu opens
        // to the pointer's left; the chart's points have room on the right.
        const WidgetBox box = Menu().GetBox();
        EXPECT_FLOAT_EQ(c.chart ? box.x : box.x + box.width, m_engine.cursorX);
        EXPECT_LE(box.y + box.height, 600.0f);
        Step(kEscape);
        EXPECT_FALSE(Menu().IsOpen());
    }
    // A right click beside the list and a left click on a row open nothing.
    Click(kRowLeft - 20.0f, RowY(2), KEY_MOUSE_RIGHT);
    Click(RowX(), RowY(2));
    EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(SolveMenuScreen, TheMenuOpensOnlyBetweenAttempts) {
    Step(kSpace);  // the inspection begins
    ASSERT_EQ(m_screen->GetState(), TIMING_INSPECT);
    RightClickRow(2);
    EXPECT_FALSE(Menu().IsOpen());
    m_engine.heldKeys.insert(kSpace);
    Step(kSpace);
    m_engine.heldKeys.erase(kSpace);
    Step();
    ASSERT_EQ(m_screen->GetState(), TIMING_RUNNING);
    RightClickRow(2);
    EXPECT_FALSE(Menu().IsOpen());
    Step('a');  // stops the solve
    ASSERT_EQ(Data()->GetCount(), 8);
    RightClickRow(2);
    EXPECT_TRUE(Menu().IsOpen());
    // No other dialog opens a menu on top of itself.
    Step(kEscape);
    Step('c');
    ASSERT_TRUE(CComments::Instance()->IsVisible());
    RightClickRow(2);
    EXPECT_FALSE(Menu().IsOpen());
}

// While it is open the menu holds the keys and the pointer: the keys that
// act on the last solve, Space and the list's own buttons do nothing, and
// the press that closes it does nothing else.
TEST_F(SolveMenuScreen, AnOpenMenuHoldsTheKeysAndThePointer) {
    const std::vector<Stored> before = StoredSolves(m_folder.Path());
    RightClickRow(1);
    ASSERT_TRUE(Menu().IsOpen());
    for (int key : {int('d'), int('c'), kSpace, int('t'), int('o'), KEY_DELETE}) {
        SCOPED_TRACE(key);
        Step(key);
        EXPECT_TRUE(Menu().IsOpen());
        EXPECT_EQ(m_screen->GetState(), TIMING_SCRAMBLE);
        EXPECT_FALSE(CComments::Instance()->IsVisible());
        EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    }
    // A right click on another row, outside the menu (which opened left of
    // the list), only closes it.
    Click(RowX() + 20.0f, RowY(5), KEY_MOUSE_RIGHT);
    EXPECT_FALSE(Menu().IsOpen());
    Step();
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_EQ(Solve(6).flag, FLAG_NONE);
    EXPECT_EQ(StoredSolves(m_folder.Path()).size(), before.size());
    // The keys act on the last solve again once it is closed.
    Step('d');
    EXPECT_EQ(Solve(6).flag, FLAG_PLUS2);
}

// Each penalty entry changes that solve only; the list's averages, the WCA
// statistics and the stored profile follow at once.
TEST_F(SolveMenuScreen, OkPlusTwoAndDnfSetThatSolvesPenaltyAndAreSaved) {
    ASSERT_NEAR(Ao5(), 14.6667f, 1e-3f);
    ASSERT_EQ(WcaAo5(), 14667);
    struct Case {
        const char* what;
        int index, entry;
        int flag;        // of that solve afterwards
        float ao5;       // classic: a DNF counts with its recorded time
        int64_t wcaAo5;  // WCA: a DNF is the worst
    } cases[] = {
        {"OK takes the +2 away", kPlusTwo, CSolveMenu::kOk, FLAG_NONE, 14.0f, 14000},
        {"+2 gives it back", kPlusTwo, CSolveMenu::kPlus2, FLAG_PLUS2, 14.6667f, 14667},
        {"DNF", kPlusTwo, CSolveMenu::kDnf, FLAG_DNF, 14.0f, 15000},
        {"+2 on a solve before the window", 1, CSolveMenu::kPlus2, FLAG_PLUS2, 14.0f, 15000},
        {"+2 again keeps it", 1, CSolveMenu::kPlus2, FLAG_PLUS2, 14.0f, 15000},
        {"OK on the last solve", 6, CSolveMenu::kOk, FLAG_NONE, 14.0f, 15000},
        {"DNF on the last solve: two DNFs spoil both", 6, CSolveMenu::kDnf, FLAG_DNF, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> flags;
        for (int i = 0; i < Data()->GetCount(); ++i) flags.push_back(Solve(i).flag);
        RightClickRow(c.index);
        ASSERT_TRUE(Menu().IsOpen());
        Choose(c.entry);
        EXPECT_FALSE(Menu().IsOpen());
        flags[static_cast<size_t>(c.index)] = c.flag;
        for (int i = 0; i < Data()->GetCount(); ++i) EXPECT_EQ(Solve(i).flag, flags[static_cast<size_t>(i)]) << i;
        EXPECT_NEAR(Ao5(), c.ao5, 1e-3f);
        if (c.wcaAo5 == 0)
            EXPECT_EQ(Data()->GetWca().Summary().current[WCA_AO5].kind, WcaValue::Kind::Dnf);
        else
            EXPECT_EQ(WcaAo5(), c.wcaAo5);
        const std::vector<Stored> stored = StoredSolves(m_folder.Path());
        ASSERT_EQ(stored.size(), flags.size());
        for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].flag, flags[i]) << i;
    }
    // The big timer names the last solve as the list does.
    EXPECT_EQ(m_screen->BigTimeText(), "DNF");
}

TEST_F(SolveMenuScreen, CommentOpensTheCommentsOfThatSolve) {
    RightClickRow(2);
    Choose(CSolveMenu::kComment);
    ASSERT_TRUE(CComments::Instance()->IsVisible());
    EXPECT_EQ(CComments::Instance()->GetIndex(), 2);
    Rest();
    for (char c : std::string("ok")) Step(c);
    Step(kReturn);
    EXPECT_FALSE(CComments::Instance()->IsVisible());
    EXPECT_EQ(Solve(2).comments, "ok");
    const std::vector<Stored> stored = StoredSolves(m_folder.Path());
    ASSERT_EQ(stored.size(), 7u);
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].comment, i == 2 ? "ok" : "") << i;
}

// The question names the solve by its place in the list and its time as
// the list shows it; only Yes deletes, and the averages close up.
TEST_F(SolveMenuScreen, DeleteAsksAboutThatSolveAndYesDeletesIt) {
    struct Case {
        const char* what;
        int index;
        int flag;  // given first, from the menu
        const char* question;
    } cases[] = {
        {"a plain time", 4, FLAG_NONE, "Delete solve 5 (14.00)?"},
        {"a +2 with its two seconds", kPlusTwo, FLAG_PLUS2, "Delete solve 4 (15.00)?"},
        {"a DNF", 0, FLAG_DNF, "Delete solve 1 (DNF)?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.flag == FLAG_DNF) {
            RightClickRow(c.index);
            Choose(CSolveMenu::kDnf);
        }
        RightClickRow(c.index);
        Choose(CSolveMenu::kDelete);
        CDialogConfirmation* confirmation = CDialogConfirmation::Instance();
        ASSERT_TRUE(confirmation->IsVisible());
        EXPECT_EQ(confirmation->GetKind(), CSpinLap::kAskDeleteSolve);
        EXPECT_EQ(confirmation->GetMessage(), c.question);
        Step(kEscape);
        EXPECT_FALSE(confirmation->IsVisible());
        EXPECT_EQ(Data()->GetCount(), 7);
    }

    // Yes on the +2 solve in the middle of the ao5: 10 11 12 14 15 16 is left.
    const Notch after = Solve(kPlusTwo + 1);
    RightClickRow(kPlusTwo);
    Choose(CSolveMenu::kDelete);
    Step(kReturn);
    EXPECT_FALSE(CDialogConfirmation::Instance()->IsVisible());
    ASSERT_EQ(Data()->GetCount(), 6);
    EXPECT_EQ(Solve(kPlusTwo).date, after.date);
    EXPECT_NEAR(Ao5(), (11.0f + 12 + 14 + 15 + 16 - 11 - 16) / 3, 1e-3f);
    EXPECT_EQ(WcaAo5(), 13667);
    const std::vector<Stored> stored = StoredSolves(m_folder.Path());
    std::vector<float> times;
    for (const Stored& solve : stored) times.push_back(solve.time);
    EXPECT_EQ(times, (std::vector<float>{10, 11, 12, 14, 15, 16}));
    EXPECT_EQ(stored[0].flag, FLAG_DNF);
}

// An attempt whose clock never started stays DNF: OK and +2 are greyed out,
// a click on them chooses nothing, and the arrows pass them over.
TEST_F(SolveMenuScreen, AnUntimedDnfCannotBeGivenATime) {
    m_screen.reset();
    DestroyAppSingletons();
    PuzzleSessions sessions;
    sessions[1].notches = {MakeNotch(1700000000, 12.0f, FLAG_NONE, "R", ""),
                           MakeNotch(1700000060, 0.0f, FLAG_DNF, "U", "")};
    ASSERT_TRUE(CStorage().Save(m_folder.File("spinlap.profile"), sessions));
    std::filesystem::remove(m_folder.File("spinlap.profile.journal"));
    m_screen = std::make_unique<CSpinLap>([this] { return m_clockMs; });
    Step();
    ASSERT_EQ(Data()->GetCount(), 2);

    RightClickRow(1);
    ASSERT_TRUE(Menu().IsOpen());
    EXPECT_EQ(Menu().GetTitle(), "Solve 2 (DNF)");
    EXPECT_FALSE(Menu().IsEnabled(CSolveMenu::kOk));
    EXPECT_FALSE(Menu().IsEnabled(CSolveMenu::kPlus2));
    for (int entry : {CSolveMenu::kOk, CSolveMenu::kPlus2}) {
        Choose(entry);
        EXPECT_TRUE(Menu().IsOpen());
    }
    Step(KEY_DOWN);
    EXPECT_EQ(Menu().GetHighlighted(), CSolveMenu::kDnf);
    Step(kEscape);
    EXPECT_EQ(Solve(1).flag, FLAG_DNF);
    EXPECT_EQ(StoredSolves(m_folder.Path())[1].flag, FLAG_DNF);
    // A DNF that was timed takes its time back.
    RightClickRow(0);
    Choose(CSolveMenu::kDnf);
    RightClickRow(0);
    EXPECT_TRUE(Menu().IsEnabled(CSolveMenu::kOk));
    Choose(CSolveMenu::kOk);
    EXPECT_EQ(Solve(0).flag, FLAG_NONE);
}

}  // namespace
