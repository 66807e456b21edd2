// One line of the profile's journal: a change to the sessions (a solve
// added, a penalty, a comment, a solve deleted, a new session), the
// profile the journal follows (its first line), or the note that its changes
// went into a new profile. Each line carries a check of its own text, so a
// line that reached the disk only in part, or was damaged there, is known
// and never applied.
//
//     <check> <kind> TAB <field> TAB <field> ...
//
// <check> is 16 hexadecimal digits of StreamHash over the rest of the line.
// Texts keep every character: backslash, tab, line feed and carriage return
// are written as \\, \t, \n and \r.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/session_records.h"
#include "session/storage.h"

struct JournalRecord {
    enum class Kind {
        Follows,     // first line: the profile the changes apply to
        Add,         // `notch` appended to `puzzle`
        Penalty,     // notch `index` of `puzzle` gets the flag notch.flag
        Comment,     // notch `index` of `puzzle` gets the comment notch.comments
        Delete,      // notch `index`, the last of `puzzle`, is removed
        // Notch `index` of `puzzle` is removed wherever it is; the later ones
        // move up. A kind of its own rather than a wider Delete: a version
        // that knows only Delete stops at this line as at a damaged one,
        // instead of refusing it and applying the later lines, whose
        // indexes count without that notch, to the wrong solves.
        DeleteAt,
        NewSession,  // every list emptied, the session started at `date`
        Folded,      // the changes before byte `offset` are in the profile `stamp`
    };
    Kind kind = Kind::Add;
    int puzzle = 0;
    int64_t index = 0;
    Notch notch;
    int64_t date = 0;
    ProfileStamp stamp;
    uint64_t offset = 0;
};

// The whole line, its line feed included.
std::string EncodeJournalRecord(const JournalRecord& record);
// A line without its line feed; false when its check fails or a field does
// not read (nothing is then to be trusted in it).
bool DecodeJournalRecord(std::string_view line, JournalRecord* record);

// Carries out an Add, Penalty, Comment, Delete, DeleteAt or NewSession on
// `sessions` (NewSession also sets `sessionStart`). False, with nothing
// changed, when the record does not fit them: a notch that is not there, a
// Delete that is not of the last one, a kind that changes no session.
bool ApplyJournalRecord(const JournalRecord& record, PuzzleSessions& sessions, int64_t* sessionStart);
