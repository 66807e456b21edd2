/*
 * Finds the program's folders from /proc, environment variables and the desktop's user-dirs file,
 * and makes and checks per-user folders. WriteProblemIn and FallbackFolder both call MakeFolders
 * to create a missing folder before they test it. FallbackFolder tries a folder under $HOME first,
 * then a per-uid one under the temporary folder, and accepts only a directory owned by this user
 * that lstat shows is not a link.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform {

std::string ExecutableFolder() {
    char buffer[4096];
    // readlink writes no terminating null, so the string is built from the returned length n.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return std::string();
    std::string path(buffer, static_cast<size_t>(n));
    // For "/opt/app/bin/lapvane" this keeps "/opt/app/bin/", the slash included.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string UserDataBase() {
    const char* profile = std::getenv("USERPROFILE");
    if (profile && *profile) return profile;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    // The usual default for XDG_DATA_HOME when it is unset.
    if (home && *home) return std::string(home) + "/.local/share";
    return std::string();
}

bool CanWriteIn(const std::string& path) {
    return !path.empty() && access(path.c_str(), W_OK | X_OK) == 0;
}

std::string WriteProblemIn(const std::string& path) {
    if (path.empty()) return "no folder";
    // Cleared so that a MakeFolders failure that leaves errno at 0 is reported as ENOTDIR rather
    // than as no error.
    errno = 0;
    if (!MakeFolders(path)) return std::strerror(errno != 0 ? errno : ENOTDIR);
    if (access(path.c_str(), W_OK | X_OK) == 0) return std::string();
    return std::strerror(errno);
}

namespace {

// A folder for this user's files only: in /tmp another user could have made
// it first, or left a link under its name.
bool IsOwnWritableFolder(const std::string& path) {
    if (!MakeFolders(path)) return false;
    struct stat info {};
    // lstat rather than stat, so a link under the folder's name fails S_ISDIR; the owner check
    // rejects a folder another user made first.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string FallbackFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        const std::string folder = std::string(home) + "/lapvane-fallback";
        if (IsOwnWritableFolder(folder)) return folder;
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary && *temporary ? temporary : "/tmp";
    // With uid 1000 and no TMPDIR this gives "/tmp/lapvane-fallback-1000".
    const std::string folder = base + "/lapvane-fallback-" + std::to_string(geteuid());
    return IsOwnWritableFolder(folder) ? folder : std::string();
}

std::string PicturesFolder() {
    const char* homeText = std::getenv("HOME");
    const std::string home = homeText ? homeText : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file;
    if (config && *config)
        file = std::string(config) + "/user-dirs.dirs";
    else if (!home.empty())
        file = home + "/.config/user-dirs.dirs";
    // With neither variable set the name is empty, the open fails and the loop reads nothing, so
    // an empty folder comes back.
    std::ifstream in(file);
    std::string line, folder;
    // Lines are shell assignments: XDG_PICTURES_DIR="$HOME/Pictures", or an
    // absolute path; the last one counts, as it would in a shell.
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // Only lines that start with the key count; indented lines and comments are skipped.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            // With HOME "/h", "\"$HOME/Pictures\"" becomes "/h/Pictures".
            value = home + value.substr(5);
        }
        // Relative values, and ones naming other variables, are ignored.
        if (value.empty() || value[0] != '/') continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        folder = value;
    }
    std::string homeTrimmed = home;
    while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
    // Trailing slashes are trimmed on both sides so that "$HOME/" still matches the home folder.
    return folder == homeTrimmed ? std::string() : folder;
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    // Starting at 1 skips the empty prefix before a leading '/': "/a/b" makes "/a" and then
    // "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st;
    // EEXIST is also what mkdir says for a file of that name, so only this check proves a
    // directory is there.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
