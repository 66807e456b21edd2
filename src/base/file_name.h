// The last part of a path: notes and messages name files, the folders are
// known.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

inline std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of a path, without its last '/': "" for a bare name.
inline std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A screenshot's name for the local time `when`: shot-YYYY.MM.DD-HHMMSS.bmp.
inline std::string ScreenshotFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::snprintf(name, sizeof(name), "shot-%.4d.%.2d.%.2d-%.2d%.2d%.2d.bmp", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}
