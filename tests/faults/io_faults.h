// Fault injection for file writing: this test program defines its own
// write(), fsync(), close(), rename() and read(), which pass every call through to
// the C library until a test arms a fault. Only code that calls these
// functions directly is affected (the profile storage does); the C library's
// own buffered output (gtest's reports) does not go through them.
#pragma once

#include <cstddef>

namespace iofault {

enum class Fault {
    None,
    DiskFullHalfway,    // writes stop with ENOSPC after half the bytes asked for at once
    DescriptorClosed,   // the descriptor is closed under the writer: EBADF
    SyncFails,          // fsync reports EIO
    CloseFails,         // close reports EIO (the descriptor is released all the same)
    RenameFails,        // rename reports EXDEV
    ReadFailsHalfway,   // read gives the first half of what is asked, then EIO
};

// Arms `fault` until Disarm(); calls before the fault point pass through,
// and so do the first `spared` calls of the function it breaks (an fsync,
// close or rename fault only).
void Arm(Fault fault, int spared = 0);
void Disarm();
// How many times the armed fault fired since it was armed.
int Fired();

// Arms a fault for the life of the object.
class Scoped {
public:
    explicit Scoped(Fault fault, int spared = 0) { Arm(fault, spared); }
    ~Scoped() { Disarm(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
};

}  // namespace iofault
