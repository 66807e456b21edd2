#include "session/profile.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/human_time.h"
#include "engine/core/platform.h"
#include "engine/core/qvx.h"
#include "session/export_html.h"
#include "session/profile_data.h"
#include "session/storage.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CanOpenForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string* text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// Writes a new file only: an existing one is never replaced ("x").
bool WriteNewFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (!written) std::remove(path.c_str());
    return written;
}

// The lines that the storage reads as parts of notches: all but empty lines
// and comments.
size_t NotchLines(const std::string& text) {
    size_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        if (length > 0 && text[start] != ';') ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace

CProfile::CProfile() : CProfile(Clock(platform::MonotonicMs)) {}

CProfile::CProfile(Clock clock)
    : m_engine(Engine_Acquire()), m_data(CProfileData::Instance()), m_clock(std::move(clock)) {
    const char* folder = m_engine->System_GetText(STATE_USER_FOLDER);
    m_folder = folder ? folder : "";
    if (m_folder.empty()) {
        m_engine->Log_Write("(EE) Profile: no per-user folder, the session will not be stored");
    } else {
        m_path = m_folder + "/spinlap.profile";
    }

    CStorage storage;
    if (!m_path.empty() && storage.Load(m_path, m_sessions)) {
        m_sessionStart = storage.GetSessionStart();
    } else {
        // An existing profile that cannot be read may still be good: saving
        // an empty session over it would lose it.
        if (IsRegularFile(m_path) && !CanOpenForReading(m_path)) {
            m_keepUnreadableFile = true;
            m_engine->Log_Write("(EE) Profile: cannot read %s; it is left as it is and nothing is saved",
                                m_path.c_str());
        }
        NewSession();
    }
    if (!m_path.empty() && !m_keepUnreadableFile) KeepDamagedFile();
}

void CProfile::KeepDamagedFile() {
    std::string text;
    if (!ReadWholeFile(m_path, &text)) return;  // no file yet: nothing to lose
    size_t notches = 0;
    for (const PuzzleSession& session : m_sessions) notches += session.notches.size();
    const size_t lines = NotchLines(text);
    if (lines == 3 * notches) return;

    // Lines that did not become notches (damage, or keys this program does
    // not know) would be gone with the next save: the file as it was is
    // kept beside it first, under a name not yet taken.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string copy = m_path + ".damaged" + (attempt > 1 ? "." + std::to_string(attempt) : "");
        if (IsRegularFile(copy)) continue;
        if (WriteNewFile(copy, text)) {
            m_engine->Log_Write("(WW) Profile: %s could not be read whole (%zu of %zu lines make solves); "
                                "it is kept as %s",
                                m_path.c_str(), 3 * notches, lines, copy.c_str());
            return;
        }
        break;
    }
    m_keepUnreadableFile = true;
    m_engine->Log_Write("(EE) Profile: %s could not be read whole and could not be copied; "
                        "it is left as it is and nothing is saved",
                        m_path.c_str());
}

CProfile::~CProfile() {
    timeval before{};
    timeval after{};
    gettimeofday(&before, nullptr);
    if (Save()) {
        gettimeofday(&after, nullptr);
        const double ms = (after.tv_sec - before.tv_sec) * 1000.0 + (after.tv_usec - before.tv_usec) / 1000.0;
        std::printf("Saved in: %ld milliseconds\n", std::lround(ms));
    }
    // The shared object must not keep pointing into sessions about to go.
    if (OwnsAttachedSession()) m_data->Attach(nullptr);
    m_engine->Engine_Release();
}

bool CProfile::OwnsAttachedSession() const {
    const PuzzleSession* attached = m_data->GetSession();
    for (const PuzzleSession& session : m_sessions)
        if (attached == &session) return true;
    return false;
}

bool CProfile::Save() {
    if (m_path.empty() || m_keepUnreadableFile) return false;
    CStorage storage;
    errno = 0;
    if (storage.Save(m_path, m_sessions)) return true;
    const char* reason = errno != 0 ? std::strerror(errno) : "unknown error";
    // The log lives in the same folder and may fail as well (read-only, full):
    // standard error still reaches whoever started the program.
    m_engine->Log_Write("(EE) Profile: could not save %s (%s); the file keeps what was saved before",
                        m_path.c_str(), reason);
    std::fprintf(stderr, "(EE) Profile: could not save %s (%s); the file keeps what was saved before\n",
                 m_path.c_str(), reason);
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

void CProfile::SetRunning(bool running, const char* scramble) {
    if (!m_currentSession || running == m_data->IsSolving()) return;
    if (running) {
        m_data->SetSolving(true);
        Notch notch;
        notch.date = static_cast<int64_t>(std::time(nullptr));
        notch.scramble = scramble ? scramble : "";
        m_currentSession->notches.push_back(std::move(notch));
        m_solveStartMs = m_clock();
        return;
    }
    m_data->SetSolving(false);
    if (!m_currentSession->notches.empty()) {
        // The frame deltas that grew the time on screen are capped after a
        // stall; the monotonic clock is not, so it decides the record.
        const double elapsedMs = m_clock() - m_solveStartMs;
        if (std::isfinite(elapsedMs) && elapsedMs >= 0.0)
            m_currentSession->notches.back().time = static_cast<float>(elapsedMs / 1000.0);
    }
    m_data->Recalculate();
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
    m_data->Recalculate();
}

void CProfile::NewSession() {
    for (PuzzleSession& session : m_sessions) session.notches.clear();
    m_sessionStart = static_cast<int64_t>(std::time(nullptr));
    if (OwnsAttachedSession()) {
        m_data->SetSolving(false);  // the running notch, if any, is gone
        m_data->Recalculate();
    }
}

std::string CProfile::GetExportPath() const {
    return m_folder + "/session-" + CHumanTime().FormatDate(static_cast<std::time_t>(m_sessionStart), "%Y.%m.%d-%H%M") +
           ".html";
}

bool CProfile::ExportHtml() {
    size_t total = 0;
    for (const PuzzleSession& session : m_sessions) total += session.notches.size();
    if (total == 0 || m_folder.empty()) return false;

    const std::string fileName = GetExportPath();
    CExportHtml page;
    if (!page.Open(fileName)) return false;
    page.WriteHead(m_sessionStart);
    for (int index = 0; index < kPuzzleCount; ++index) {
        PuzzleSession& session = m_sessions[index];
        if (session.notches.empty()) continue;
        m_data->Attach(&session);
        m_data->Recalculate();
        page.WritePuzzleHead(kPuzzleShortNames[index], session.stats);
        int number = 1;
        for (const Notch& notch : session.notches) page.WriteRow(number++, notch);
        page.WritePuzzleFoot();
    }
    page.Close();
    std::printf("Session saved to: %s\n", fileName.c_str());
    // Its statistics are current already: the loop recalculated every
    // session with notches and the others were recalculated when selected.
    m_data->Attach(m_currentSession);
    return true;
}
