/*
 * Writes the data folder's current session to a file as a csTimer import or CSV, for --export. The
 * steps run in order: check the format and puzzle names, take the folder lock, refuse the
 * program's own files, read the sessions together with the journal, compose the text, write it
 * through safefile, and print a summary. It returns 2 for a wrong option and 1 for any other
 * failure, with messages on err; success returns 0 and prints the summary on out.
 */
#include "app/export_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/folder_sessions.h"
#include "app/puzzle_option.h"
#include "platform/folder_lock.h"
#include "platform/safe_file.h"
#include "puzzles/catalogue.h"
#include "session/export_cstimer.h"
#include "session/export_csv.h"
#include "session/solve_export.h"
#include "session/storage.h"

namespace {

// The formats by their name on the command line.
struct Format {
    const char* name;
    const char* title;  // for the summary
    // Takes the sessions and either a puzzle index or kAllPuzzles, and returns the whole file's
    // text.
    std::string (*compose)(const PuzzleSessions& sessions, int only);
};
const Format kFormats[] = {
    {"cstimer", "csTimer import file", ComposeCsTimer},
    {"csv", "CSV", ComposeCsv},
};

// Exact-name linear search; an unknown name gives nullptr.
const Format* FormatByName(const std::string& name) {
    for (const Format& format : kFormats)
        if (name == format.name) return &format;
    return nullptr;
}

// The program's own files in the data folder: not even --force writes an
// export over one of them.
const char* const kOwnFiles[] = {"spinlap.profile", "spinlap.ini", "spinlap.lock", "spinlap.log"};

// Whether the two paths (through their links) name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    // If either stat fails, as it does for an export file that does not exist yet, the result is
    // false, so a new file never matches. Device and inode are compared so that links or different
    // spellings of one file still match.
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Only feeds the summary, and uses the same Exported filter as the export, so the count matches
// what was written.
size_t PuzzlesWithSolves(const PuzzleSessions& sessions, int only) {
    size_t count = 0;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle)
        if (Exported(puzzle, only) && !sessions[puzzle].notches.empty()) ++count;
    return count;
}

}  // namespace

int ExportFromFolder(const std::string& folder, const std::string& file,
                     const std::string& formatName, const std::string& puzzleName, bool force,
                     std::FILE* out, std::FILE* err) {
    const Format* format = FormatByName(formatName);
    if (!format) {
        std::fprintf(err,
                     "Lapvane: no export format is called \"%s\"; the formats are: cstimer, csv\n",
                     formatName.c_str());
        return 2;
    }
    int only = kAllPuzzles;
    // As with a wrong format, a wrong puzzle name ends with 2, before the folder is touched.
    if (!ReadPuzzleOption(puzzleName, kAllPuzzles, err, &only)) return 2;
    if (folder.empty()) {
        std::fprintf(err,
                     "Lapvane: there is no per-user folder to export from; nothing was written\n");
        return 1;
    }

    // While the program runs, its session changes under the export; as for
    // the import, it is closed first.
    CFolderLock lock(folder);
    if (lock.GetState() != CFolderLock::State::Held) {
        std::fprintf(err, "Lapvane: %s; nothing was written%s\n", lock.GetMessage().c_str(),
                     lock.GetState() == CFolderLock::State::HeldByOther
                         ? " (close it, then export again)"
                         : "");
        return 1;
    }

    // Checked before anything is read or written, so not even --force can write over one of these
    // files.
    for (const char* own : kOwnFiles) {
        if (SameFile(file, folder + "/" + own)) {
            std::fprintf(err, "Lapvane: %s is Lapvane's own %s; nothing was written\n",
                         file.c_str(), own);
            return 1;
        }
    }

    // What the timer would find: a run killed after its last fold left its
    // solves in the journal.
    PuzzleSessions sessions;
    if (!ReadFolderSessions(folder, &sessions, err, "; nothing was written")) return 1;

    const size_t solves = ExportedSolves(sessions, only);
    if (solves == 0) {
        // When only names one puzzle (>= 0), the message adds " of " and that puzzle's short name.
        std::fprintf(err, "Lapvane: the current session%s%s has no solves; nothing was written\n",
                     only >= 0 ? " of " : "", only >= 0 ? kPuzzleShortNames[only] : "");
        return 1;
    }

    const std::string text = format->compose(sessions, only);
    const safefile::Producer produce = [&text](const safefile::Put& put) { return put(text); };
    // Cleared so that a leftover errno is never reported; if the write fails without setting it,
    // the message falls back to "unknown error".
    errno = 0;
    // Create is used without --force, and an EEXIST failure from it is reported as the file
    // already existing.
    const bool written = force ? safefile::Replace(file, produce) : safefile::Create(file, produce);
    if (!written) {
        if (errno == EEXIST)
            std::fprintf(err, "Lapvane: %s exists; it was left as it is (--force replaces it)\n",
                         file.c_str());
        else
            std::fprintf(err, "Lapvane: cannot write %s (%s); nothing was written\n", file.c_str(),
                         errno ? std::strerror(errno) : "unknown error");
        return 1;
    }
    const size_t puzzles = PuzzlesWithSolves(sessions, only);
    // Singular or plural follows each count, e.g. "Wrote 1 solve of 1 puzzle".
    std::fprintf(out, "Wrote %zu solve%s of %zu puzzle%s to %s (%s)\n", solves,
                 solves == 1 ? "" : "s", puzzles, puzzles == 1 ? "" : "s", file.c_str(),
                 format->title);
    return 0;
}
