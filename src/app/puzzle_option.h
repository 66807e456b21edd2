// The puzzle a command's --puzzle NAME (or its PUZZLE argument) names, for
// the commands that run without a window.
#pragma once

#include <cstdio>
#include <string>

// For `whenEmpty`: an empty name is a name no puzzle has.
constexpr int kPuzzleRequired = -2;

// `puzzle` becomes the catalogue index that `name` names, or `whenEmpty`
// for an empty name. False, after telling `err` which names there are, for a
// name no puzzle has.
bool ReadPuzzleOption(const std::string& name, int whenEmpty, std::FILE* err, int* puzzle);
