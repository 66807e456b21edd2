// Lapvane's own profile file ("spinlap.profile", see storage.h) as a file to
// import: a copy made on another machine, or the conflict copy a file-sync
// tool leaves beside the profile. Its solves join the sessions as any
// other timer's do, so two machines' histories merge.
#pragma once

#include <string>

struct ImportResult;

// Whether `text` looks like a profile: its first line that holds anything is
// a comment (';') or a solve line "KEY = ..." under a key of the catalogue.
bool LooksLikeProfile(const std::string& text);

// Reads every solve the profile's own reading rules find, held to the limits
// of every import (a date from 1970 on, texts cleaned as solve_import.h
// says). Lines that make no solve, and solves out of those limits, are
// counted in `invalid`. False, with `error`, when nothing in the text is a
// solve and it is no profile at all.
bool ReadProfile(const std::string& text, int forcedPuzzle, ImportResult* result,
                 std::string* error);
