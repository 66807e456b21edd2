/*
 * Maps each scramble kind to its settings key and its dialog label through one table that NamesOf
 * and ParseNamedValue search.
 */
#include "app/scramble_kind.h"

#include "base/named_values.h"

namespace {

constexpr NamedValue<ScrambleKind> kKinds[] = {
    {SCRAMBLES_CLASSIC, "classic", "Classic"},
    {SCRAMBLES_WCA, "wca", "WCA"},
};

}  // namespace

const char* ScrambleKindKey(ScrambleKind kind) { return NamesOf(kKinds, kind).key; }

const char* ScrambleKindLabel(ScrambleKind kind) { return NamesOf(kKinds, kind).label; }

bool ParseScrambleKind(const char* text, ScrambleKind* kind) { return ParseNamedValue(kKinds, text, kind); }
