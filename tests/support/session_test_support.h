// Helpers shared by the session tests: a fixed time zone for the tests that
// print local dates, and notches made in one call.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/journal.h"
#include "session/profile.h"
#include "session/session_records.h"
#include "session/storage.h"
#include "support/temp_files.h"


// Sets TZ for the life of the object and puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        const char* old = getenv("TZ");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

// What a start would find stored for the profile at `profilePath`: the
// profile, then the changes of the journal that follows it, in the
// profile's own text.
inline std::string StoredProfileText(const std::string& profilePath) {
    PuzzleSessions sessions;
    CStorage storage;
    storage.Load(profilePath, sessions);
    int64_t start = 0;
    CJournal(profilePath + ".journal", {}).Read(storage.GetStamp(), sessions, &start);
    return CStorage::Compose(sessions);
}

// A notch with every field given.
inline Notch MakeNotch(int64_t date, float time, int flag, const std::string& scramble,
                       const std::string& comments) {
    Notch notch;
    notch.date = date;
    notch.time = time;
    notch.flag = flag;
    notch.scramble = scramble;
    notch.comments = comments;
    return notch;
}

// The lines a profile writes to its log, kept for the test to read.
struct LogLines {
    std::vector<std::string> lines;
    CProfile::Log Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// The sessions a start finds in a copy of `folder` as it is now: the files
// as a SIGKILL would leave them, without the exit's fold. The copy is
// removed again.
inline std::string SessionsAfterKill(const std::string& folder) {
    TempFolder copy;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::copy(entry.path(), copy.File(entry.path().filename().string()));
    LogLines log;
    std::string text;
    testing::internal::CaptureStdout();  // the exit prints how long its save took
    {
        CProfile profile(copy.Path(), log.Sink());
        text = CStorage::Compose(profile.GetSessions());
    }
    testing::internal::GetCapturedStdout();
    return text;
}
