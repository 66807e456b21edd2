// `spinlap --stats [--puzzle NAME] [--json]`: prints the WCA statistics of
// the current session of each puzzle that has solves, from the profile in a
// data folder: as a table to read, or as one JSON object for scripts. It only
// reads: no lock, nothing written, so it works while the timer runs (the
// timer replaces the profile whole, never in place).
#pragma once

#include <cstdio>
#include <string>

// Exit codes: 0 when the statistics were printed (an empty or missing
// profile prints an empty table or "{}"), 1 when there is no data folder or
// the profile cannot be read, 2 for an unknown puzzle.
int PrintStatistics(const std::string& folder, const std::string& puzzleName, bool json,
                    std::FILE* out, std::FILE* err);
