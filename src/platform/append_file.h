// AppendFile: a file that only grows at its end, each piece flushed to disk
// before Append returns, so that what Append said true for survives a crash
// or a power cut. The descriptor is owned and closed with the object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens an existing file for appending; false (errno set) when it
    // cannot. A file open before is closed first.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Writes all of `text` at the end and flushes it to disk. False, errno
    // set, when any step failed; the file is then cut back to where it
    // ended, as far as the file system still lets it.
    bool Append(std::string_view text);
    // Cuts the file to `size` bytes (what a torn last piece left is
    // dropped), flushed; false with errno set on failure.
    bool Truncate(uint64_t size);
    // The file's size now; 0 when it is not open.
    uint64_t Size() const;

private:
    int m_fd = -1;
};
