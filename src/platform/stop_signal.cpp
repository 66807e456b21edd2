#include "platform/stop_signal.h"

#include <csignal>

namespace {
// Set from the signal handler; read by the event pass.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int) { g_stopSignal = 1; }
}  // namespace

void InstallStopSignalHandlers() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);
}

bool StopSignalReceived() { return g_stopSignal != 0; }
