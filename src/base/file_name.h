// The last part of a path: notes and messages name files, the folders are
// known.
#pragma once

#include <string>

inline std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
