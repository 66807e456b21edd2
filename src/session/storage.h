// CStorage: the profile file "spinlap.profile", a line-oriented text that a
// person can read. A fixed comment header, then one commented section per
// puzzle type in catalogue order, each notch as three lines
//     KEY = date time flag
//     KEY = scramble
//     KEY = comments
// Only notches are stored; statistics are recomputed after loading and the
// session start is the earliest notch date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/session_records.h"

class CStorage {
public:
    CStorage();  // the session start is now until a Load finds notches
    virtual ~CStorage() = default;

    // Writes every session to `path` atomically: the text goes to a temporary
    // file beside the file (the target of a link), is flushed to disk and
    // then renamed over it, keeping its permission bits. False, with any
    // previous file left as it was and errno telling why, when any step
    // fails.
    bool Save(const std::string& path, const PuzzleSessions& sessions);

    // Appends every complete notch found in `path` to the session of its key.
    // True when at least one notch was appended; false otherwise, including
    // a missing or unreadable file. A file that exists but could not be read
    // whole loads nothing and leaves the reason in GetReadError().
    bool Load(const std::string& path, PuzzleSessions& sessions);
    // Empty unless the last Load met an existing file it could not read.
    const std::string& GetReadError() const { return m_readError; }

    // The whole file text that Save writes, and the reading rules of Load on
    // text in memory (lines may end with LF or CR LF).
    static std::string Compose(const PuzzleSessions& sessions);
    bool Parse(const std::string& text, PuzzleSessions& sessions);

    // How many lines of `text` the reader takes as parts of notches (all but
    // empty lines and comments): three per notch in a file read whole.
    static size_t CountNotchLines(const std::string& text);

    // The text after the first '=' of `line`, trimmed of spaces; empty when
    // the line has no '='.
    static std::string ValueOf(const std::string& line);
    // Removes leading and trailing spaces (only ' ', not tabs), in place.
    static void Trim(std::string& text);

    // Now, or after a Load that found notches, the earliest date among the
    // complete notches read (including those under unknown keys).
    int64_t GetSessionStart() const { return m_sessionStart; }

private:
    int64_t m_sessionStart;
    std::string m_readError;
};
