// Folding the journal into the profile: a new profile holding the sessions
// as memory has them takes the old one's place, and the journal starts anew
// after it. The steps are ordered so that a crash between any two leaves a
// profile and a journal that together hold every change exactly once:
//   1. the new profile is written beside the old one and flushed;
//   2. the journal gets a line saying that its changes up to here are in
//      the profile of that length and hash (flushed);
//   3. the new profile takes the old one's name;
//   4. a new journal that follows the new profile replaces the old one.
// Before 3 the old journal still follows the old profile; between 3 and 4
// the line of step 2 tells that its changes are in the new one. Should step
// 2 fail, the old journal follows neither profile after step 3 and is never
// applied: nothing is counted twice.
#pragma once

#include <string>

#include "session/journal.h"
#include "session/session_records.h"

// True when the profile at `profilePath` now holds `sessions`. False, with
// the profile and the journal as they were and `error` saying why, when the
// new profile could not be written or put in place. A journal that cannot
// be started anew after a good fold is no failure: the old one goes on and
// is read from its fold line. `journal` may be closed (no journal could be
// kept); the old journal file, if any, then no longer follows the profile
// and is set aside at the next start.
bool FoldProfile(const std::string& profilePath, const PuzzleSessions& sessions, CJournal& journal,
                 std::string* error);
