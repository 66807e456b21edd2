/*
 * Wraps the Linux services the engine uses: finding the executable and per-user folders, creating
 * folders, starting a detached program, converting between UTF-8 and UTF-16, and reading and
 * waiting on CLOCK_MONOTONIC. Encoding to UTF-8 goes through the header's AppendUtf8.
 * NextCodePoint advances its pointer past a whole sequence only when the sequence is well formed.
 * WaitForDeadline measures its deadline with MonotonicNs.
 */
#include "engine/core/platform.h"

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace platform {

std::string ExecutableFolder() {
    char buffer[4096];
    // readlink writes no terminator; the string is built from the length it returns.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return std::string();
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string UserDataBase() {
    const char* profile = std::getenv("USERPROFILE");
    if (profile && *profile) return profile;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share";
    return std::string();
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    // Each prefix ending before a '/' is created in turn, then the whole path. Starting at 1 skips
    // the empty prefix of an absolute path, so "/a/b" makes "/a" then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            // An existing prefix passes here; the final stat checks that the whole path is a
            // folder.
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Spawn(const char* program, const std::string& argument) {
    std::string prog(program);
    std::string arg(argument);
    char* argv[] = {prog.data(), arg.data(), nullptr};
    // Started through a short-lived middle process: the program becomes
    // init's child, so it is reaped by init when it ends and never lingers
    // here as a zombie. Only the middle process is waited for, at once.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t started = 0;
        const bool ok = posix_spawnp(&started, program, nullptr, nullptr, argv, environ) == 0;
        // _exit leaves without running exit handlers or flushing stdio buffers copied from the
        // parent; the status tells the parent whether posix_spawnp succeeded.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // A wait cut short by a signal is retried; any other failure counts as not started.
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static void AppendUtf16(std::u16string& out, uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        // Above U+FFFF the value splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

uint32_t NextCodePoint(const unsigned char*& p) {
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra;
    uint32_t cp, minimum;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 can only begin overlong or out-of-range
    // sequences, so they give U+FFFD, as do stray continuation bytes 0x80..0xBF.
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; minimum = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; minimum = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; minimum = 0x10000; }
    else return 0xFFFD;
    const unsigned char* q = p;
    // Continuation bytes are read through q, so a bad sequence leaves p one byte past its lead.
    // For 0xC3 0xA9, cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
    for (int i = 0; i < extra; ++i, ++q) {
        if ((*q & 0xC0) != 0x80) return 0xFFFD;  // also stops at the terminator
        cp = (cp << 6) | (*q & 0x3F);
    }
    // Overlong forms (0xE0 0x80 0x80 yields 0, below 0x800), values past U+10FFFF and surrogates
    // are all refused.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    p = q;
    return cp;
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    // The string's own terminator ends the walk; an embedded NUL is kept as
    // a character and the walk goes on after it.
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p == 0) {
            out.push_back(0);
            ++p;
            continue;
        }
        AppendUtf16(out, NextCodePoint(p));
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point: 0xD83D 0xDE00
            // gives 0x1F600, and both units are consumed.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

double MonotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

uint64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

namespace {
timespec AsTimespec(uint64_t ns) {
    timespec t{};
    // Splits absolute nanoseconds: 1500000000 becomes 1 second and 500000000 nanoseconds.
    t.tv_sec = static_cast<time_t>(ns / 1000000000u);
    t.tv_nsec = static_cast<long>(ns % 1000000000u);
    return t;
}
}  // namespace

WaitEnd WaitForDeadline(uint64_t deadlineNs, int wakeFd) {
    if (wakeFd < 0) {
        // Absolute: a signal that interrupts the sleep does not move the deadline.
        const timespec deadline = AsTimespec(deadlineNs);
        // clock_nanosleep returns its error number instead of setting errno, so its result is
        // compared with EINTR.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
        return WaitEnd::kDeadline;
    }
    for (;;) {
        const uint64_t now = MonotonicNs();
        if (now >= deadlineNs) return WaitEnd::kDeadline;
        // ppoll takes a relative time; it is measured again from the same
        // absolute deadline after every interruption.
        const timespec left = AsTimespec(deadlineNs - now);
        pollfd watched{wakeFd, POLLIN, 0};
        const int ready = ppoll(&watched, 1, &left, nullptr);
        if (ready == 0) return WaitEnd::kDeadline;
        if (ready > 0)
            return (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) ? WaitEnd::kBrokenWake : WaitEnd::kWoken;
        // ppoll reports failure through errno; only an interruption goes round again, and any
        // other failure means the descriptor cannot wake the caller.
        if (errno != EINTR) return WaitEnd::kBrokenWake;
    }
}

}  // namespace platform
