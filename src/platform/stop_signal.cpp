#include "platform/stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {
// Set from the signal handler; read by the event pass.
volatile std::sig_atomic_t g_stopSignal = 0;
// A pipe the handler writes one byte to; its read end wakes a sleeping loop.
int g_wakePipe[2] = {-1, -1};

void OnStopSignal(int) {
    g_stopSignal = 1;
    if (g_wakePipe[1] >= 0) {
        const char byte = 1;
        // Non-blocking: a full pipe already wakes the reader.
        [[maybe_unused]] const ssize_t written = write(g_wakePipe[1], &byte, 1);
    }
}
}  // namespace

void InstallStopSignalHandlers() {
    if (g_wakePipe[0] < 0 && pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);
}

bool StopSignalReceived() { return g_stopSignal != 0; }

int StopSignalWakeFd() { return g_wakePipe[0]; }
