// SIGINT, SIGTERM and SIGHUP end the program like closing its window: the
// handler only notes the signal, and the event pass turns it into a quit
// request, so every exit path (settings, profile) runs.
#pragma once

// Installs the handler for the three signals.
void InstallStopSignalHandlers();
// True once one of them arrived.
bool StopSignalReceived();
