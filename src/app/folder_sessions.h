// The current sessions as the timer finds them when it starts: the profile,
// then the changes its journal holds (the solves of a run still going, or of
// one that was killed). For the commands that read a data folder without a
// window.
#pragma once

#include <cstdio>
#include <string>

#include "session/session_records.h"

// Reads "<folder>/spinlap.profile" and its journal into `sessions`, telling
// `err` (prefixed "Lapvane: ") of lines left out and of a journal that does
// not follow the profile or cannot be read. False, after saying why, when the
// profile cannot be read; `whenFailing` ends that message ("" for none).
bool ReadFolderSessions(const std::string& folder, PuzzleSessions* sessions, std::FILE* err,
                        const char* whenFailing);
