#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool AppendFile::Open(const std::string& path) {
    Close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return m_fd >= 0;
}

void AppendFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool AppendFile::Append(std::string_view text) {
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    const uint64_t before = Size();
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(m_fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(written);
    }
    if (done == text.size() && ::fsync(m_fd) == 0) return true;
    // What part of it got there is taken back, so the next piece starts
    // where this one should have; a reader would leave it out anyway.
    const int error = errno;
    if (error == EBADF) {
        m_fd = -1;  // no longer ours: closing it could close another file that took its number
    } else if (::ftruncate(m_fd, static_cast<off_t>(before)) == 0) {
        ::fsync(m_fd);
    }
    errno = error;
    return false;
}

bool AppendFile::Truncate(uint64_t size) {
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    return ::ftruncate(m_fd, static_cast<off_t>(size)) == 0 && ::fsync(m_fd) == 0;
}

uint64_t AppendFile::Size() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) return 0;
    return static_cast<uint64_t>(info.st_size);
}
