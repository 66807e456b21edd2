// CJournal: the file beside the profile ("spinlap.profile.journal") that
// takes each change to the sessions as one small line, flushed to disk, so
// that a solve is safe the moment it stops without the whole profile being
// written again. Its first line names the profile it follows (the profile's
// length and hash); a fold writes a new profile with every change in it and
// starts the journal anew after it (see profile_fold.h).
//
// A journal is only ever applied to the profile it follows: one that
// follows another profile (the profile was replaced by another program, an
// older Lapvane, a copy from elsewhere) is set aside under a name the log
// gives, never applied and never deleted while it holds a change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/append_file.h"
#include "session/journal_record.h"
#include "session/session_records.h"
#include "session/storage.h"

// What reading a journal found.
struct JournalReading {
    enum class State {
        Missing,   // no journal: nothing to apply
        Follows,   // it follows the profile; its changes were applied
        Foreign,   // it follows another profile, or its first line is damaged
        Unreadable,
    };
    State state = State::Missing;
    size_t applied = 0;       // changes applied
    size_t refused = 0;       // sound lines that did not fit the sessions
    size_t changes = 0;       // lines of changes in the file, applied or not
    uint64_t soundBytes = 0;  // up to the end of the last sound line
    uint64_t fileBytes = 0;
    bool damaged = false;     // a damaged line with more after it (not just a torn end)
    std::string error;        // why it was unreadable
};

class CJournal {
public:
    using Log = std::function<void(const std::string& line)>;

    // `path`: the journal's file; `log` takes lines for the program's log.
    CJournal(std::string path, Log log);
    CJournal(const CJournal&) = delete;
    CJournal& operator=(const CJournal&) = delete;

    const std::string& GetPath() const { return m_path; }

    // Applies to `sessions` the changes that follow the profile `profile`
    // describes: all of them when the journal starts after that profile,
    // or those after the fold that made it. Only reads: a torn last line
    // is left out and logged, and nothing after a damaged line is applied.
    JournalReading Read(const ProfileStamp& profile, PuzzleSessions& sessions, int64_t* sessionStart) const;

    // Appending, for the one program that holds the data folder.
    // Goes on after a Read that found the journal following the profile:
    // a torn end is cut off first so the next line starts clean.
    bool Continue(const JournalReading& reading);
    // A new journal that follows `profile`, in place of any before (written
    // beside it and renamed, so there is always one whole journal).
    bool Begin(const ProfileStamp& profile);
    // One change, flushed to disk before it returns true.
    bool Append(const JournalRecord& record);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Bytes in the journal now (what a fold would start after).
    uint64_t Size() const { return m_file.Size(); }
    void Close() { m_file.Close(); }

    // Renames the journal to "<path>.<tag>" (or "<path>.<tag>.2", ...), a
    // name not yet taken; the new name, or empty when it could not be moved.
    std::string SetAside(const char* tag);

private:
    std::string m_path;
    Log m_log;
    AppendFile m_file;
};
