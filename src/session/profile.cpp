#include "session/profile.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/file_name.h"
#include "base/text_format.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/safe_file.h"
#include "session/export_html.h"
#include "session/human_time.h"
#include "session/journal.h"
#include "session/profile_data.h"
#include "session/profile_fold.h"
#include "session/storage.h"
#include "session/wca_statistics.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Pages are never replaced: the second page of a minute gets "-2", and so on.
const int kMaxPagesPerMinute = 1000;

// Copies `from` into a new file `to` block by block; an existing `to` is
// never replaced ("x"). A partial copy is removed.
bool CopyToNewFile(const std::string& from, const std::string& to) {
    std::FILE* source = std::fopen(from.c_str(), "rb");
    if (!source) return false;
    std::FILE* copy = std::fopen(to.c_str(), "wbx");
    if (!copy) {
        std::fclose(source);
        return false;
    }
    char block[1 << 16];
    size_t got;
    bool copied = true;
    while (copied && (got = std::fread(block, 1, sizeof block, source)) > 0)
        copied = std::fwrite(block, 1, got, copy) == got;
    copied = std::ferror(source) == 0 && copied;
    std::fclose(source);
    copied = std::fclose(copy) == 0 && copied;
    if (!copied) std::remove(to.c_str());
    return copied;
}

// The session's start after a journal was applied, as the profile's reader
// sets it: the earliest solve's date, or `start` (that of a new session)
// when there is none.
int64_t EarliestDate(const PuzzleSessions& sessions, int64_t start) {
    bool any = false;
    for (const PuzzleSession& session : sessions)
        for (const Notch& notch : session.notches)
            if (!any || notch.date < start) {
                start = notch.date;
                any = true;
            }
    return start;
}

}  // namespace

CProfile::CProfile(std::string folder, Log log, Clock clock)
    : m_log(log ? std::move(log) : Log([](const std::string&) {})),
      m_folder(std::move(folder)),
      m_data(CProfileData::Instance()),
      m_clock(clock ? std::move(clock) : Clock(platform::MonotonicMs)) {
    if (m_folder.empty()) {
        m_log("(EE) Profile: no per-user folder, the session will not be stored");
    } else {
        m_path = m_folder + "/spinlap.profile";
    }

    timespec start {};
    clock_gettime(CLOCK_REALTIME, &start);
    if (!m_path.empty()) {
        // What an interrupted save or export left; only one copy of the
        // program works on a folder, so none of them is being written now.
        safefile::RemoveStaleTemporaries(m_path, start);
        safefile::RemoveStaleTemporaries(m_path + ".journal", start);
        safefile::RemoveStaleTemporaries(PageTemporaryBase(), start);
    }

    CStorage storage;
    m_savePath = m_path;
    m_exportFolder = m_folder;
    // A folder that cannot be written must not look like one that can: the
    // solves would be timed and lost without a word on the screen.
    if (!m_path.empty()) {
        m_writeProblem = platform::WriteProblemIn(m_folder);
        if (!m_writeProblem.empty()) SaveOutside();
    }
    if (!m_path.empty() && storage.Load(m_path, m_sessions)) {
        m_sessionStart = storage.GetSessionStart();
    } else {
        // An existing profile that cannot be read may still be good: saving
        // an empty session over it would lose it.
        if (!storage.GetReadError().empty()) SaveElsewhere(storage.GetReadError().c_str());
        NewSession();
    }
    if (!m_path.empty() && m_savePath == m_path && storage.GetUnusedLines() > 0) {
        KeepDamagedFile(storage.GetUnusedLines());
        // Kept aside: the profile is written clean at once, so that every
        // reader of the folder finds only solves in it.
        m_foldPending = m_savePath == m_path;
    }
    if (m_path.empty()) return;
    if (m_savePath == m_path) {
        OpenJournal(storage.GetStamp());
        if (m_journal && m_foldPending) Save();
    } else if (!m_writeProblem.empty() && storage.GetReadError().empty()) {
        // The last run's changes are in the journal: they belong in what
        // this run saves elsewhere, and the journal itself is left alone.
        ReadJournalOnly(storage.GetStamp());
    } else if (Exists(m_path + ".journal")) {
        // Which profile it follows cannot be told without reading that
        // profile: it stays for a run that can.
        Report(FormatText("(WW) Journal: %s.journal is left as it is, since the profile it follows could not be read",
                          m_path.c_str()));
    }
    m_changedOutside = false;  // what the start did is not this run's change
}

void CProfile::OpenJournal(const ProfileStamp& profile) {
    using State = JournalReading::State;
    m_journal = std::make_unique<CJournal>(m_path + ".journal", m_log);
    int64_t start = m_sessionStart;
    const JournalReading reading = m_journal->Read(profile, m_sessions, &start);
    if (reading.state == State::Follows) {
        m_unfolded = reading.applied;
        if (reading.applied > 0) {
            m_sessionStart = EarliestDate(m_sessions, start);
            m_log(FormatText("(II) Journal: %zu changes applied from %s", reading.applied,
                             m_journal->GetPath().c_str()));
        }
        if (reading.damaged) {
            // What follows the damage may still be of use to someone: the
            // file goes aside whole, and the sessions as read are saved.
            const std::string kept = m_journal->SetAside("damaged");
            Report(FormatText("(WW) Journal: %s is damaged; the changes before the damage were applied, and the file "
                              "is kept as %s",
                              m_journal->GetPath().c_str(), kept.empty() ? "it was (it could not be moved)" : kept.c_str()));
            if (kept.empty()) {
                m_journal.reset();  // never written over
                return;
            }
            m_foldPending = true;
        } else if (!m_journal->Continue(reading)) {
            Report(FormatText("(EE) Journal: cannot append to %s (%s); each change saves the whole profile",
                              m_journal->GetPath().c_str(), std::strerror(errno)));
            m_foldPending = true;
        }
        if (reading.soundBytes > kFoldJournalBytes) m_foldPending = true;
        return;
    }
    if (reading.state == State::Foreign && reading.changes == 0 && reading.soundBytes == reading.fileBytes) {
        ::unlink(m_journal->GetPath().c_str());
        m_log(FormatText("(II) Journal: %s followed another profile and held no change; it was removed",
                         m_journal->GetPath().c_str()));
    } else if (reading.state != State::Missing) {
        const std::string kept = m_journal->SetAside(reading.state == State::Foreign ? "foreign" : "unreadable");
        const std::string why = reading.state == State::Foreign
                                    ? "it does not follow this profile (another program replaced the profile)"
                                    : "it cannot be read (" + reading.error + ")";
        if (kept.empty()) {
            Report(FormatText("(EE) Journal: %s: %s, and it could not be moved aside; it is left as it is and each "
                              "change saves the whole profile",
                              m_journal->GetPath().c_str(), why.c_str()));
            m_journal.reset();
            return;
        }
        Report(FormatText("(WW) Journal: %s: %s; none of its %zu changes were applied, and it is kept as %s",
                          m_journal->GetPath().c_str(), why.c_str(), reading.changes, kept.c_str()));
    }
    if (!m_journal->Begin(profile))
        Report(FormatText("(EE) Journal: cannot write %s (%s); each change saves the whole profile",
                          m_journal->GetPath().c_str(), std::strerror(errno)));
}

void CProfile::ReadJournalOnly(const ProfileStamp& profile) {
    CJournal journal(m_path + ".journal", m_log);
    int64_t start = m_sessionStart;
    const JournalReading reading = journal.Read(profile, m_sessions, &start);
    if (reading.state == JournalReading::State::Missing) return;
    if (reading.state == JournalReading::State::Follows) {
        if (reading.applied > 0) {
            m_sessionStart = EarliestDate(m_sessions, start);
            m_log(FormatText("(II) Journal: %zu changes applied from %s; it is left as it is", reading.applied,
                             journal.GetPath().c_str()));
        }
        return;
    }
    Report(FormatText("(WW) Journal: %s does not follow the profile or cannot be read; it is left as it is",
                      journal.GetPath().c_str()));
}

void CProfile::SaveOutside() {
    m_savePath.clear();
    const std::string folder = platform::FallbackFolder();
    if (folder.empty()) {
        Report(FormatText("(EE) Profile: the data folder %s cannot be written (%s), and no other folder can take "
                          "the solves; this run's solves will not be saved",
                          m_folder.c_str(), m_writeProblem.c_str()));
        return;
    }
    m_outsideFolder = folder;
    m_exportFolder = folder;
    Report(FormatText("(EE) Profile: the data folder %s cannot be written (%s); this run's solves are saved in %s "
                      "(spinlap --import brings them back)",
                      m_folder.c_str(), m_writeProblem.c_str(), folder.c_str()));
}

bool CProfile::ClaimOutsideFile() {
    // A file of an earlier run is never written over: it holds that run's
    // solves. The name is taken at once, so another copy takes the next.
    const std::string first = m_outsideFolder + "/spinlap.profile";
    for (int number = 1; number <= 1000; ++number) {
        const std::string name = number == 1 ? first : first + "." + std::to_string(number);
        std::FILE* file = std::fopen(name.c_str(), "wx");
        if (!file) {
            if (errno == EEXIST) continue;
            break;
        }
        std::fclose(file);
        m_savePath = name;
        Report(FormatText("(II) Profile: this run's solves are saved to %s", name.c_str()));
        return true;
    }
    Report(FormatText("(EE) Profile: no file can be made in %s (%s); the solves are not saved",
                      m_outsideFolder.c_str(), std::strerror(errno)));
    m_outsideFolder.clear();
    return false;
}

void CProfile::SaveElsewhere(const char* reason) {
    if (!m_writeProblem.empty()) {
        // Already saving outside the folder, which is left alone anyway.
        Report(FormatText("(EE) Profile: %s could not be read (%s); it is left as it is", m_path.c_str(), reason));
        return;
    }
    std::string other = m_path + ".new";
    for (int number = 2; Exists(other) && number <= 1000; ++number) other = m_path + ".new." + std::to_string(number);
    m_savePath = other;
    Report(FormatText("(EE) Profile: %s could not be read (%s); it is left as it is, and the solves of this run "
                      "are saved to %s",
                      m_path.c_str(), reason, m_savePath.c_str()));
}

void CProfile::Report(const std::string& line) {
    m_log(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void CProfile::KeepDamagedFile(size_t unusedLines) {
    size_t notches = 0;
    for (const PuzzleSession& session : m_sessions) notches += session.notches.size();
    const size_t lines = 3 * notches + unusedLines;

    // Lines that did not become notches (damage, or keys this program does
    // not know) would be gone with the next save: the file as it was is
    // kept beside it first, under a name not yet taken.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string copy = m_path + ".damaged" + (attempt > 1 ? "." + std::to_string(attempt) : "");
        if (IsRegularFile(copy)) continue;
        if (CopyToNewFile(m_path, copy)) {
            m_log(FormatText("(WW) Profile: %s could not be read whole (%zu of %zu lines make solves); "
                             "it is kept as %s",
                             m_path.c_str(), 3 * notches, lines, copy.c_str()));
            return;
        }
        break;
    }
    SaveElsewhere("part of it makes no solves, and it could not be copied");
}

CProfile::~CProfile() {
    timeval before{};
    timeval after{};
    gettimeofday(&before, nullptr);
    // With a big session the fold is the costly part of quitting; when the
    // profile already holds everything there is nothing to fold.
    const bool solving = OwnsAttachedSession() && m_data->IsSolving();
    bool current = m_journal && m_journal->IsOpen() && m_unfolded == 0 && !m_foldPending && !solving &&
                   IsRegularFile(m_path);
    // Outside the data folder a file is only made for a run that changed
    // something: a run that only looked leaves no copy behind.
    if (!m_writeProblem.empty() && !m_changedOutside && !solving) current = true;
    if (!current && Save()) {
        gettimeofday(&after, nullptr);
        const double ms = (after.tv_sec - before.tv_sec) * 1000.0 + (after.tv_usec - before.tv_usec) / 1000.0;
        std::printf("Saved in: %ld milliseconds\n", std::lround(ms));
    }
    // The shared object must not keep pointing into sessions about to go.
    if (OwnsAttachedSession()) m_data->Attach(nullptr);
}

bool CProfile::OwnsAttachedSession() const {
    const PuzzleSession* attached = m_data->GetSession();
    for (const PuzzleSession& session : m_sessions)
        if (attached == &session) return true;
    return false;
}

bool CProfile::Save() {
    if (m_savePath.empty()) {
        // Outside the data folder the run's file is made at its first save.
        if (m_outsideFolder.empty() || !ClaimOutsideFile()) return false;
    }
    if (!m_journal) return SaveWhole();
    std::string error;
    if (FoldProfile(m_path, m_sessions, *m_journal, &error)) {
        m_foldPending = false;
        m_unfolded = 0;
        return true;
    }
    Report(FormatText("(EE) Profile: could not save %s (%s); the file keeps what was saved before", m_path.c_str(),
                      error.c_str()));
    return false;
}

bool CProfile::Record(const JournalRecord& record) {
    if (!m_writeProblem.empty()) m_changedOutside = true;
    if (!m_journal || m_foldPending || !m_journal->IsOpen()) return Save();
    errno = 0;
    if (m_journal->Append(record)) {
        ++m_unfolded;
        return true;
    }
    Report(FormatText("(EE) Journal: could not write %s (%s); the whole profile is saved instead",
                      m_journal->GetPath().c_str(), errno != 0 ? std::strerror(errno) : "unknown error"));
    m_foldPending = true;
    return Save();
}

bool CProfile::HasNotch(int index) const {
    return m_currentSession && index >= 0 && static_cast<size_t>(index) < m_currentSession->notches.size();
}

bool CProfile::SaveLastSolve() {
    if (!m_currentSession || m_currentSession->notches.empty()) return false;
    JournalRecord record;
    record.kind = JournalRecord::Kind::Add;
    record.puzzle = m_current;
    record.notch = m_currentSession->notches.back();
    return Record(record);
}

bool CProfile::SavePenalty() {
    if (!m_currentSession || m_currentSession->notches.empty()) return false;
    return SavePenalty(static_cast<int>(m_currentSession->notches.size()) - 1);
}

bool CProfile::SavePenalty(int index) {
    if (!HasNotch(index)) return false;
    JournalRecord record;
    record.kind = JournalRecord::Kind::Penalty;
    record.puzzle = m_current;
    record.index = index;
    record.notch.flag = m_currentSession->notches[static_cast<size_t>(index)].flag;
    return Record(record);
}

bool CProfile::SaveComment(int index) {
    if (!HasNotch(index)) return false;
    JournalRecord record;
    record.kind = JournalRecord::Kind::Comment;
    record.puzzle = m_current;
    record.index = index;
    record.notch.comments = m_currentSession->notches[static_cast<size_t>(index)].comments;
    return Record(record);
}

bool CProfile::SaveDeletion() {
    if (!m_currentSession) return false;
    return SaveDeletion(static_cast<int>(m_currentSession->notches.size()));  // where the deleted notch was
}

bool CProfile::SaveDeletion(int index) {
    if (!m_currentSession || index < 0 || static_cast<size_t>(index) > m_currentSession->notches.size())
        return false;
    JournalRecord record;
    // The last notch's deletion keeps the line every version reads.
    const bool last = static_cast<size_t>(index) == m_currentSession->notches.size();
    record.kind = last ? JournalRecord::Kind::Delete : JournalRecord::Kind::DeleteAt;
    record.puzzle = m_current;
    record.index = index;
    return Record(record);
}

bool CProfile::SaveWhole() {
    CStorage storage;
    errno = 0;
    if (storage.Save(m_savePath, m_sessions)) return true;
    const char* reason = errno != 0 ? std::strerror(errno) : "unknown error";
    Report(FormatText("(EE) Profile: could not save %s (%s); the file keeps what was saved before",
                      m_savePath.c_str(), reason));
    return false;
}

void CProfile::SelectPuzzle(int index) {
    m_current = ClampPuzzleIndex(index);
    m_currentSession = &m_sessions[m_current];
    m_data->Attach(m_currentSession);
    m_data->Recalculate();
}

void CProfile::Advance(float seconds) {
    if (!m_data->IsSolving() || !m_currentSession || m_currentSession->notches.empty()) return;
    Notch& running = m_currentSession->notches.back();
    running.time += seconds;
    SessionStats& stats = m_currentSession->stats;
    if (running.time > stats.best && running.time > stats.worst) {
        stats.worst = running.time;
        stats.worstIndex = static_cast<int32_t>(m_currentSession->notches.size()) - 1;
    }
}

void CProfile::SetRunning(bool running, const char* scramble) { SetRunningAt(running, scramble, m_clock()); }

void CProfile::SetRunningAt(bool running, const char* scramble, double atMs) {
    if (!m_currentSession || running == m_data->IsSolving()) return;
    if (running) {
        m_data->SetSolving(true);
        Notch notch;
        notch.date = static_cast<int64_t>(std::time(nullptr));
        notch.scramble = scramble ? scramble : "";
        m_currentSession->notches.push_back(std::move(notch));
        m_solveStartMs = atMs;
        return;
    }
    m_data->SetSolving(false);
    if (!m_currentSession->notches.empty()) {
        // The frame deltas that grew the time on screen are capped after a
        // stall; the monotonic clock is not, so it decides the record.
        const double elapsedMs = atMs - m_solveStartMs;
        if (std::isfinite(elapsedMs) && elapsedMs >= 0.0)
            m_currentSession->notches.back().time = static_cast<float>(elapsedMs / 1000.0);
    }
    m_data->SolveAdded();
}

void CProfile::PenaliseRunning(int32_t flag) {
    if (!m_currentSession || !m_data->IsSolving() || m_currentSession->notches.empty()) return;
    if (flag != FLAG_NONE && flag != FLAG_PLUS2 && flag != FLAG_DNF) return;  // no reader knows it
    m_currentSession->notches.back().flag = flag;
}

void CProfile::RecordDnf(const char* scramble) {
    if (!m_currentSession || m_data->IsSolving()) return;
    Notch notch;
    notch.date = static_cast<int64_t>(std::time(nullptr));
    notch.flag = FLAG_DNF;
    notch.scramble = scramble ? scramble : "";
    m_currentSession->notches.push_back(std::move(notch));
    m_data->SolveAdded();
}

void CProfile::NewSession() {
    for (PuzzleSession& session : m_sessions) session.notches.clear();
    m_sessionStart = static_cast<int64_t>(std::time(nullptr));
    if (OwnsAttachedSession()) {
        m_data->SetSolving(false);  // the running notch, if any, is gone
        m_data->Recalculate();
    }
    if (m_journal) {
        JournalRecord record;
        record.kind = JournalRecord::Kind::NewSession;
        record.date = m_sessionStart;
        Record(record);
    } else if (!m_writeProblem.empty()) {
        m_changedOutside = true;  // written at exit, with the solves to come
    }
}

std::string CProfile::GetExportPath() const {
    const std::string start =
        CHumanTime().FormatDate(static_cast<std::time_t>(m_sessionStart), "%Y.%m.%d-%H%M");
    return m_exportFolder + "/session-" + start + ".html";
}

std::string CProfile::PageTemporaryBase() const { return m_exportFolder + "/session.html"; }

bool CProfile::ExportHtml(ExportStatistics statistics) {
    m_exportError.clear();
    m_exportedPath.clear();
    size_t total = 0;
    for (const PuzzleSession& session : m_sessions) total += session.notches.size();
    if (total == 0) return false;
    if (m_folder.empty()) {
        m_exportError = "there is no per-user folder";
        return false;
    }

    // The page is written whole to a temporary file first; only a complete
    // page takes its name, so the caller can trust true to mean "on disk".
    std::string temporary;
    if (!safefile::WriteTemporary(PageTemporaryBase(), "", &temporary)) {
        return FailExport(GetExportPath(), std::strerror(errno));
    }
    CExportHtml page;
    page.Open(temporary);
    page.WriteHead(m_sessionStart);
    for (int index = 0; index < kPuzzleCount; ++index) {
        PuzzleSession& session = m_sessions[index];
        if (session.notches.empty()) continue;
        if (statistics == ExportStatistics::Wca) {
            CWcaStatistics wca;
            wca.Rebuild(session.notches);
            page.WritePuzzleHead(kPuzzleShortNames[index], wca.Summary());
        } else {
            m_data->Attach(&session);
            m_data->Recalculate();
            page.WritePuzzleHead(kPuzzleShortNames[index], session.stats);
        }
        int number = 1;
        for (const Notch& notch : session.notches) page.WriteRow(number++, notch);
        page.WritePuzzleFoot();
    }
    errno = 0;
    const bool complete = page.Close();
    const std::string writeError = errno != 0 ? std::strerror(errno) : "the page could not be written whole";
    // Its statistics are current already: the loop recalculated every
    // session with notches and the others were recalculated when selected.
    // Attaching it again has its WCA statistics counted afresh, not left
    // with those of the last session written.
    m_data->Attach(m_currentSession);
    if (!complete) {
        ::unlink(temporary.c_str());
        return FailExport(GetExportPath(), writeError.c_str());
    }

    const std::string first = GetExportPath();
    const std::string stem = first.substr(0, first.size() - 5);  // without ".html"
    for (int number = 1; number <= kMaxPagesPerMinute; ++number) {
        const std::string name = number == 1 ? first : stem + "-" + std::to_string(number) + ".html";
        if (IsFolder(name)) {
            ::unlink(temporary.c_str());
            return FailExport(name, "a folder has that name");
        }
        errno = 0;
        if (safefile::PublishNew(temporary, name)) {
            m_exportedPath = name;
            std::printf("Session saved to: %s\n", name.c_str());
            return true;
        }
        if (errno != EEXIST) {
            const std::string reason = std::strerror(errno);
            ::unlink(temporary.c_str());
            return FailExport(name, reason.c_str());
        }
    }
    ::unlink(temporary.c_str());
    return FailExport(first, "every name of this minute is taken");
}

bool CProfile::FailExport(const std::string& page, const char* reason) {
    m_exportError = FileName(page) + ": " + reason;
    Report(FormatText("(EE) Export: could not write %s (%s); the session is kept", page.c_str(), reason));
    return false;
}
