#include "session/profile_fold.h"

#include <cerrno>
#include <cstring>

#include "platform/safe_file.h"
#include "session/storage.h"

namespace {

std::string ErrnoText() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

}  // namespace

bool FoldProfile(const std::string& profilePath, const PuzzleSessions& sessions, CJournal& journal,
                 std::string* error) {
    CStorage storage;
    safefile::Replacement replacement;
    errno = 0;
    if (!storage.WriteReplacement(profilePath, sessions, &replacement)) {
        *error = ErrnoText();
        return false;
    }
    bool foldLine = false;
    if (journal.IsOpen()) {
        JournalRecord folded;
        folded.kind = JournalRecord::Kind::Folded;
        folded.stamp = storage.GetStamp();
        folded.offset = journal.Size();
        // Without this line the old journal no longer follows the profile
        // once it is replaced: it is then never applied again (and set
        // aside, should no new journal replace it), so the fold goes on.
        foldLine = journal.Append(folded);
    }
    errno = 0;
    if (!safefile::CommitReplacement(replacement)) {
        *error = ErrnoText();
        return false;
    }
    // A journal that follows neither profile must take no more changes:
    // they would never be read. The next change then saves whole, and
    // tries for a new journal again.
    if (!journal.Begin(storage.GetStamp()) && !foldLine) journal.Close();
    return true;
}
