#include "app/spinlap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "app/hold_to_arm.h"
#include "app/panels/chart.h"
#include "app/panels/notches.h"
#include "app/panels/notches_tooltip.h"
#include "app/panels/puzzles.h"
#include "app/panels/scramble_picture.h"
#include "app/panels/statistics_column.h"
#include "app/panels/statistics_view.h"
#include "app/scramble_worker.h"
#include "app/screen_note.h"
#include "app/settings_file.h"
#include "app/settings_rows.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/gui_button.h"
#include "app/widgets/plain_key.h"
#include "app/widgets/settings_dialog.h"
#include "app/widgets/solve_menu.h"
#include "app/widgets/tooltip.h"
#include "app/widgets/widget_resources.h"
#include "app/window_scale.h"
#include "base/file_name.h"
#include "engine/core/qvx.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxGUIObject.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/text_align.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "puzzles/wca_forms.h"
#include "resources/resource_manager.h"
#include "session/human_time.h"
#include "session/profile.h"
#include "session/profile_data.h"

namespace {

// Where the timing screen draws its own texts, on the 800 x 600 picture; the
// panels and buttons take their places from the pack's layout rectangles.
constexpr float kCentreX = 400.0f;                    // session line, title and big timer
constexpr float kSessionY = 24.0f;
constexpr float kTitleY = 60.0f;                      // "SCRAMBLE", "GET READY!", "YOUR TIME"
constexpr float kBigTimerY = 105.0f;
constexpr float kScrambleX = 171.0f, kScrambleY = 142.0f, kScrambleWidth = 458.0f, kScrambleHeight = 188.0f;
constexpr int kScrambleAlign = ALIGN_CENTER | ALIGN_MIDDLE;
// A folder as a person reads it: the home folder as "~".
std::string Readable(const std::string& path) {
    const char* home = std::getenv("HOME");
    const size_t length = home ? std::strlen(home) : 0;
    if (length > 1 && path.compare(0, length, home) == 0 && (path.size() == length || path[length] == '/'))
        return "~" + path.substr(length);
    return path;
}

// What the session line says for the whole run when the data folder cannot
// be written; empty when it can.
std::string FolderWarning(const CProfile& profile) {
    if (profile.GetWriteProblem().empty()) return std::string();
    const std::string head = Readable(FolderOf(profile.GetPath())) + ": " + profile.GetWriteProblem() + ". ";
    if (profile.GetOutsideFolder().empty()) return head + "Solves are not saved";
    return head + "Solves go to " + Readable(profile.GetOutsideFolder());
}

// Said when a penalty is asked of an attempt whose inspection ran out.
const char* const kStaysDnfNote = "The inspection ran out: this attempt stays DNF";
// With a picture under it, the text's box begins higher, under the title
// (the big timer that is drawn there in other states is not drawn with the
// scramble), and ends a little above the picture.
constexpr float kScrambleOverPictureY = 100.0f;
constexpr float kScramblePictureGap = 4.0f;
constexpr float kTableTitleX = 280.0f, kTableTitleY = 370.0f;  // "TIME-TABLE"
constexpr float kVersionX = 794.0f, kVersionY = 581.0f;        // right-aligned

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The big timer's colour tells the attempt's stage: red while inspecting,
// yellow when ready to start, white for the running clock and the result.
uint32_t TimerColour(TimingState state, bool armed) {
    switch (state) {
    case TIMING_INSPECT: return kRed;
    case TIMING_READY: return armed ? kYellow : kRed;  // held, but not yet for the hold to arm
    default: return kWhite;
    }
}

// Full screen leaves bars around the picture; they take the background art's
// darkest colour, that of its bottom edge.
constexpr uint32_t kBars = 0xFF0C0E11;

// A solve as the menu and its question name it: its number in the list,
// from 1, and its time as the screen shows it ("12 (14.32)").
std::string SolveName(int index, const Notch& notch) {
    return std::to_string(index + 1) + " (" + SolveTimeText(notch) + ")";
}

// Where the two logos lead.
constexpr const char* kLogoSites[2] = {"https://www.worldcubeassociation.org/",
                                       "https://www.speedsolving.com/"};

}  // namespace

CSpinLap::CSpinLap(CProfile::Clock clock)
    : m_engine(Engine_Acquire()),
      m_data(CProfileData::Instance()),
      m_confirmation(CDialogConfirmation::Instance()),
      m_comments(CComments::Instance()),
      m_notchesTooltip(CNotchesTooltip::Instance()),
      m_tooltip(CTooltip::Instance()),
      m_resources(std::make_unique<qvxResourceManager>("res/resources")),
      m_random([engine = m_engine](int min, int max) { return engine->Rand_Int(min, max); }),
      m_scramble(m_random) {
    m_cursor = m_resources->GetSprite("sprCursor");
    m_background = m_resources->GetSprite("sprBackground");
    m_logo1 = m_resources->GetSprite("sprLogoJX");
    m_logo2 = m_resources->GetSprite("sprLogoVQ");
    m_fntScramble = m_resources->GetFontX("fntScramble");
    m_fntScrambleSmall = m_resources->GetFontX("fntScrambleSmall");
    m_fntTimerBig = m_resources->GetFontX("fntTimerBig");
    if (m_fntTimerBig) m_fntTimerBig->SetScale(0.75f);
    m_fntTimerSmall = m_resources->GetFontX("fntTimerSmall");
    m_fntTitle = m_resources->GetFontX("fntTitle");
    m_fntTitle2 = m_resources->GetFontX("fntTitle2");
    m_fntVersion = m_resources->GetFontX("fntVersion");
    m_effStart = m_resources->GetEffect("effStart");
    m_effGetReady = m_resources->GetEffect("effGetReady");
    m_note = std::make_unique<CScreenNote>(m_fntTimerSmall);

    WidgetBox modeBox = WidgetLayoutBox(*m_resources, "res/resources", "posMode");
    m_modeX = modeBox.x;
    m_modeY = modeBox.y;
    m_modeWidth = modeBox.width;
    m_modeHeight = modeBox.height;
    m_pictureBox = WidgetLayoutBox(*m_resources, "res/resources", "posScramblePicture");
    m_picture = std::make_unique<CScramblePicture>(
        [engine = m_engine](const std::string& line) { engine->Log_Write("%s", line.c_str()); });

    int puzzle = m_engine->Ini_ReadNumber("general", "last_puzzle_type", 1);
    const char* modeText = m_engine->Ini_ReadText("general", "inspection", "auto");
    InspectionMode mode = INSPECTION_AUTO;
    if (!ParseInspectionMode(modeText, &mode))
        m_engine->Log_Write(
            "(WW) Settings: inspection = \"%s\" is not auto, wca or off; using auto",
            modeText ? modeText : "");
    m_timing.SetMode(mode);
    const char* statisticsText = m_engine->Ini_ReadText("general", "statistics", "classic");
    if (!ParseStatisticsMode(statisticsText, &m_statistics))
        m_engine->Log_Write("(WW) Settings: statistics = \"%s\" is not classic or wca; using classic",
                            statisticsText ? statisticsText : "");
    const char* scramblesText = m_engine->Ini_ReadText("general", "scrambles", "classic");
    if (!ParseScrambleKind(scramblesText, &m_scrambleKind))
        m_engine->Log_Write("(WW) Settings: scrambles = \"%s\" is not classic or wca; using classic",
                            scramblesText ? scramblesText : "");

    m_timing.SetHoldToArm(hold_to_arm::Read(*m_engine));

    m_clock = clock ? std::move(clock) : CProfile::Clock(platform::MonotonicMs);
    m_lastFrameMs = m_clock();
    const char* folder = m_engine->System_GetText(STATE_USER_FOLDER);
    m_profile = std::make_unique<CProfile>(
        folder ? folder : "", [engine = m_engine](const std::string& line) { engine->Log_Write("%s", line.c_str()); },
        m_clock);
    m_profile->SelectPuzzle(puzzle);  // clamps to 0..10
    UpdateSessionLabel();
    m_note->SetLasting(FolderWarning(*m_profile));

    m_puzzles = std::make_unique<CPuzzles>();
    m_puzzles->Select(m_profile->GetCurrent());

    m_notches = std::make_unique<CNotches>();
    m_chart = std::make_unique<CChart>();
    m_column = std::make_unique<CStatisticsColumn>(m_fntTimerSmall, m_resources->GetFontX("fntStatLabel"),
                                                   m_resources->GetSprite("sprStatsPanel"));
    m_view = std::make_unique<CStatisticsView>();
    ApplyStatisticsMode();
    m_buttons = std::make_unique<qvxGUIManager>();
    const char* names[] = {"btnScramble", "btnMode", "btnOptions", "btnExit"};
    for (int id = kScramble; id <= kExit; ++id)
        m_buttons->AddControl(
            new CGUIButton(id, m_resources->GetAnimation(names[id - 1]), nullptr, nullptr));
    m_buttons->AddControl(new CGUIButton(kSettings, m_resources->GetAnimation("btnSettings"), nullptr, nullptr));
    m_settings = std::make_unique<CSettingsDialog>(MakeSettingsRows(*this, *m_engine), KEY_O);
    m_menu = std::make_unique<CSolveMenu>();

    NewScramble();
}

CSpinLap::~CSpinLap() {
    m_engine->Ini_WriteNumber("general", "last_puzzle_type", m_profile->GetCurrent());
    m_engine->Ini_WriteText("general", "inspection", InspectionModeKey(m_timing.GetMode()));
    m_engine->Ini_WriteText("general", "statistics", StatisticsModeKey(m_statistics));
    m_engine->Ini_WriteText("general", "scrambles", ScrambleKindKey(m_scrambleKind));
    hold_to_arm::Write(*m_engine, m_timing.GetHoldToArm());
    m_menu.reset();
    m_settings.reset();
    m_picture.reset();
    m_note.reset();
    m_view.reset();
    m_column.reset();
    m_chart.reset();
    m_notches.reset();
    m_profile.reset();  // saves the session, and logs through the engine when that fails
    m_puzzles.reset();
    m_buttons.reset();
    m_resources.reset();
    m_engine->Engine_Release();
}

void CSpinLap::NewScramble() {
    m_timing.Reset();
    m_puzzles->SetEnabled(true);
    const unsigned type = static_cast<unsigned>(m_puzzles->GetSelected());
    if (m_scrambleKind == SCRAMBLES_CLASSIC) {
        m_scramblePending = false;
        m_scramble.Generate(type);
        return;
    }
    // The random state is drawn here, from the engine's generator; the
    // worker solves it, and the next frames take the text when it is done.
    if (!m_scrambleWorker) m_scrambleWorker = std::make_unique<CScrambleWorker>();
    m_scramble.SetText("");
    m_scramblePending = true;
    m_scrambleWorker->Request(CWcaScrambler::Prepare(type, m_random));
    m_spaceWaiting = false;  // a press for the scramble before does not begin this one
}

void CSpinLap::TakeScramble() {
    std::string text;
    if (m_scramblePending && m_scrambleWorker->Take(&text)) {
        m_scramble.SetText(std::move(text));
        m_scramblePending = false;
    }
}

void CSpinLap::SetHoldToArm(float seconds) {
    m_timing.SetHoldToArm(seconds);
    hold_to_arm::Write(*m_engine, seconds);
    WriteSettingsNow(*m_engine);
}

void CSpinLap::SetScrambleKind(ScrambleKind kind) {
    m_scrambleKind = kind;
    m_engine->Ini_WriteText("general", "scrambles", ScrambleKindKey(kind));
    WriteSettingsNow(*m_engine);
    if (m_timing.IsBetweenAttempts() && !m_data->IsSolving()) NewScramble();
}

void CSpinLap::UpdateSessionLabel() {
    CHumanTime human;
    m_sessionLabel =
        human.FormatDate(static_cast<std::time_t>(m_profile->GetSessionStart()), "%d.%m.%Y %H:%M");
}

void CSpinLap::HandleButton(int id) {
    switch (id) {
    case kScramble: NewScramble(); break;
    case kOptions:
        // With nothing to export there is nothing to ask.
        if (TotalSolves() == 0)
            m_note->Show("Nothing to export");
        else
            m_confirmation->Show(kAskExport, "Export session to HTML and start new one?");
        break;
    case kExit: m_confirmation->Show(kAskExit, "Exit from timer?"); break;
    case kMode: NextMode(); break;
    case kSettings: OpenSettings(); break;
    default: break;
    }
}

size_t CSpinLap::TotalSolves() const {
    size_t solves = 0;
    for (const PuzzleSession& session : m_profile->GetSessions()) solves += session.notches.size();
    return solves;
}

void CSpinLap::ExportSession() {
    // An empty session has no page to write; starting it anew would only
    // move its start, so it is left exactly as it is.
    if (TotalSolves() == 0) {
        m_note->Show("Nothing to export");
        return;
    }
    // Only a complete page may end the session: when the page could not be
    // written, every solve stays and the user is told why.
    const ExportStatistics statistics =
        m_statistics == STATISTICS_WCA ? ExportStatistics::Wca : ExportStatistics::Classic;
    if (!m_profile->ExportHtml(statistics)) {
        m_note->Show("Export failed: " + m_profile->GetExportError());
        return;
    }
    m_profile->NewSession();
    m_profile->Save();  // an export folds the journal into the profile
    UpdateSessionLabel();
    NewScramble();
    m_notches->Refresh();
    m_chart->Refresh();
    // A page outside the data folder is named whole: it is not where the
    // user looks for it.
    const std::string& page = m_profile->GetExportedPath();
    m_note->Show("Exported: " + (m_profile->GetOutsideFolder().empty() ? FileName(page) : Readable(page)));
}

void CSpinLap::SaveScreenshot() {
    // Pictures go where the desktop keeps them; without such a folder, into
    // the data folder, beside the profile (the program's own folder may not
    // be the user's to write).
    std::string folder = platform::PicturesFolder();
    if (folder.empty() || !platform::MakeFolders(folder)) {
        const char* data = m_engine->System_GetText(STATE_USER_FOLDER);
        folder = data ? data : "";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string path = folder + "/" + ScreenshotFileName(std::time(nullptr));
    m_engine->System_SaveScreenshot(path.c_str());
    const char* written = m_engine->System_GetText(STATE_LAST_SCREENSHOT);
    if (written && *written) {
        m_note->Show(std::string("Screenshot saved: ") + written);
    } else {
        const char* why = m_engine->System_GetText(STATE_SCREENSHOT_ERROR);
        m_note->Show(std::string("Screenshot could not be saved: ") + (why && *why ? why : "unknown reason"));
    }
}

bool CSpinLap::CanChangeMode() const {
    return m_timing.IsBetweenAttempts() && !m_data->IsSolving();
}

void CSpinLap::NextMode() { SetInspectionMode(NextInspectionMode(m_timing.GetMode())); }

void CSpinLap::StoreMode() {
    m_engine->Ini_WriteText("general", "inspection", InspectionModeKey(m_timing.GetMode()));
    WriteSettingsNow(*m_engine);
}

void CSpinLap::SetInspectionMode(InspectionMode mode) {
    if (!CanChangeMode()) return;
    m_timing.SetMode(mode);
    StoreMode();
}

void CSpinLap::SetStatisticsMode(StatisticsMode mode) {
    m_statistics = mode;
    ApplyStatisticsMode();
    m_engine->Ini_WriteText("general", "statistics", StatisticsModeKey(mode));
    WriteSettingsNow(*m_engine);
}

// Only between attempts, as the mode changes: the dialog would hold the keys
// that run an attempt, and it never changes the mode of one under way.
void CSpinLap::OpenSettings() {
    if (CanChangeMode()) m_settings->Open();
}

void CSpinLap::HandleSettingsTooltip() {
    qvxGUIObject* button = m_buttons->FindControl(kSettings);
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    if (button && button->rect.TestPoint(x, y)) m_tooltip->Show("Settings (O)");
}

bool CSpinLap::ModalOpen() const {
    return m_confirmation->IsVisible() || m_comments->IsVisible() || m_settings->IsVisible() || m_view->IsOpen() ||
           m_menu->IsOpen();
}

void CSpinLap::OpenSolveMenu(int index) {
    // As the other dialogs, only between attempts: the menu holds the keys
    // that run an attempt.
    if (!m_timing.IsBetweenAttempts() || m_data->IsSolving() || ModalOpen()) return;
    const PuzzleSession* session = m_data->GetSession();
    if (!session || index < 0 || index >= m_data->GetCount()) return;
    const Notch& notch = session->notches[static_cast<size_t>(index)];
    float x = 0.0f, y = 0.0f;
    m_engine->Input_GetCursor(&x, &y);
    m_menu->Open(index, "Solve " + SolveName(index, notch), notch.flag, !HasNoSolveTime(notch), x, y);
}

void CSpinLap::CarryOutMenuChoice(int entry) {
    const int index = m_menu->GetIndex();
    const PuzzleSession* session = m_data->GetSession();
    if (!session || index < 0 || index >= m_data->GetCount()) return;
    switch (entry) {
    case CSolveMenu::kOk:
    case CSolveMenu::kPlus2:
    case CSolveMenu::kDnf: {
        const int32_t flag = entry == CSolveMenu::kOk ? FLAG_NONE : entry == CSolveMenu::kPlus2 ? FLAG_PLUS2 : FLAG_DNF;
        if (m_data->SetFlagAt(index, flag)) m_profile->SavePenalty(index);
        break;
    }
    case CSolveMenu::kComment: m_comments->Show(index); break;
    case CSolveMenu::kDelete: {
        m_deleteIndex = index;
        const std::string question =
            "Delete solve " + SolveName(index, session->notches[static_cast<size_t>(index)]) + "?";
        m_confirmation->Show(kAskDeleteSolve, question.c_str());
        break;
    }
    default: break;
    }
}

void CSpinLap::DeleteMenuSolve() {
    // Nothing changes the list while the question is open; the view stays
    // where the user scrolled it.
    if (!m_data->DeleteAt(m_deleteIndex)) return;
    m_notches->KeepInRange();
    m_chart->KeepInRange();
    m_profile->SaveDeletion(m_deleteIndex);
}

void CSpinLap::OpenStatisticsView() {
    if (!m_timing.IsBetweenAttempts() || m_data->IsSolving()) return;
    const int puzzle = m_profile->GetCurrent();
    m_view->Open(puzzle >= 0 && puzzle < kPuzzleCount ? kPuzzleShortNames[puzzle] : "");
}

void CSpinLap::ApplyStatisticsMode() {
    const bool wca = m_statistics == STATISTICS_WCA;
    m_column->SetWca(wca);
    m_chart->SetTrends(wca);
}

void CSpinLap::HandleModeTooltip() {
    qvxGUIObject* button = m_buttons->FindControl(kMode);
    if (!button) return;
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    if (!button->rect.TestPoint(x, y)) return;
    const InspectionMode mode = m_timing.GetMode();
    std::string text = std::string("Inspection: ") + InspectionModeLabel(mode) + "\n";
    if (CanChangeMode())
        text += std::string("Click for: ") + InspectionModeLabel(NextInspectionMode(mode));
    else
        text += "Changes between solves";
    m_tooltip->Show(text.c_str());
}

void CSpinLap::HandleLogos() {
    float x, y;
    m_engine->Input_GetCursor(&x, &y);
    qvxSprite* logos[2] = {m_logo1, m_logo2};
    for (int i = 0; i < 2; ++i) {
        if (!logos[i]) continue;
        float px, py, hx, hy;
        logos[i]->GetPosition(&px, &py);
        logos[i]->GetHotSpot(&hx, &hy);
        float left = px - hx, top = py - hy;
        if (!qvxRect(left, top, left + logos[i]->GetWidth(), top + logos[i]->GetHeight()).TestPoint(x, y)) continue;
        std::string text = std::string("Visit\n") + kLogoSites[i];
        m_tooltip->Show(text.c_str());
        if (m_engine->Input_PressedKey() == KEY_MOUSE_LEFT) m_engine->System_ShellOpen(kLogoSites[i]);
    }
}

bool CSpinLap::Frame() {
    float dt = m_engine->Timer_FrameDelta();
    const double nowMs = m_clock();
    float realDt = static_cast<float>((nowMs - m_lastFrameMs) / 1000.0);
    if (!std::isfinite(realDt) || realDt < 0.0f) realDt = dt;  // a clock that went wrong
    m_lastFrameMs = nowMs;
    // Before this frame's keys: the key that makes a note never ends it. Its
    // seconds are real ones, so that a frame after a rest ends it on time.
    m_note->Update(realDt);
    m_notchesTooltip->Update(dt);
    m_tooltip->Update(dt);
    m_column->BeginFrame(dt);
    TakeScramble();

    if (m_puzzles->GetSelected() != m_lastPuzzle) {
        m_lastPuzzle = m_puzzles->GetSelected();
        NewScramble();
        m_profile->SelectPuzzle(m_lastPuzzle);
        m_notches->Refresh();
        m_chart->Refresh();
    }

    m_profile->Advance(dt);

    const bool dialogOpen = ModalOpen();
    const bool menuWasOpen = m_menu->IsOpen();
    if (m_confirmation->IsVisible()) {
        int kind = m_confirmation->GetKind();
        int answer = m_confirmation->Update();
        if (answer == CDialogConfirmation::kYes || answer == CDialogConfirmation::kNo) {
            m_confirmation->Show(kind, nullptr);
            if (answer == CDialogConfirmation::kYes) {
                if (kind == kAskExit) return true;
                if (kind == kAskExport) {
                    ExportSession();
                } else if (kind == kAskDelete) {
                    if (m_data->DeleteLast()) {
                        m_notches->Refresh();
                        m_chart->KeepInRange();
                        m_profile->SaveDeletion();
                    }
                } else if (kind == kAskDeleteSolve) {
                    DeleteMenuSolve();
                }
            }
        }
    } else if (m_comments->IsVisible()) {
        if (m_comments->Update() && m_comments->StoredOnClose()) m_profile->SaveComment(m_comments->GetIndex());
    } else if (m_menu->IsOpen()) {
        CarryOutMenuChoice(m_menu->Update());
    } else if (m_settings->IsVisible()) {
        m_settings->Update();  // every choice is stored as it is made
    } else if (m_view->IsOpen()) {
        m_view->Update(dt);
    } else {
        HandleLogos();
        HandleModeTooltip();
        HandleSettingsTooltip();
        int clicked = m_buttons->Update(dt);
        if (!m_data->IsSolving()) {
            switch (PlainPressedKey(*m_engine)) {
            case KEY_C:
                // Not from the inspection on: the dialog would take the key
                // that is to stop the clock.
                if (m_data->GetCount() > 0 && m_timing.IsBetweenAttempts())
                    m_comments->Show(m_data->GetCount() - 1);
                HandleButton(clicked);
                break;
            case KEY_D:
                if (LastHasNoTime()) {
                    m_note->Show(kStaysDnfNote);
                } else if (m_data->GetCount() > 0) {
                    m_data->SetFlag(-1);
                    m_profile->SavePenalty();
                }
                HandleButton(clicked);
                break;
            case KEY_S: NewScramble(); break;
            case KEY_M: NextMode(); break;
            case KEY_T: OpenStatisticsView(); break;
            case KEY_O: OpenSettings(); break;
            default: HandleButton(clicked); break;
            }
            if (m_column->Clicked()) OpenStatisticsView();
        }
        m_puzzles->Update();
        if (m_notches->Update()) m_profile->SavePenalty();  // the +2 and DNF buttons
        if (m_notches->RefusedPenalty()) m_note->Show(kStaysDnfNote);
        m_chart->Update();
    }
    StepTiming(dt, realDt, dialogOpen);

    // Shortcuts, whatever is open: the keys above never see them as plain keys.
    const CShortcuts::Actions shortcuts = m_shortcuts.Update(*m_engine);
    if (shortcuts.screenshot) SaveScreenshot();
    if (shortcuts.scaleInFullScreen) m_note->Show("The window scale applies in a window (Alt+Enter)");
    if (shortcuts.modeSwitchFailed)
        m_note->Show(m_engine->System_GetFlag(STATE_WINDOWED) ? "Full screen could not be set; still in a window"
                                                              : "A window could not be made; still in full screen");
    if (shortcuts.quit) return true;

    // What the resting pointer does, once everything else has had the
    // frame's input; Render then only draws. Under the settings dialog, the
    // statistics view and the solve menu the pointer belongs to them alone,
    // and so does the press that closed the menu: it must not also choose a
    // puzzle or open another menu.
    if (!m_settings->IsVisible() && !m_view->IsOpen() && !menuWasOpen && !m_menu->IsOpen()) {
        m_column->AfterInput(m_confirmation->IsVisible() || m_comments->IsVisible());
        m_puzzles->AfterInput();
        m_notches->AfterInput();
        m_chart->AfterInput();
        const int asked = m_notches->RightClicked() >= 0 ? m_notches->RightClicked() : m_chart->RightClicked();
        if (asked >= 0) OpenSolveMenu(asked);
    }
    if (ShowsScramblePicture()) m_picture->Follow(m_puzzles->GetSelected(), m_scramble.GetText());
    m_engine->System_NothingDueBefore(NothingDueBefore(nowMs));
    return false;
}

double CSpinLap::NothingDueBefore(double nowMs) const {
    const TimingState state = m_timing.GetState();
    const bool attempt = state == TIMING_INSPECT || state == TIMING_READY || state == TIMING_RUNNING;
    if (attempt || m_data->IsSolving() || m_scramblePending || m_comments->IsVisible()) return 0.0;
    if (m_puzzles->IsSliding() || !m_tooltip->IsSettled() || !m_notchesTooltip->IsSettled() ||
        !m_column->IsSettled())
        return 0.0;
    if (m_note->IsVisible()) return nowMs + static_cast<double>(m_note->SecondsLeft()) * 1000.0;
    return std::numeric_limits<double>::infinity();
}

bool CSpinLap::ShowsScramblePicture() const {
    return m_timing.GetState() == TIMING_SCRAMBLE && !m_scramblePending && m_pictureBox.width > 0.0f;
}

void CSpinLap::RenderScramble() {
    const unsigned puzzle = static_cast<unsigned>(m_puzzles->GetSelected());
    const std::string text =
        m_scramblePending ? std::string("Preparing the scramble...") : ScrambleForDisplay(puzzle, m_scramble.GetText());
    // A text too tall for the box above the picture takes the smaller font.
    float top = kScrambleY, height = kScrambleHeight;
    const bool picture = ShowsScramblePicture() && m_picture->HasPicture();
    if (picture) {
        m_picture->Render(m_pictureBox.x, m_pictureBox.y, m_pictureBox.width, m_pictureBox.height);
        top = kScrambleOverPictureY;
        height = std::max(0.0f, m_pictureBox.y - kScramblePictureGap - top);
    }
    qvxFontX* font = m_fntScramble;
    if (picture && m_fntScrambleSmall &&
        (!font || font->GetBoxHeight(kScrambleX, top, kScrambleWidth, kScrambleAlign, text.c_str()) > height))
        font = m_fntScrambleSmall;
    if (font) font->RenderBox(kScrambleX, top, kScrambleWidth, height, kScrambleAlign, text.c_str());
}

void CSpinLap::StepTiming(float dt, float realDt, bool dialogOpen) {
    TimingEvents events;
    events.dt = dt;
    events.realDt = realDt;
    // The confirmation or the settings may have opened this frame, from a
    // button or a key.
    events.dialogOpen = dialogOpen || m_confirmation->IsVisible() || m_settings->IsVisible();
    events.pressedKey = m_engine->Input_PressedKey();
    events.pressedPlain = PlainPressedKey(*m_engine) != 0;
    events.pressedMs = m_engine->Input_PressedKeyTime();
    events.spaceUp = m_engine->Input_IsUp(KEY_SPACE);
    events.spaceUpMs = m_engine->Input_ReleaseTime(KEY_SPACE);
    events.scrambleShown = !m_scramblePending;
    events.nowMs = m_lastFrameMs;  // this frame's reading of the clock
    // A Space that came while the scramble was being written is not lost:
    // the attempt begins as the scramble appears, from that press.
    const bool space = events.pressedPlain && events.pressedKey == KEY_SPACE && !events.dialogOpen;
    if (m_scramblePending && space && m_timing.GetState() == TIMING_SCRAMBLE) {
        m_spaceWaiting = true;
        m_spaceWaitingMs = events.pressedMs;
    }
    if (!m_scramblePending && m_spaceWaiting && events.pressedKey == 0 && !events.dialogOpen) {
        events.pressedKey = KEY_SPACE;
        events.pressedPlain = true;
        events.pressedMs = m_spaceWaitingMs;
    }
    if (!m_scramblePending) m_spaceWaiting = false;
    CarryOut(m_timing.Step(events));
}

void CSpinLap::CarryOut(const TimingOutcome& outcome) {
    if (outcome.attemptBegan) m_puzzles->SetEnabled(false);
    if (outcome.attemptWithdrawn) m_puzzles->SetEnabled(true);
    if (outcome.beep) m_engine->Sound_Play(m_effGetReady);
    if (outcome.solveStarted) {
        const char* scramble = m_scramble.GetText().c_str();
        if (outcome.startMs > 0.0)
            m_profile->SetRunningAt(true, scramble, outcome.startMs);
        else
            m_profile->SetRunning(true, scramble);
        if (outcome.startedLate) m_profile->PenaliseRunning(FLAG_PLUS2);
        m_notches->Refresh();
        m_chart->Refresh();
        m_engine->Sound_Play(m_effStart);
    }
    if (outcome.solveStopped) {
        if (outcome.stopMs > 0.0)
            m_profile->SetRunningAt(false, nullptr, outcome.stopMs);
        else
            m_profile->SetRunning(false, nullptr);
        m_profile->SaveLastSolve();
        m_puzzles->SetEnabled(true);
    }
    if (outcome.endedAsDnf) {
        m_profile->RecordDnf(m_scramble.GetText().c_str());
        m_profile->SaveLastSolve();
        m_notches->Refresh();
        m_chart->Refresh();
        m_puzzles->SetEnabled(true);
    }
    if (outcome.newScramble) NewScramble();
}

bool CSpinLap::LastHasNoTime() const {
    const PuzzleSession* session = m_data->GetSession();
    return session && !session->notches.empty() && HasNoSolveTime(session->notches.back());
}

std::string CSpinLap::BigTimeText() const {
    CHumanTime human;
    const PuzzleSession* session = m_data->GetSession();
    // The running clock shows the time growing; a stopped solve is shown as
    // the time list shows it, penalty included.
    if (m_timing.GetState() == TIMING_RUNNING || !session || session->notches.empty())
        return human.Format(m_data->GetStat(STAT_LAST));
    return SolveTimeText(session->notches.back());
}

void CSpinLap::Render() {
    m_engine->Render_Begin(0);
    // Only full screen has bars; in a window the background covers it all.
    if (!m_engine->System_GetFlag(STATE_WINDOWED)) m_engine->Render_Clear(kBars);
    if (m_background) m_background->RenderAtPosition();
    if (m_logo1) m_logo1->RenderAtPosition();
    if (m_logo2) m_logo2->RenderAtPosition();
    if (m_fntVersion) m_fntVersion->RenderTextF(kVersionX, kVersionY, 1, "v.%d.%d.%d%s", 0, 4, 339, "b");
    if (m_note->Covers())
        m_note->Render();
    else if (m_fntTimerSmall)
        m_fntTimerSmall->RenderTextF(kCentreX, kSessionY, 2, "Session: %s", m_sessionLabel.c_str());

    const TimingState state = m_timing.GetState();
    if (m_fntTimerBig) m_fntTimerBig->SetColor(TimerColour(state, m_timing.IsArmed()));
    switch (state) {
    case TIMING_SCRAMBLE:
        if (m_fntTitle) m_fntTitle->RenderText(kCentreX, kTitleY, 2, "SCRAMBLE");
        RenderScramble();
        break;
    case TIMING_INSPECT:
    case TIMING_READY:
        if (m_fntTitle) m_fntTitle->RenderText(kCentreX, kTitleY, 2, "GET READY!");
        if (m_fntTimerBig) m_fntTimerBig->RenderText(kCentreX, kBigTimerY, 2, m_timing.InspectionText().c_str());
        break;
    default: {
        if (m_fntTitle) m_fntTitle->RenderText(kCentreX, kTitleY, 2, "YOUR TIME");
        if (m_fntTimerBig) m_fntTimerBig->RenderText(kCentreX, kBigTimerY, 2, BigTimeText().c_str());
        break;
    }
    }
    if (m_fntTimerSmall && m_modeWidth > 0.0f)
        m_fntTimerSmall->RenderBox(m_modeX, m_modeY, m_modeWidth, m_modeHeight,
                                   ALIGN_RIGHT | ALIGN_MIDDLE, InspectionModeLabel(m_timing.GetMode()));

    m_column->Render();

    m_puzzles->Render();
    m_notches->Render();
    if (m_fntTitle2) m_fntTitle2->RenderText(kTableTitleX, kTableTitleY, 2, "TIME-TABLE");
    m_chart->Render();
    m_buttons->Render();
    m_notchesTooltip->Render();
    m_column->RenderCards();
    m_tooltip->Render();
    m_menu->Render();
    // The modal dialogs come last, so that their dimmer covers everything
    // that ignores input while they are open.
    m_confirmation->Render();
    m_comments->Render();
    m_settings->Render();
    m_view->Render();
    float mouseX, mouseY;
    m_engine->Input_GetCursor(&mouseX, &mouseY);
    if (m_cursor) m_cursor->RenderAt(mouseX, mouseY);
    m_engine->Render_End();
}
