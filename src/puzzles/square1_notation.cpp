/*
 * Reads a Square-1 scramble from left to right onto a copy of the state and copies it back only
 * once the whole text has been read, so a failure leaves the state as it was.
 */
#include "puzzles/square1_notation.h"

#include <cctype>

namespace {

// Reads a whole number of the twist at `at`; false when there is none.
bool ReadNumber(const std::string& text, size_t* at, int* value) {
    // Takes at most one sign and up to three digits. A fourth digit stays unread, so the caller's
    // next check for ',' or ')' rejects it. Example: "-12" gives -12, and "+" alone gives false.
    bool negative = false;
    if (*at < text.size() && (text[*at] == '-' || text[*at] == '+')) negative = text[(*at)++] == '-';
    const size_t start = *at;
    int number = 0;
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])) && *at - start < 3)
        number = number * 10 + (text[(*at)++] - '0');
    if (*at == start) return false;
    *value = negative ? -number : number;
    return true;
}

void SkipSpaces(const std::string& text, size_t* at) {
    while (*at < text.size() && std::isspace(static_cast<unsigned char>(text[*at]))) ++(*at);
}

}  // namespace

bool ApplySquare1Scramble(const std::string& text, Square1State* state) {
    // A single '/' anywhere puts the whole text in the WCA form, where twists get no slice of
    // their own.
    const bool classic = text.find('/') == std::string::npos;
    Square1State turned = *state;
    size_t at = 0;
    SkipSpaces(text, &at);
    while (at < text.size()) {
        if (text[at] == '/') {
            if (!CanSliceSquare1(turned)) return false;
            SliceSquare1(turned);
            ++at;
        } else if (text[at] == '(') {
            ++at;
            int top = 0, bottom = 0;
            SkipSpaces(text, &at);
            if (!ReadNumber(text, &at, &top)) return false;
            SkipSpaces(text, &at);
            if (at >= text.size() || text[at++] != ',') return false;
            SkipSpaces(text, &at);
            if (!ReadNumber(text, &at, &bottom)) return false;
            SkipSpaces(text, &at);
            if (at >= text.size() || text[at++] != ')') return false;
            TwistSquare1(turned, top, bottom);
            if (classic) {
                if (!CanSliceSquare1(turned)) return false;
                SliceSquare1(turned);
            }
        } else {
            return false;
        }
        SkipSpaces(text, &at);
    }
    *state = turned;
    return true;
}
