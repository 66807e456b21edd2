#include "app/import_command.h"

#include <cerrno>
#include <cstring>

#include "app/puzzle_option.h"
#include "platform/folder_lock.h"
#include "platform/read_file.h"
#include "puzzles/catalogue.h"
#include "session/journal.h"
#include "session/profile_fold.h"
#include "session/solve_import.h"
#include "session/storage.h"

namespace {

// Far above any real export (100,000 solves take about 10 MB).
const size_t kMaxFileBytes = size_t(512) << 20;

}  // namespace

int ImportIntoFolder(const std::string& folder, const std::string& file, const std::string& puzzleName,
                     std::FILE* out, std::FILE* err) {
    int forced = kPuzzleFromFile;
    if (!ReadPuzzleOption(puzzleName, kPuzzleFromFile, err, &forced)) return 2;

    // The file is read and checked whole before the profile is touched.
    ImportResult result;
    {
        std::string text, reason;
        if (!platform::ReadWholeFile(file, &text, &reason, kMaxFileBytes)) {
            if (reason.empty()) reason = std::strerror(ENOENT);
            std::fprintf(err, "Lapvane: cannot read %s (%s); nothing was imported\n", file.c_str(), reason.c_str());
            return 1;
        }
        if (!ReadImport(text, forced, &result, &reason)) {
            std::fprintf(err, "Lapvane: %s: %s; nothing was imported\n", file.c_str(), reason.c_str());
            return 1;
        }
    }

    if (folder.empty()) {
        std::fprintf(err, "Lapvane: there is no per-user folder to import into; nothing was imported\n");
        return 1;
    }

    // While the program runs it saves its own session over the profile.
    CFolderLock lock(folder);
    if (lock.GetState() != CFolderLock::State::Held) {
        std::fprintf(err, "Lapvane: %s; nothing was imported%s\n", lock.GetMessage().c_str(),
                     lock.GetState() == CFolderLock::State::HeldByOther ? " (close it, then import again)" : "");
        return 1;
    }

    // The sessions as the program would start with them: the profile and
    // the changes its journal holds (a run that was killed leaves some).
    const std::string profilePath = folder + "/spinlap.profile";
    PuzzleSessions sessions;
    CStorage storage;
    storage.Load(profilePath, sessions);
    if (!storage.GetReadError().empty()) {
        std::fprintf(err, "Lapvane: cannot read the profile %s (%s); nothing was imported\n", profilePath.c_str(),
                     storage.GetReadError().c_str());
        return 1;
    }
    // Saving would drop lines that make no solve; the program keeps a copy of
    // such a profile aside when it starts, and saves it clean.
    if (storage.GetUnusedLines() != 0) {
        std::fprintf(err,
                     "Lapvane: the profile %s holds lines that are no solves; start Lapvane once (it keeps a "
                     "copy of the file aside), then import again; nothing was imported\n",
                     profilePath.c_str());
        return 1;
    }
    std::vector<std::string> journalLines;
    CJournal journal(profilePath + ".journal",
                     [&journalLines](const std::string& line) { journalLines.push_back(line); });
    int64_t sessionStart = 0;
    const JournalReading reading = journal.Read(storage.GetStamp(), sessions, &sessionStart);
    for (const std::string& line : journalLines) std::fprintf(err, "Lapvane: %s\n", line.c_str());
    // A journal that is not simply the profile's next changes is the
    // program's to set aside (it says where); writing a profile now would
    // replace it.
    const bool follows = reading.state == JournalReading::State::Follows && !reading.damaged;
    if (!follows && reading.state != JournalReading::State::Missing) {
        std::fprintf(err,
                     "Lapvane: the journal %s does not follow the profile, or is damaged; start Lapvane once (it "
                     "keeps the journal aside), then import again; nothing was imported\n",
                     journal.GetPath().c_str());
        return 1;
    }

    const PuzzleMergeCounts counts = MergeImport(result.solves, sessions);
    size_t added = 0, duplicates = 0;
    for (const MergeCounts& count : counts) {
        added += count.added;
        duplicates += count.duplicates;
    }
    if (added > 0) {
        // The journal's changes go into the new profile with the imported
        // solves, and the journal starts anew after it.
        std::string error;
        if ((follows && !journal.Continue(reading)) || !FoldProfile(profilePath, sessions, journal, &error)) {
            std::fprintf(err, "Lapvane: cannot write the profile %s (%s); it keeps what it held, nothing was "
                              "imported\n",
                         profilePath.c_str(), error.empty() ? std::strerror(errno) : error.c_str());
            return 1;
        }
    }

    std::fprintf(out, "Read %s from %s\n", result.format.c_str(), file.c_str());
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        if (counts[puzzle].added == 0 && counts[puzzle].duplicates == 0) continue;
        std::fprintf(out, "  %s: %zu added, %zu already there\n", kPuzzleShortNames[puzzle], counts[puzzle].added,
                     counts[puzzle].duplicates);
    }
    for (const std::string& line : result.notes) std::fprintf(out, "Note: %s\n", line.c_str());
    for (const std::string& line : result.skipped) std::fprintf(out, "Skipped %s\n", line.c_str());
    if (result.invalid > 0)
        std::fprintf(out, "Skipped %s with an impossible time, date or penalty, or lines that are no solve\n",
                     importing::CountOf(result.invalid, "solve").c_str());
    if (added + duplicates == 0) {
        std::fprintf(err, "Lapvane: %s holds no solve Lapvane can keep; nothing was imported\n", file.c_str());
        return 1;
    }
    std::fprintf(out, "%s added to %s\n", importing::CountOf(added, "solve").c_str(), profilePath.c_str());
    return 0;
}
