// `spinlap --import FILE [--puzzle NAME]`: adds the solves of a csTimer export
// or a Twisty Timer backup to the current sessions of the profile in a data
// folder, prints a summary and returns the exit code. The profile is written
// once, atomically, after the whole file was read and checked; a file that
// cannot be read changes nothing. It refuses while the program runs on the
// same folder.
#pragma once

#include <cstdio>
#include <string>

// Exit codes: 0 when solves were added or all of them were there already,
// 1 when the file, the profile or the folder fails, 2 for an unknown puzzle.
int ImportIntoFolder(const std::string& folder, const std::string& file, const std::string& puzzleName,
                     std::FILE* out, std::FILE* err);
