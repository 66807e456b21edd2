// CSpinLap: the program's one screen and its controller. It owns the panels
// (puzzle selector, time list, chart, buttons), feeds each frame's keys to the
// timing machine and carries out what it answers on the session, reacts to
// the dialogs and the buttons, and draws everything each frame. A frame
// decides everything in Frame; Render only reads.
//
// Resources, from "res/resources": the sprites "sprCursor", "sprBackground",
// "sprLogoJX", "sprLogoVQ"; the fonts "fntScramble", "fntTimerBig",
// "fntTimerSmall", "fntTitle", "fntTitle2", "fntVersion"; the sounds
// "effStart", "effGetReady"; the buttons "btnScramble", "btnMode",
// "btnOptions", "btnExit", "btnSettings" (the gear); the layout rectangle
// "posMode" (where the inspection mode is named); "fntScrambleSmall", for a
// scramble too long to sit above its picture; the layout rectangle
// "posScramblePicture" (the picture of the scrambled puzzle, shown while the
// scramble is; without it, no picture).
//
// The inspection mode (Mode button, "m") decides how an attempt begins; it
// changes only between attempts and is kept in the settings as `inspection`
// in section "general". The statistics mode is kept there as `statistics`.
// The settings dialog (the gear, "o") changes both and the window's scale;
// like the mode, it opens only between attempts.
//
// A right click on a solve (a row of the time list, a point of the chart)
// opens the solve menu on it, also only between attempts: its penalty, its
// comment, its deletion (asked first). The keys and the list's buttons go on
// acting on the last solve.
#pragma once

#include <memory>
#include <string>

#include "app/inspection_mode.h"
#include "app/scramble_kind.h"
#include "app/screen_note.h"
#include "app/shortcuts.h"
#include "app/statistics_mode.h"
#include "app/timing_machine.h"
#include "app/widgets/widget_resources.h"
#include "puzzles/scramble.h"
#include "session/profile.h"

class QVX;
class qvxResourceManager;
class qvxGUIManager;
class qvxSprite;
class qvxFontX;
class CProfileData;
class CDialogConfirmation;
class CComments;
class CNotchesTooltip;
class CTooltip;
class CPuzzles;
class CNotches;
class CChart;
class CScreenNote;
class CStatisticsColumn;
class CStatisticsView;
class CSettingsDialog;
class CSolveMenu;
class CScrambleWorker;
class CScramblePicture;

class CSpinLap {
public:
    // Button ids.
    static constexpr int kScramble = 1, kMode = 2, kOptions = 3, kExit = 4, kSettings = 5;
    // Confirmation kinds: the last solve's deletion, the export, the exit,
    // the deletion of the solve the menu was opened on.
    static constexpr int kAskDelete = 0, kAskExport = 1, kAskExit = 2, kAskDeleteSolve = 3;

    // `clock` measures solves (milliseconds, monotonic); empty takes the
    // system's. Tests pass their own.
    explicit CSpinLap(CProfile::Clock clock = {});
    virtual ~CSpinLap();
    CSpinLap(const CSpinLap&) = delete;
    CSpinLap& operator=(const CSpinLap&) = delete;

    bool Frame();   // true when the program is to end
    void Render();
    void NewScramble();
    void UpdateSessionLabel();

    // For tests and the entry.
    int GetState() const { return m_timing.GetState(); }
    float GetInspection() const { return m_timing.GetInspection(); }
    InspectionMode GetInspectionMode() const { return m_timing.GetMode(); }
    const std::string& GetScrambleText() const { return m_scramble.GetText(); }
    const std::string& GetSessionLabel() const { return m_sessionLabel; }
    CProfile* GetProfile() const { return m_profile.get(); }
    CPuzzles* GetPuzzles() const { return m_puzzles.get(); }
    CNotches* GetNotches() const { return m_notches.get(); }
    CChart* GetChart() const { return m_chart.get(); }
    CStatisticsColumn* GetStatisticsColumn() const { return m_column.get(); }
    CStatisticsView* GetStatisticsView() const { return m_view.get(); }
    const CScreenNote& GetNote() const { return *m_note; }
    const CSettingsDialog& GetSettings() const { return *m_settings; }
    const CSolveMenu& GetSolveMenu() const { return *m_menu; }

    // The settings, each stored in the settings file at once. The
    // inspection mode changes only between attempts; otherwise the call
    // changes nothing.
    void SetInspectionMode(InspectionMode mode);
    StatisticsMode GetStatisticsMode() const { return m_statistics; }
    ScrambleKind GetScrambleKind() const { return m_scrambleKind; }
    // Stores the kind at once; between attempts the scramble shown is made
    // anew in that kind.
    void SetScrambleKind(ScrambleKind kind);
    // Seconds Space must be held before the timer is ready (0: off); stored at once.
    void SetHoldToArm(float seconds);
    float GetHoldToArm() const { return m_timing.GetHoldToArm(); }
    // True while a WCA scramble is being written (Space waits for it).
    bool IsScramblePending() const { return m_scramblePending; }
    void SetStatisticsMode(StatisticsMode mode);

    // The big timer's text after "YOUR TIME": the running clock, or the last
    // solve as the time list shows it (+2 added, "DNF").
    std::string BigTimeText() const;

private:
    void HandleButton(int id);
    // A WCA scramble the worker has written takes its place on the screen.
    void TakeScramble();
    size_t TotalSolves() const;  // of every puzzle's current session
    // The last attempt's inspection ran out: it has no time and stays DNF.
    bool LastHasNoTime() const;
    // The picture is shown with a scramble that is ready, until inspection.
    bool ShowsScramblePicture() const;
    void RenderScramble();
    void ExportSession();
    void SaveScreenshot();
    // dt: the engine's frame delta; realDt: the same frame on the monotonic
    // clock, which a stall does not shorten. `dialogOpen`: a dialog held the
    // keys when the frame began.
    void StepTiming(float dt, float realDt, bool dialogOpen);
    // Carries out on the session, the panels and the speakers what a step of
    // the timing machine did.
    void CarryOut(const TimingOutcome& outcome);
    void HandleLogos();
    void HandleModeTooltip();
    // A dialog or the statistics view holds the keys and the pointer.
    bool ModalOpen() const;
    // The moment (m_clock's milliseconds) before which nothing on the screen
    // changes without input, as of the end of a frame at `nowMs`: infinity
    // at rest, the note's end while only a note waits, 0 while anything
    // moves or counts (an attempt, a fade, the strip sliding, a scramble
    // being written, the comment's blinking caret).
    double NothingDueBefore(double nowMs) const;
    // The statistics view opens only between attempts.
    void OpenStatisticsView();
    // The column, the chart and the page follow the statistics mode.
    void ApplyStatisticsMode();
    // The mode may change only while no attempt is under way.
    bool CanChangeMode() const;
    void NextMode();
    void StoreMode();
    void OpenSettings();
    void HandleSettingsTooltip();
    // The menu of solve `index` of the current puzzle, at the pointer; only
    // between attempts and with no dialog open.
    void OpenSolveMenu(int index);
    // What the menu's entry (a CSolveMenu::Entry) does to its solve.
    void CarryOutMenuChoice(int entry);
    // The deletion the menu asked, answered yes.
    void DeleteMenuSolve();

    QVX* m_engine;  // own reference, released in the destructor
    CProfileData* m_data;                 // shared singletons, not owned
    CDialogConfirmation* m_confirmation;
    CComments* m_comments;
    CNotchesTooltip* m_notchesTooltip;
    CTooltip* m_tooltip;
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<qvxGUIManager> m_buttons;
    std::unique_ptr<CPuzzles> m_puzzles;
    std::unique_ptr<CProfile> m_profile;
    std::unique_ptr<CNotches> m_notches;
    std::unique_ptr<CChart> m_chart;
    std::unique_ptr<CScreenNote> m_note;  // shown in the session line
    std::unique_ptr<CStatisticsColumn> m_column;
    std::unique_ptr<CStatisticsView> m_view;
    std::unique_ptr<CSettingsDialog> m_settings;
    std::unique_ptr<CSolveMenu> m_menu;
    int m_deleteIndex = -1;  // the solve whose deletion the confirmation asks (kAskDeleteSolve)
    StatisticsMode m_statistics = STATISTICS_CLASSIC;
    ScrambleKind m_scrambleKind = SCRAMBLES_CLASSIC;
    std::unique_ptr<CScrambleWorker> m_scrambleWorker;  // made with the first WCA scramble
    bool m_scramblePending = false;
    bool m_spaceWaiting = false;     // Space was pressed while the scramble was being written
    double m_spaceWaitingMs = 0.0;   // ... at this stamp
    qvxSprite* m_background = nullptr;  // everything below is owned by m_resources
    qvxSprite* m_logo1 = nullptr;
    qvxSprite* m_logo2 = nullptr;
    qvxSprite* m_cursor = nullptr;
    qvxFontX* m_fntScramble = nullptr;
    qvxFontX* m_fntScrambleSmall = nullptr;
    qvxFontX* m_fntTimerBig = nullptr;
    qvxFontX* m_fntTimerSmall = nullptr;
    qvxFontX* m_fntTitle = nullptr;
    qvxFontX* m_fntTitle2 = nullptr;
    qvxFontX* m_fntVersion = nullptr;
    void* m_effStart = nullptr;
    void* m_effGetReady = nullptr;
    CTimingMachine m_timing;
    CShortcuts m_shortcuts;
    float m_modeX = 0.0f, m_modeY = 0.0f, m_modeWidth = 0.0f, m_modeHeight = 0.0f;  // "posMode"
    WidgetBox m_pictureBox;                      // "posScramblePicture"
    std::unique_ptr<CScramblePicture> m_picture;
    RandomInt m_random;  // the engine's generator
    CScramble m_scramble;
    std::string m_sessionLabel;
    int m_lastPuzzle = 11;  // no puzzle yet, so the first frame takes the change path
    CProfile::Clock m_clock;    // monotonic milliseconds, shared with the profile
    double m_lastFrameMs = 0.0; // m_clock at the previous frame
};
