// Twisty Timer's backup file: a header line
//     Puzzle,Category,Time(millis),Date(millis),Scramble,Penalty,Comment
// (or the same names each in double quotes with ';' between them), then one
// solve per record, fields separated by ';'. A field in double quotes may
// hold ';', doubled quotes and line breaks. Penalty 0 none, 1 +2, 2 DNF;
// time and date in milliseconds. The time of a +2 solve has the two seconds
// in it already.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ImportResult;

// Whether the first line of `text` is one of the two header forms.
bool LooksLikeTwistyTimer(const std::string& text);

// False, with `error`, when the text is not a Twisty Timer backup.
bool ReadTwistyTimer(const std::string& text, int forcedPuzzle, ImportResult* result, std::string* error);

// Splits `text` into records of fields separated by `separator`; records end
// at LF or CR LF outside quotes. False, with `error`, on a quote left open.
bool SplitDelimited(std::string_view text, char separator, std::vector<std::vector<std::string>>* records,
                    std::string* error);

// The catalogue index for a Twisty Timer puzzle code ("333", "sq1", ...);
// -1 for a puzzle Lapvane does not time.
int PuzzleOfTwistyCode(const std::string& code);
