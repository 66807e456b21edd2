#include "session/journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/text_format.h"
#include "platform/read_file.h"
#include "platform/safe_file.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

struct Line {
    JournalRecord record;
    uint64_t offset;  // where the line starts in the file
};

}  // namespace

CJournal::CJournal(std::string path, Log log)
    : m_path(std::move(path)), m_log(log ? std::move(log) : Log([](const std::string&) {})) {}

JournalReading CJournal::Read(const ProfileStamp& profile, PuzzleSessions& sessions, int64_t* sessionStart) const {
    JournalReading reading;
    std::string text;
    // A journal holds the changes of one run at most, a few megabytes; it
    // is read whole.
    if (!platform::ReadWholeFile(m_path, &text, &reading.error)) {
        reading.state = reading.error.empty() ? JournalReading::State::Missing : JournalReading::State::Unreadable;
        return reading;
    }
    reading.fileBytes = text.size();

    // Sound lines up to the first that is not; a line without its line
    // feed is one whose write was cut off.
    std::vector<Line> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        Line line{JournalRecord(), at};
        if (end == std::string::npos || !DecodeJournalRecord(std::string_view(text).substr(at, end - at), &line.record))
            break;
        lines.push_back(std::move(line));
        at = end + 1;
    }
    reading.soundBytes = at;
    if (at < text.size()) {
        const size_t end = text.find('\n', at);
        reading.damaged = end != std::string::npos && end + 1 < text.size();
        m_log(FormatText("(WW) Journal: %s: %s at byte %zu (%zu bytes) is left out%s", m_path.c_str(),
                         reading.damaged ? "a damaged line" : "a line cut off when it was written", at,
                         text.size() - at, reading.damaged ? ", and everything after it" : ""));
    }
    for (const Line& line : lines) {
        const JournalRecord::Kind kind = line.record.kind;
        if (kind != JournalRecord::Kind::Follows && kind != JournalRecord::Kind::Folded) ++reading.changes;
    }

    // Where the changes not yet in this profile begin: after the last fold
    // that made it, else after the first line when that names it.
    bool follows = false;
    uint64_t fromOffset = 0;
    for (size_t index = lines.size(); index-- > 0 && !follows;) {
        const JournalRecord& record = lines[index].record;
        if (record.kind == JournalRecord::Kind::Folded && record.stamp == profile) {
            follows = true;
            fromOffset = record.offset;
        }
    }
    if (!follows && !lines.empty() && lines[0].record.kind == JournalRecord::Kind::Follows &&
        lines[0].record.stamp == profile)
        follows = true;
    if (!follows) {
        reading.state = JournalReading::State::Foreign;
        return reading;
    }
    reading.state = JournalReading::State::Follows;
    for (const Line& line : lines) {
        const JournalRecord::Kind kind = line.record.kind;
        if (line.offset < fromOffset || kind == JournalRecord::Kind::Follows || kind == JournalRecord::Kind::Folded)
            continue;
        if (ApplyJournalRecord(line.record, sessions, sessionStart))
            ++reading.applied;
        else
            ++reading.refused;
    }
    if (reading.refused > 0)
        m_log(FormatText("(WW) Journal: %s: %zu changes did not fit the sessions and were left out", m_path.c_str(),
                         reading.refused));
    return reading;
}

bool CJournal::Continue(const JournalReading& reading) {
    if (!m_file.Open(m_path)) return false;
    if (m_file.Size() > reading.soundBytes && !m_file.Truncate(reading.soundBytes)) {
        const int error = errno;
        m_file.Close();
        errno = error;
        return false;
    }
    return true;
}

// When the new journal cannot be written, the old one (if open) goes on.
bool CJournal::Begin(const ProfileStamp& profile) {
    JournalRecord follows;
    follows.kind = JournalRecord::Kind::Follows;
    follows.stamp = profile;
    return safefile::Replace(m_path, EncodeJournalRecord(follows)) && m_file.Open(m_path);
}

bool CJournal::Append(const JournalRecord& record) { return m_file.Append(EncodeJournalRecord(record)); }

std::string CJournal::SetAside(const char* tag) {
    m_file.Close();
    const std::string stem = m_path + "." + tag;
    for (int number = 1; number <= 1000; ++number) {
        const std::string name = number == 1 ? stem : stem + "." + std::to_string(number);
        if (Exists(name)) continue;
        // A hard link fails when the name is taken, so nothing is replaced
        // even by a race; the journal's own name then goes.
        if (::link(m_path.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST) continue;
            if (std::rename(m_path.c_str(), name.c_str()) != 0) return std::string();
        } else {
            ::unlink(m_path.c_str());
        }
        safefile::SyncFolderOf(m_path);
        return name;
    }
    return std::string();
}
