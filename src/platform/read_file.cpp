/*
 * Reads a file in 64 KiB blocks, appending each to the caller's string until end of file, a read
 * error or the size cap stops it, and retrying reads that a signal interrupts.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *reason = errno == ENOENT ? std::string() : std::strerror(errno);
        return false;
    }
    char block[1 << 16];
    bool read = true;
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            *reason = std::strerror(errno);
            read = false;
            break;
        }
        // Checked before appending, so `text` never passes maxBytes, though blocks already
        // appended stay there on failure.
        if (text->size() + static_cast<size_t>(got) > maxBytes) {
            *reason = "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
            read = false;
            break;
        }
        text->append(block, static_cast<size_t>(got));
    }
    ::close(fd);
    return read;
}

}  // namespace platform
