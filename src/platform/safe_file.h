// Writing the user's files so that nothing is ever half written or lost:
// the new content goes to a temporary file beside the target, is flushed to
// disk and only then takes the target's name. A file kept as a symbolic link
// is written through to its target, and an existing file keeps its
// permission bits; new files are private to the user.
//
// Temporary files are named "<target>.tmp-XXXXXX"; RemoveStaleTemporaries
// knows that pattern and nothing else.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace safefile {

// The file a path finally names: symbolic links are followed (relative
// targets from the link's folder) up to a fixed depth. A dangling link gives
// the missing target; a path that is not a link comes back as it is.
std::string ResolveLinks(const std::string& path);

// Writes one piece of the content; false when the write failed.
using Put = std::function<bool(std::string_view piece)>;
// Produces the content a piece at a time through `put`, so that a big file
// is never held whole in memory; false when it stopped early.
using Producer = std::function<bool(const Put& put)>;

// Replaces the content of `path` (through its links) in one step. False,
// with the previous content untouched and no temporary left, when any step
// fails; errno then tells why.
bool Replace(const std::string& path, const std::string& text);
bool Replace(const std::string& path, const Producer& produce);

// Replace in two halves, for a caller that has something to record between
// a complete new file and its taking the name. The first writes the content
// to a temporary beside the target (through its links), flushed to disk;
// false, with no temporary left and errno set, on failure. The second gives
// it the target's name, or removes it and says false (errno set); Abandon
// removes it.
struct Replacement {
    std::string temporary;
    std::string target;
};
bool WriteReplacement(const std::string& path, const Producer& produce, Replacement* replacement);
bool CommitReplacement(const Replacement& replacement);
void AbandonReplacement(const Replacement& replacement);

// Writes `text` to a new temporary file "<base>.tmp-XXXXXX", flushed to disk,
// private to the user. Its name goes to `temporary`. False (errno set, no
// file left) on failure.
bool WriteTemporary(const std::string& base, const std::string& text, std::string* temporary);

// Flushes `temporary` to disk and gives it the name `path` unless that name is
// taken by anything at all (a file, a folder, a link, even a dangling one):
// then errno is EEXIST and false comes back. On success the temporary is gone.
bool PublishNew(const std::string& temporary, const std::string& path);

// Writes a new file `path` whole or not at all: the content goes to a
// temporary file beside it, flushed to disk, which then takes the name only
// if nothing at all has it (see PublishNew). False, with errno set (EEXIST
// when the name is taken) and no temporary left, when any step fails; an
// existing file is never touched.
bool Create(const std::string& path, const Producer& produce);

// Flushes the folder that holds `path`, so that a rename or a new name in
// it survives a crash.
void SyncFolderOf(const std::string& path);

// Removes regular files named "<base name of path's target>.tmp-XXXXXX"
// beside the target of `path` whose last change is older than `before`:
// what an interrupted write left. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, const timespec& before);

}  // namespace safefile
