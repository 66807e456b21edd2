// The monotonic clock that times solves and paces frames, and a wait on it.
#pragma once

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

}  // namespace platform
