// The few services the engine needs from the operating system, in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Folder of the running executable, with a trailing '/'; empty if unknown.
std::string ExecutableFolder();

// Base folder for per-user data: $USERPROFILE when set and not empty (keeps the
// documented override), else $XDG_DATA_HOME, else $HOME/.local/share.
// Empty when none of them is usable.
std::string UserDataBase();

// Creates `path` and its missing parents with mode 0700. True when the folder
// exists afterwards.
bool MakeFolders(const std::string& path);

// Starts `program` with `argument` as its one argument, never through a shell.
// True when the process started. The program is not this process's child, so
// nothing is left to reap when it ends.
bool Spawn(const char* program, const std::string& argument);

// One code point from NUL-terminated UTF-8; advances `p`. Malformed input
// gives U+FFFD and consumes one byte, so decoding always moves on.
uint32_t NextCodePoint(const unsigned char*& p);

// Appends `cp` as UTF-8 to anything with push_back(char).
template <typename Out>
void AppendUtf8(Out& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-8 to UTF-16 and back. Invalid or truncated input becomes U+FFFD; code
// points above U+FFFF become surrogate pairs, unpaired surrogates U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

// Milliseconds from a monotonic clock, for measuring real durations.
double MonotonicMs();

// Nanoseconds of the same clock (CLOCK_MONOTONIC, the clock of MonotonicMs).
uint64_t MonotonicNs();

// Sleeps until MonotonicNs() reaches `deadlineNs`, or until `wakeFd` (when
// not negative) has something to read. Returns kBrokenWake when the
// descriptor can no longer wake anyone (closed, hung up): the caller should
// stop passing it.
enum class WaitEnd { kDeadline, kWoken, kBrokenWake };
WaitEnd WaitForDeadline(uint64_t deadlineNs, int wakeFd);

}  // namespace platform
