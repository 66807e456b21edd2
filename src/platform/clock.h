// The monotonic clock that times solves and paces frames, and a wait on it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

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

// No deadline: WaitForInput waits for a descriptor or a signal alone.
constexpr uint64_t kNoDeadline = ~uint64_t{0};

// Sleeps until MonotonicNs() reaches `deadlineNs` (kNoDeadline: never), until
// one of the `count` descriptors has something to read (negative ones are
// skipped), or until a signal arrives: a signal's handler may have news for
// the caller, so the wait ends (kWoken) rather than going on. kBrokenWake
// when a descriptor can no longer wake anyone.
WaitEnd WaitForInput(uint64_t deadlineNs, const int* fds, size_t count);

}  // namespace platform
