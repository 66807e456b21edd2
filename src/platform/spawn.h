// Opening a web page or a file in the desktop's program for it.
#pragma once

#include <string>

namespace platform {

// Starts `program` with `argument` as its one argument, never through a shell.
// True when the process started. The program is not this process's child, so
// nothing is left to reap when it ends.
bool Spawn(const char* program, const std::string& argument);

}  // namespace platform
