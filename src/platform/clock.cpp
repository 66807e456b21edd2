#include "platform/clock.h"

#include <poll.h>

#include <cerrno>
#include <ctime>

namespace platform {

uint64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// One reading of one clock for both: stamps in milliseconds and deadlines in
// nanoseconds can then be compared without a second clock's drift.
double MonotonicMs() { return static_cast<double>(MonotonicNs()) / 1e6; }

namespace {
timespec AsTimespec(uint64_t ns) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / 1000000000u);
    t.tv_nsec = static_cast<long>(ns % 1000000000u);
    return t;
}
}  // namespace

WaitEnd WaitForDeadline(uint64_t deadlineNs, int wakeFd) {
    if (wakeFd < 0) {
        // Absolute: a signal that interrupts the sleep does not move the deadline.
        const timespec deadline = AsTimespec(deadlineNs);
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
        if (errno != EINTR) return WaitEnd::kBrokenWake;
    }
}

WaitEnd WaitForInput(uint64_t deadlineNs, const int* fds, size_t count) {
    constexpr size_t kMostFds = 8;
    pollfd watched[kMostFds];
    nfds_t used = 0;
    for (size_t i = 0; i < count && used < kMostFds; ++i) {
        if (fds[i] >= 0) watched[used++] = pollfd{fds[i], POLLIN, 0};
    }
    timespec left{};
    const timespec* timeout = nullptr;
    if (deadlineNs != kNoDeadline) {
        const uint64_t now = MonotonicNs();
        if (now >= deadlineNs) return WaitEnd::kDeadline;
        left = AsTimespec(deadlineNs - now);
        timeout = &left;
    }
    const int ready = ppoll(watched, used, timeout, nullptr);
    if (ready == 0) return WaitEnd::kDeadline;
    if (ready < 0) return errno == EINTR ? WaitEnd::kWoken : WaitEnd::kBrokenWake;
    for (nfds_t i = 0; i < used; ++i) {
        if (watched[i].revents & (POLLERR | POLLHUP | POLLNVAL)) return WaitEnd::kBrokenWake;
    }
    return WaitEnd::kWoken;
}

}  // namespace platform
