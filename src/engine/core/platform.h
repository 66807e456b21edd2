// The few services the engine needs from the operating system, in one place.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Folder of the running executable, with a trailing '/'; empty if unknown.
std::string ExecutableFolder();

// Base folder for per-user data: $USERPROFILE when set and not empty (keeps the
// documented override), else $XDG_DATA_HOME, else $HOME/.local/share.
// Empty when none of them is usable.
std::string UserDataBase();

// Creates `path` and its missing parents with mode 0700. True when the folder
// exists afterwards.
bool MakeFolders(const std::string& path);

// Starts `program` with `argument` as its one argument, never through a shell.
// True when the process started.
bool Spawn(const char* program, const std::string& argument);

// UTF-8 to UTF-16 and back. Invalid or truncated input becomes U+FFFD; code
// points above U+FFFF become surrogate pairs, unpaired surrogates U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

// Milliseconds from a monotonic clock, for measuring real durations.
double MonotonicMs();

}  // namespace platform
