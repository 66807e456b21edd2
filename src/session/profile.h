// CProfile: owns the current session, the notches of all eleven puzzle types
// and the time the session started. It loads them from the per-user file
// "spinlap.profile" and its journal "spinlap.profile.journal" when
// constructed, stores each change as one line of the journal as it is made,
// folds the journal into the profile when destroyed, switches
// the shared CProfileData between puzzle sessions, times solves into the
// current puzzle's list, starts new sessions and exports them to HTML.
//
// It knows no engine: the per-user folder and where log lines go are given
// by whoever makes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "session/export_html.h"
#include "session/session_records.h"

class CJournal;
class CProfileData;
struct JournalRecord;
struct ProfileStamp;

class CProfile {
public:
    // Milliseconds from a monotonic clock; tests pass their own.
    using Clock = std::function<double()>;
    // Takes one line for the program's log, without its line break.
    using Log = std::function<void(const std::string& line)>;

    // `folder`: the per-user folder, empty when there is none (nothing is
    // then stored). An empty `clock` takes the system's monotonic clock.
    CProfile(std::string folder, Log log, Clock clock = {});
    // Folds the journal into the profile, and prints the time that took;
    // a profile that already holds every change (and no solve runs) is
    // left as it is.
    virtual ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // Makes `index` (clamped to 0..10) the current puzzle, attaches its
    // session to CProfileData (which ends any running solve) and recalculates.
    void SelectPuzzle(int index);

    // Adds one frame's seconds to the running solve, so the clock on screen
    // grows; while it passes the worst time, the worst time follows it.
    void Advance(float seconds);

    // true: starts a solve, appending a notch dated now with this scramble
    // (null for none). false: stops it, records the real time elapsed since
    // the start on the monotonic clock (a stalled frame does not shorten a
    // solve) and recalculates. Each does nothing when already in that state.
    void SetRunning(bool running, const char* scramble);
    // The same, at `atMs` on the clock (the time of the key event that starts
    // or stops the solve) instead of the clock's reading now. A stop at a time
    // before the start keeps the time the frames gave.
    void SetRunningAt(bool running, const char* scramble, double atMs);

    // Gives the running solve a penalty from its start (a late start under
    // competition inspection), so that the list shows it while the clock
    // runs; the statistics count it when the solve stops. Nothing happens
    // when no solve runs.
    void PenaliseRunning(int32_t flag);

    // Records an attempt that ended before its clock started (competition
    // inspection ran out): a notch dated now, of time 0, flagged DNF, with
    // this scramble (null for none), then recalculates. Nothing happens
    // while a solve runs: that solve is not to be disturbed.
    void RecordDnf(const char* scramble);

    // Empties every list, starts the session now and recalculates the
    // attached session so that its statistics read -1.
    void NewSession();

    // Writes the session to a new page named from the session start
    // (GetExportPath(), or with "-2", "-3", ... when that name is taken: a
    // page is never replaced). True only when the page is complete on disk.
    // False when there is no notch at all (GetExportError() empty) or the
    // page could not be written (GetExportError() says why, and the log and
    // standard error too); the session is unchanged either way. `statistics`
    // chooses the lines at the head of each puzzle's table.
    bool ExportHtml(ExportStatistics statistics = ExportStatistics::Classic);
    const std::string& GetExportError() const { return m_exportError; }   // "<page name>: <reason>"
    const std::string& GetExportedPath() const { return m_exportedPath; }  // of the last page written

    // Writes every notch to the profile file now, folding the journal into
    // it; at exit, at an export and whenever the journal could not take a
    // change. False, with the previous file intact, on failure. When the
    // existing profile could not be read, it is never saved over: the
    // notches go to GetSavePath() instead, a name beside it (and every
    // change writes it whole, since no journal follows a file not read).
    bool Save();

    // One change of the current puzzle's notches, as the timing screen makes
    // it, stored at once as one line of the journal, flushed: its cost does
    // not grow with the session. When the journal cannot take it, the whole
    // profile is saved instead (Save). False when neither worked.
    bool SaveLastSolve();          // a notch was added at the end (a solve stopped, a DNF recorded)
    bool SavePenalty();            // the last notch's penalty changed
    bool SavePenalty(int index);   // notch `index`'s penalty changed
    bool SaveComment(int index);   // notch `index` got a new comment
    bool SaveDeletion();           // the last notch was deleted
    bool SaveDeletion(int index);  // the notch that was `index` was deleted; the later ones moved up

    // The journal grows past this many bytes (some 25,000 solves) before
    // start-up folds it: its lines are read and applied at every start, the
    // profile is read much faster, and a run stops adding to it at exit.
    static constexpr uint64_t kFoldJournalBytes = 4u << 20;

    int64_t GetSessionStart() const { return m_sessionStart; }
    int GetCurrent() const { return m_current; }  // kNoPuzzle until SelectPuzzle
    const std::string& GetPath() const { return m_path; }
    const std::string& GetSavePath() const { return m_savePath; }  // m_path unless that file is kept
    // Why the data folder cannot be written; empty when it can. Then the
    // profile and its journal there are only read, and the solves of the run
    // (the whole profile with them) and its pages go to GetOutsideFolder(),
    // into a file no earlier run made, made at the first change; empty when
    // no folder could take them.
    const std::string& GetWriteProblem() const { return m_writeProblem; }
    const std::string& GetOutsideFolder() const { return m_outsideFolder; }
    std::string GetExportPath() const;            // from the session start
    const PuzzleSessions& GetSessions() const { return m_sessions; }

private:
    bool OwnsAttachedSession() const;
    bool HasNotch(int index) const;  // the current puzzle's list has notch `index`
    // Keeps a copy of the profile file, which held lines that no notch was
    // read from and that the next save would lose.
    void KeepDamagedFile(size_t unusedLines);
    // The profile file is left alone from now on; saves go to a free name
    // beside it, which the log and standard error give with `reason`.
    void SaveElsewhere(const char* reason);
    // The data folder cannot be written (m_writeProblem): the run saves into
    // the fallback folder, which the log and standard error give.
    void SaveOutside();
    // Makes the run's file in m_outsideFolder under a name no file has yet.
    bool ClaimOutsideFile();
    // Applies the journal that follows the profile just read without
    // writing to it or moving it.
    void ReadJournalOnly(const ProfileStamp& profile);
    std::string PageTemporaryBase() const;  // pages are written to "<this>.tmp-XXXXXX" first
    // Applies the journal that follows the profile just read (`profile`),
    // sets aside one that does not, and opens one to append to.
    void OpenJournal(const ProfileStamp& profile);
    // Appends a change; on failure falls back to a whole save.
    bool Record(const JournalRecord& record);
    bool SaveWhole();  // Save without the fold, where no journal is kept
    bool FailExport(const std::string& page, const char* reason);  // logs; always false
    // Says it in the log and on standard error: the log lives in the data
    // folder and may be what is failing.
    void Report(const std::string& line);

    Log m_log;
    std::string m_folder;       // per-user folder; empty when there is none
    std::string m_path;         // m_folder + "/spinlap.profile"
    int m_current = kNoPuzzle;
    CProfileData* m_data;       // the shared instance, not owned
    int64_t m_sessionStart = 0;
    PuzzleSession* m_currentSession = nullptr;  // one of m_sessions
    PuzzleSessions m_sessions;
    Clock m_clock;
    double m_solveStartMs = 0.0;  // monotonic reading when the running solve started
    std::string m_savePath;     // where Save writes: m_path, or beside it when m_path is kept
    std::unique_ptr<CJournal> m_journal;  // null where no journal is kept (no folder, m_path kept)
    bool m_foldPending = false;  // a change missed the journal: the next store writes everything
    size_t m_unfolded = 0;       // changes in the journal that the profile does not hold yet
    std::string m_writeProblem;   // why m_folder cannot be written; empty when it can
    std::string m_outsideFolder;  // where the run saves when m_folder cannot be written
    std::string m_exportFolder;   // where pages go: m_folder, or m_outsideFolder
    bool m_changedOutside = false;  // the run changed something that only the outside file can keep
    std::string m_exportError;
    std::string m_exportedPath;
};
