// Which scrambles the timing screen shows: the classic ones (random moves, a
// Square-1 line from a fixed list) or those competitions use (a random state
// where the WCA draws one, the WCA's forms elsewhere). Kept in the settings as
// `scrambles` in section "general".
#pragma once

enum ScrambleKind {
    SCRAMBLES_CLASSIC = 0,  // the default
    SCRAMBLES_WCA = 1,
};

// The value of `scrambles` in the settings: "classic" or "wca".
const char* ScrambleKindKey(ScrambleKind kind);

// Reads a settings value (or a command line's), in any letter case. False
// for anything else (null included); `kind` is then left as it was.
bool ParseScrambleKind(const char* text, ScrambleKind* kind);

// What the settings dialog calls the kind: "Classic", "WCA".
const char* ScrambleKindLabel(ScrambleKind kind);
