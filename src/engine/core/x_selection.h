// Reading an X selection (CLIPBOARD, PRIMARY) as text, for a paste.
//
// How: X keeps no clipboard of its own. The program that owns a selection
// holds the text and hands it to whoever asks: the asker names a property
// on a window of its own, the owner writes the text there and answers with
// a SelectionNotify. A large text comes in pieces (the INCR protocol): the
// owner writes one piece whenever the asker has deleted the last.
//
// The reader asks on a connection and a small unmapped window of its own,
// so that SDL's connection never sees (or eats) the answer, and an answer
// that comes after the wait has given up goes nowhere. It waits on the
// connection with poll(), never spinning, up to a deadline for the whole
// transfer, and takes no more than the limit: a bigger text is cut there.
#pragma once

#include <cstddef>
#include <string>

namespace xselection {

// The text of `selection` on `display` (an X display name, such as SDL's
// connection was opened with) as UTF-8, asked as UTF8_STRING and, when the
// owner has no such form, as Latin-1 STRING. "" when the selection has no
// owner, or it answers nothing (else with `why` saying what went wrong)
// within `timeoutMs`. At most `limitBytes` bytes, cut at a whole character.
std::string ReadText(const std::string& display, const char* selection, int timeoutMs, size_t limitBytes,
                     std::string* why);

// `text` cut to at most `limitBytes` bytes without splitting a UTF-8
// sequence; a sequence left unfinished at the end is dropped.
void CutUtf8(std::string& text, size_t limitBytes);

}  // namespace xselection
