// CProfile: owns the current session, the notches of all eleven puzzle types
// and the time the session started. It loads them from the per-user file
// "spinlap.profile" when constructed and saves them when destroyed, switches
// the shared CProfileData between puzzle sessions, times solves into the
// current puzzle's list, starts new sessions and exports them to HTML.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "session/session_records.h"

class QVX;
class CProfileData;

class CProfile {
public:
    // Milliseconds from a monotonic clock; tests pass their own.
    using Clock = std::function<double()>;

    CProfile();
    explicit CProfile(Clock clock);
    virtual ~CProfile();  // saves, and prints the time the save took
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

    // Writes the session to GetExportPath(); false when there is no notch at
    // all or the file cannot be created.
    bool ExportHtml();

    // Writes every notch to the profile file now. The timing screen calls it
    // after every change of the notches (a solve stops, a penalty changes, a
    // notch is deleted, a comment is stored, a new session starts) so that a
    // crash loses nothing. False, with the previous file intact, on failure.
    bool Save();

    int64_t GetSessionStart() const { return m_sessionStart; }
    int GetCurrent() const { return m_current; }  // kNoPuzzle until SelectPuzzle
    const std::string& GetPath() const { return m_path; }
    std::string GetExportPath() const;            // from the session start
    const PuzzleSessions& GetSessions() const { return m_sessions; }

private:
    bool OwnsAttachedSession() const;
    // Keeps a copy of a profile file that held lines no notch was read from.
    void KeepDamagedFile();

    QVX* m_engine;              // own reference, released in the destructor
    std::string m_folder;       // per-user folder; empty when the engine has none
    std::string m_path;         // m_folder + "/spinlap.profile"
    int m_current = kNoPuzzle;
    CProfileData* m_data;       // the shared instance, not owned
    int64_t m_sessionStart = 0;
    PuzzleSession* m_currentSession = nullptr;  // one of m_sessions
    PuzzleSessions m_sessions;
    Clock m_clock;
    double m_solveStartMs = 0.0;  // monotonic reading when the running solve started
    bool m_keepUnreadableFile = false;  // an existing file could not be read: never save over it
};
