// printf-style formatting into a std::string, of any length.
#pragma once

#include <cstdarg>
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same from a va_list, which is left for the caller to end. A null format
// or one the C library cannot format gives an empty text.
std::string FormatTextV(const char* format, va_list args);
