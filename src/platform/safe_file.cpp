#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/file_name.h"

namespace safefile {
namespace {

const char* const kTemporaryTag = ".tmp-";
const size_t kRandomPart = 6;  // the XXXXXX of mkstemp
const int kMaxLinkDepth = 40;  // the kernel's own limit

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of `text`, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// A rename or link is only durable once its folder is flushed too. A failure
// here still leaves a complete file under one of the names, so it is not
// reported.
void SyncFolder(const std::string& path) {
    int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

// The temporary file, complete and on disk, or false with errno set and
// nothing left behind.
bool WriteFileAt(const std::string& base, const Producer& produce, mode_t mode, bool keepMode,
                 std::string* temporary) {
    std::string name = base + kTemporaryTag + std::string(kRandomPart, 'X');
    int fd = ::mkostemp(&name[0], O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    bool written = (!keepMode || ::fchmod(fd, mode) == 0) &&
                   produce([fd](std::string_view piece) { return WriteAll(fd, piece); }) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(name.c_str());
        errno = error;
        return false;
    }
    *temporary = name;
    return true;
}

bool IsTemporaryName(const std::string& name, const std::string& base) {
    const std::string prefix = base + kTemporaryTag;
    if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t at = prefix.size(); at < name.size(); ++at) {
        char c = name[at];
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

bool Older(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// All of `text` in one piece.
Producer Whole(const std::string& text) {
    return [&text](const Put& put) { return put(text); };
}

}  // namespace

std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::vector<char> target(PATH_MAX + 1);
        ssize_t length = ::readlink(current.c_str(), target.data(), target.size() - 1);
        if (length <= 0) return current;
        std::string next(target.data(), static_cast<size_t>(length));
        current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;  // a loop of links: writing will fail and say so
}

bool Replace(const std::string& path, const std::string& text) { return Replace(path, Whole(text)); }

bool Replace(const std::string& path, const Producer& produce) {
    Replacement replacement;
    return WriteReplacement(path, produce, &replacement) && CommitReplacement(replacement);
}

bool WriteReplacement(const std::string& path, const Producer& produce, Replacement* replacement) {
    replacement->target = ResolveLinks(path);
    replacement->temporary.clear();
    struct stat info {};
    const bool exists = ::stat(replacement->target.c_str(), &info) == 0;
    errno = 0;
    return WriteFileAt(replacement->target, produce, info.st_mode & 07777, exists, &replacement->temporary);
}

bool CommitReplacement(const Replacement& replacement) {
    if (std::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
        int error = errno;
        ::unlink(replacement.temporary.c_str());
        errno = error;
        return false;
    }
    SyncFolder(replacement.target);
    return true;
}

void AbandonReplacement(const Replacement& replacement) {
    if (!replacement.temporary.empty()) ::unlink(replacement.temporary.c_str());
}

bool WriteTemporary(const std::string& base, const std::string& text, std::string* temporary) {
    errno = 0;
    return WriteFileAt(base, Whole(text), 0600, false, temporary);
}

bool PublishNew(const std::string& temporary, const std::string& path) {
    // The temporary may have been filled through a stream since it was made.
    int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    ::close(fd);
    // A hard link fails when the name is taken, whatever takes it, so no
    // file can be replaced even by a race.
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) return false;
        // File systems without hard links (FAT, some network ones): the
        // rename that refuses to replace does the same.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) return false;
        SyncFolder(path);
        return true;
    }
    ::unlink(temporary.c_str());
    SyncFolder(path);
    return true;
}

bool Create(const std::string& path, const Producer& produce) {
    std::string temporary;
    errno = 0;
    if (!WriteFileAt(path, produce, 0600, false, &temporary)) return false;
    if (PublishNew(temporary, path)) return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

void SyncFolderOf(const std::string& path) { SyncFolder(path); }

int RemoveStaleTemporaries(const std::string& path, const timespec& before) {
    const std::string target = ResolveLinks(path);
    const std::string folder = FolderOf(target);
    const std::string base = FileName(target);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return 0;
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (!IsTemporaryName(name, base)) continue;
        struct stat info {};
        std::string full = folder + "/" + name;
        if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) && Older(info.st_mtim, before))
            stale.push_back(full);
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& name : stale)
        if (::unlink(name.c_str()) == 0) ++removed;
    return removed;
}

}  // namespace safefile
