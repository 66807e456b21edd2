#include "app/folder_sessions.h"

#include <vector>

#include "session/journal.h"
#include "session/storage.h"

bool ReadFolderSessions(const std::string& folder, PuzzleSessions* sessions, std::FILE* err,
                        const char* whenFailing) {
    // Read as the timer reads it when it starts: the profile, then the
    // changes its journal holds (the solves of a run still going, or of one
    // that was killed). A journal that does not follow the profile may have
    // been started anew by a fold between the two reads: they are read once
    // more.
    const std::string profilePath = folder + "/spinlap.profile";
    CStorage storage;
    JournalReading reading;
    std::vector<std::string> journalLines;
    for (int attempt = 0; attempt < 2; ++attempt) {
        *sessions = PuzzleSessions();
        journalLines.clear();
        storage.Load(profilePath, *sessions);
        if (!storage.GetReadError().empty()) {
            std::fprintf(err, "Lapvane: cannot read the profile %s (%s)%s\n", profilePath.c_str(),
                         storage.GetReadError().c_str(), whenFailing);
            return false;
        }
        CJournal journal(profilePath + ".journal",
                         [&journalLines](const std::string& line) { journalLines.push_back(line); });
        int64_t sessionStart = 0;
        reading = journal.Read(storage.GetStamp(), *sessions, &sessionStart);
        if (reading.state != JournalReading::State::Foreign) break;
    }
    if (storage.GetUnusedLines() > 0)
        std::fprintf(
            err, "Lapvane: the profile %s holds %zu lines that make no solve; they are left out\n",
            profilePath.c_str(), storage.GetUnusedLines());
    for (const std::string& line : journalLines) std::fprintf(err, "Lapvane: %s\n", line.c_str());
    if (reading.state == JournalReading::State::Foreign)
        std::fprintf(err, "Lapvane: the journal %s.journal does not follow the profile; its changes are left out\n",
                     profilePath.c_str());
    else if (reading.state == JournalReading::State::Unreadable)
        std::fprintf(err, "Lapvane: cannot read the journal %s.journal (%s); its changes are left out\n",
                     profilePath.c_str(), reading.error.c_str());
    return true;
}
