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
#include <functional>
#include <string>
#include <string_view>

#include "base/stream_hash.h"
#include "platform/safe_file.h"
#include "session/session_records.h"

// What tells one profile's content from another: its length and a hash of
// its bytes. The journal records the profile it follows by this.
struct ProfileStamp {
    uint64_t size = 0;
    uint64_t hash = StreamHash::Of("");  // a missing file is an empty one

    static ProfileStamp Of(const StreamHash& content) { return {content.Size(), content.Value()}; }
    friend bool operator==(const ProfileStamp& a, const ProfileStamp& b) {
        return a.size == b.size && a.hash == b.hash;
    }
    friend bool operator!=(const ProfileStamp& a, const ProfileStamp& b) { return !(a == b); }
};

class CStorage {
public:
    // Hands the file text on a piece at a time; false stops the writing.
    using Writer = std::function<bool(std::string_view piece)>;

    CStorage();  // the session start is now until a Load finds notches
    virtual ~CStorage() = default;

    // Writes every session to `path` atomically: the text goes to a temporary
    // file beside the file (the target of a link), is flushed to disk and
    // then renamed over it, keeping its permission bits. False, with any
    // previous file left as it was and errno telling why, when any step
    // fails.
    bool Save(const std::string& path, const PuzzleSessions& sessions);
    // The first half of Save: the text complete and flushed in a temporary
    // beside the file, which safefile::CommitReplacement then puts in its
    // place. GetStamp() is then that of the new text.
    bool WriteReplacement(const std::string& path, const PuzzleSessions& sessions,
                          safefile::Replacement* replacement);

    // Appends every complete notch found in `path` to the session of its key.
    // True when at least one notch was appended; false otherwise, including
    // a missing or unreadable file. A file that exists but could not be read
    // whole loads nothing (what its first part gave is taken back) and
    // leaves the reason in GetReadError().
    bool Load(const std::string& path, PuzzleSessions& sessions);
    // Empty unless the last Load met an existing file it could not read.
    const std::string& GetReadError() const { return m_readError; }

    // The file text that Save writes, handed to `write` in pieces of some
    // 64 KB: a big session is never composed whole in memory. False as soon
    // as `write` returns false.
    static bool Compose(const PuzzleSessions& sessions, const Writer& write);
    // The same text in one string.
    static std::string Compose(const PuzzleSessions& sessions);
    // The reading rules of Load on text in memory (lines may end with LF or
    // CR LF).
    bool Parse(std::string_view text, PuzzleSessions& sessions);

    // Lines of the last Load or Parse that held something (neither empty
    // nor a comment) and did not become part of a loaded notch: damage, or
    // notches under keys this program does not know. The next save would
    // lose them.
    size_t GetUnusedLines() const { return m_reader.lines - 3 * m_reader.notches; }

    // The text after the first '=' of `line`, trimmed of spaces; empty when
    // the line has no '='.
    static std::string ValueOf(std::string_view line);
    // Removes leading and trailing spaces (only ' ', not tabs), in place.
    static void Trim(std::string& text);

    // The content last read by Load (a missing file is empty) or written by
    // Save or WriteReplacement.
    const ProfileStamp& GetStamp() const { return m_stamp; }

    // A notch's time as the file writes it: six significant digits.
    static void AppendTime(std::string& out, float time);
    // The fields of a notch that a file may hold: a date within about 31
    // million years of 1970, a time that is a number and not negative, a
    // known flag.
    static bool IsStorable(int64_t date, float time, int32_t flag);

    // Now, or after a Load that found notches, the earliest date among the
    // complete notches read (including those under unknown keys).
    int64_t GetSessionStart() const { return m_sessionStart; }

private:
    // Where the reading rules stand between two lines.
    struct Reader {
        enum { FIRST_LINE, SCRAMBLE_LINE, COMMENTS_LINE } state = FIRST_LINE;
        std::string key;
        Notch pending;
        bool valid = false;
        bool firstDatePending = true;
        size_t lines = 0;    // lines that were neither empty nor comments
        size_t notches = 0;  // notches appended
    };

    // One line of the file, without its line feed.
    void ReadLine(std::string_view line, PuzzleSessions& sessions);

    int64_t m_sessionStart;
    ProfileStamp m_stamp;
    Reader m_reader;
    std::string m_readError;
};
