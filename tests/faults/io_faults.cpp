/*
 * Replaces write, fsync, close, rename and read for this program; each looks up the C library's
 * version once and passes calls through unless g_fault names its fault. Arm sets the fault, zeroes
 * g_fired and sets g_spared; Disarm clears only the fault. fsync, close and rename fail through
 * Fires; write and read test g_fault directly, so spared never applies to them.
 */
#include "io_faults.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace iofault {
namespace {

Fault g_fault = Fault::None;
int g_fired = 0;
int g_spared = 0;

// Whether a call of the function that `fault` breaks fails now.
bool Fires(Fault fault) {
    // Spared calls are spent only while this fault is armed: with spared 2, the first two matching
    // calls pass and the third and every later one fails.
    if (g_fault != fault) return false;
    if (g_spared > 0) {
        --g_spared;
        return false;
    }
    return true;
}

template <typename Function>
Function Next(const char* name) {
    // RTLD_NEXT yields the next definition after this one, so a wrapper reaches the C library
    // instead of calling itself.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void Arm(Fault fault, int spared) {
    g_fault = fault;
    g_fired = 0;
    g_spared = spared;
}

void Disarm() { g_fault = Fault::None; }

int Fired() { return g_fired; }

}  // namespace iofault

using iofault::Fault;

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    static auto next = iofault::Next<ssize_t (*)(int, const void*, size_t)>("write");
    // A 10-byte write puts 5 out and returns 5; only a 1-byte write, or a halving that puts
    // nothing out, reaches the ENOSPC below.
    if (iofault::g_fault == Fault::DiskFullHalfway && count > 1) {
        ++iofault::g_fired;
        // The first half goes to disk; the next call finds the disk full.
        iofault::g_fault = Fault::None;
        ssize_t written = next(fd, buffer, count / 2);
        iofault::g_fault = Fault::DiskFullHalfway;
        if (written > 0) return written;
    }
    if (iofault::g_fault == Fault::DiskFullHalfway || iofault::g_fault == Fault::DescriptorClosed) {
        if (iofault::g_fault == Fault::DescriptorClosed) {
            // The library's close is used, not the wrapper below, so no CloseFails check runs or
            // spends a spared call.
            static auto close = iofault::Next<int (*)(int)>("close");
            close(fd);
        }
        ++iofault::g_fired;
        errno = iofault::g_fault == Fault::DiskFullHalfway ? ENOSPC : EBADF;
        return -1;
    }
    return next(fd, buffer, count);
}

extern "C" int fsync(int fd) {
    static auto next = iofault::Next<int (*)(int)>("fsync");
    if (iofault::Fires(Fault::SyncFails)) {
        ++iofault::g_fired;
        errno = EIO;
        return -1;
    }
    return next(fd);
}

extern "C" int close(int fd) {
    static auto next = iofault::Next<int (*)(int)>("close");
    // The real close runs before the check, so the descriptor is released even when failure is
    // reported.
    int result = next(fd);
    if (iofault::Fires(Fault::CloseFails)) {
        ++iofault::g_fired;
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" int rename(const char* from, const char* to) {
    static auto next = iofault::Next<int (*)(const char*, const char*)>("rename");
    if (iofault::Fires(Fault::RenameFails)) {
        ++iofault::g_fired;
        errno = EXDEV;
        return -1;
    }
    return next(from, to);
}

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static auto next = iofault::Next<ssize_t (*)(int, void*, size_t)>("read");
    if (iofault::g_fault == Fault::ReadFailsHalfway) {
        ++iofault::g_fired;
        // The first call reads part of the file; the disk fails after it.
        if (iofault::g_fired == 1 && count > 1) return next(fd, buffer, count / 2);
        errno = EIO;
        return -1;
    }
    return next(fd, buffer, count);
}
