// SIGINT, SIGTERM and SIGHUP end the program like closing its window: the
// handler only notes the signal, and the event pass turns it into a quit
// request, so every exit path (settings, profile) runs.
#pragma once

// Installs the handler for the three signals.
void InstallStopSignalHandlers();
// True once one of them arrived.
bool StopSignalReceived();
// A descriptor that becomes readable when one of them arrives, so that a
// loop asleep on its input wakes for it too (whichever thread the signal
// interrupted); -1 before the handlers are installed.
int StopSignalWakeFd();
