// Where the program's files live: beside the executable (the pack, the icon)
// and in a per-user folder (profile, settings, log, exported pages).
#pragma once

#include <string>

namespace platform {

// Folder of the running executable, with a trailing '/'; empty if unknown.
std::string ExecutableFolder();

// Base folder for per-user data: $USERPROFILE when set and not empty (keeps the
// documented override), else $XDG_DATA_HOME, else $HOME/.local/share.
// Empty when none of them is usable.
std::string UserDataBase();

// True when this process may create files in the folder `path`.
bool CanWriteIn(const std::string& path);

// Why this process cannot create files in the folder `path` ("Permission
// denied", "Read-only file system", ...), made first when missing; empty
// when it can.
std::string WriteProblemIn(const std::string& path);

// Where the solves go when the data folder cannot be written: the first of
// $HOME/lapvane-fallback and $TMPDIR (else /tmp)/lapvane-fallback-<uid>
// that exists or can be made, is this user's own folder (not a link) and
// can be written. Empty when there is none.
std::string FallbackFolder();

// The user's pictures folder as the desktop names it: XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (else $HOME/.config/user-dirs.dirs), with
// "$HOME" expanded. Empty when it is not named, or names the home folder
// itself (how the desktop turns a folder off).
std::string PicturesFolder();

// Creates `path` and its missing parents with mode 0700. True when the folder
// exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace platform
