#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CFolderLock::CFolderLock(const std::string& folder) : m_path(folder + "/spinlap.lock") {
    // O_NOFOLLOW: a link planted under the lock's name must not make the
    // program create or open a file elsewhere. O_NONBLOCK: a FIFO of that
    // name must not hang the start.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    m_fd = ::open(m_path.c_str(), flags, 0600);
    // Why the file could not be made: the reason the user needs, not the
    // "no such file" of the read-only attempt below.
    const int createError = m_fd < 0 ? errno : 0;
    if (m_fd < 0 && (errno == EROFS || errno == EACCES)) {
        // An existing lock file can be locked without write access.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (m_fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // No folder to write in, or one that cannot be written and has no
        // lock file: no copy of the program can overwrite anything there.
        m_state = State::Unwritable;
        m_message = "cannot create " + m_path + " (" + std::strerror(createError) + "); the folder is only read";
        return;
    }
    if (m_fd < 0) {
        m_message = "cannot use the lock file " + m_path + " (" + std::strerror(errno) +
                    "); it must be a regular file: remove what has its name";
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        m_message = "the lock file " + m_path + " is not a regular file; remove what has its name";
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        if (error == EWOULDBLOCK) {
            m_state = State::HeldByOther;
            m_message = "Lapvane is already running on the data folder " + folder;
        } else {
            m_message = "cannot lock " + m_path + " (" + std::strerror(error) + ")";
        }
        return;
    }
    m_state = State::Held;
}

CFolderLock::~CFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

bool CFolderLock::Publish(const std::string& line) {
    if (m_state != State::Held || m_fd < 0) return false;
    if (::ftruncate(m_fd, 0) != 0) return false;
    return ::pwrite(m_fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
}

std::string CFolderLock::ReadPublished() const {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string();
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof(buffer) - 1);
    ::close(fd);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}
