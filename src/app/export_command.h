// `spinlap --export FILE --format cstimer|csv [--puzzle NAME] [--force]`:
// writes the current sessions of the profile in a data folder to FILE, as a
// csTimer import file or as CSV, and prints a one-line summary. FILE is
// written whole or not at all, and an existing FILE is never replaced
// unless `force`, nor ever one of the program's own files in the folder.
// Like the import, it refuses while the program runs on the same folder.
#pragma once

#include <cstdio>
#include <string>

// Exit codes: 0 when FILE was written, 1 when there is nothing to export or
// the folder, the profile or FILE fails (FILE exists, cannot be written),
// 2 for an unknown puzzle or format.
int ExportFromFolder(const std::string& folder, const std::string& file, const std::string& format,
                     const std::string& puzzleName, bool force, std::FILE* out, std::FILE* err);
