/*
 * Turns journal records into checked text lines and back, and applies decoded changes to the
 * sessions. Encoding writes a kind letter followed by tab-separated fields, escaping texts so they
 * hold no tab or line break. It then puts the 16-digit hex StreamHash of that body and a space in
 * front. Decoding checks length, separator and hash before splitting on tabs and reading each
 * kind's exact field count. ApplyJournalRecord carries out the change and refuses indexes that do
 * not fit.
 */
#include "session/journal_record.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "base/stream_hash.h"

namespace {

// A 64-bit hash takes exactly 16 hex digits, which fixes where the space and the body start in
// every line.
const size_t kCheckDigits = 16;

char KindLetter(JournalRecord::Kind kind) {
    switch (kind) {
        case JournalRecord::Kind::Follows: return 'F';
        case JournalRecord::Kind::Add: return 'A';
        case JournalRecord::Kind::Penalty: return 'P';
        case JournalRecord::Kind::Comment: return 'C';
        case JournalRecord::Kind::Delete: return 'D';
        case JournalRecord::Kind::DeleteAt: return 'R';
        case JournalRecord::Kind::NewSession: return 'N';
        case JournalRecord::Kind::Folded: return 'S';
    }
    // Reached only for a value outside the named kinds. DecodeBody has no case for '?', so such a
    // line never reads back.
    return '?';
}

void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            // Escaping the backslash itself keeps decoding unambiguous: a text holding a backslash
            // then n is written \\n and reads back as those two characters, not as a line feed.
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
}

bool Unescape(std::string_view field, std::string* text) {
    text->clear();
    for (size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '\\') {
            *text += field[at];
            continue;
        }
        // A backslash at the very end of a field, or before anything but \, t, n or r, makes the
        // whole line unreadable.
        if (++at == field.size()) return false;
        switch (field[at]) {
            case '\\': *text += '\\'; break;
            case 't': *text += '\t'; break;
            case 'n': *text += '\n'; break;
            case 'r': *text += '\r'; break;
            default: return false;
        }
    }
    return true;
}

void AppendField(std::string& out, int64_t value) {
    char buffer[32];
    // 32 bytes hold any int64 in decimal, which is at most 20 characters with the sign, so
    // to_chars cannot run out of room.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += '\t';
    out.append(buffer, result.ptr);
}

void AppendHex(std::string& out, uint64_t value) {
    char buffer[kCheckDigits + 1];
    // Zero-padded to 16 digits, so a small hash such as 255 still fills the check width. Only the
    // 16 digits are kept, not snprintf's terminator.
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
    out.append(buffer, kCheckDigits);
}

template <typename T>
bool ReadNumber(std::string_view word, T* value, int base = 10) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, *value, base);
    // Rejects an empty word and any trailing text, so "12x" fails. from_chars also takes no
    // leading space or plus sign.
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

// Times get their own reader because the floating-point from_chars takes a format, not the integer
// base the template passes.
bool ReadTime(std::string_view word, float* value) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, *value);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

std::vector<std::string_view> SplitTabs(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t tab = text.find('\t');
        fields.push_back(text.substr(0, tab));
        // Always yields at least one field: "A\t\t5" gives A, an empty field and 5.
        if (tab == std::string_view::npos) return fields;
        text.remove_prefix(tab + 1);
    }
}

bool IsPuzzle(int puzzle) { return puzzle >= 0 && puzzle < kPuzzleCount; }

bool DecodeBody(const std::vector<std::string_view>& fields, JournalRecord* record) {
    using Kind = JournalRecord::Kind;
    // SplitTabs gives at least one field, so fields[0] exists; the kind must be a single letter.
    if (fields[0].size() != 1) return false;
    std::string text;
    switch (fields[0][0]) {
        case 'F':
            record->kind = Kind::Follows;
            return fields.size() == 3 && ReadNumber(fields[1], &record->stamp.size) &&
                   ReadNumber(fields[2], &record->stamp.hash, 16);
        case 'S':
            record->kind = Kind::Folded;
            return fields.size() == 4 && ReadNumber(fields[1], &record->stamp.size) &&
                   ReadNumber(fields[2], &record->stamp.hash, 16) && ReadNumber(fields[3], &record->offset);
        case 'N':
            record->kind = Kind::NewSession;
            return fields.size() == 2 && ReadNumber(fields[1], &record->date);
        case 'A': {
            record->kind = Kind::Add;
            // An Add line has seven fields in the order EncodeJournalRecord writes them: letter,
            // puzzle, date, time, flag, scramble and comments.
            if (fields.size() != 7 || !ReadNumber(fields[1], &record->puzzle) ||
                !ReadNumber(fields[2], &record->notch.date) || !ReadTime(fields[3], &record->notch.time) ||
                !ReadNumber(fields[4], &record->notch.flag))
                return false;
            // The values must pass CStorage::IsStorable as well as read.
            if (!CStorage::IsStorable(record->notch.date, record->notch.time, record->notch.flag)) return false;
            if (!Unescape(fields[5], &text)) return false;
            record->notch.scramble = text;
            if (!Unescape(fields[6], &text)) return false;
            record->notch.comments = text;
            return IsPuzzle(record->puzzle);
        }
        case 'P':
            record->kind = Kind::Penalty;
            // Penalty flags are held to the range FLAG_NONE to FLAG_DNF; an Add's flag is checked
            // by IsStorable instead.
            return fields.size() == 4 && ReadNumber(fields[1], &record->puzzle) &&
                   ReadNumber(fields[2], &record->index) && ReadNumber(fields[3], &record->notch.flag) &&
                   IsPuzzle(record->puzzle) && record->notch.flag >= FLAG_NONE && record->notch.flag <= FLAG_DNF;
        case 'C':
            record->kind = Kind::Comment;
            if (fields.size() != 4 || !ReadNumber(fields[1], &record->puzzle) ||
                !ReadNumber(fields[2], &record->index) || !Unescape(fields[3], &text))
                return false;
            record->notch.comments = text;
            return IsPuzzle(record->puzzle);
        case 'D':
        case 'R':
            record->kind = fields[0][0] == 'D' ? Kind::Delete : Kind::DeleteAt;
            return fields.size() == 3 && ReadNumber(fields[1], &record->puzzle) &&
                   ReadNumber(fields[2], &record->index) && IsPuzzle(record->puzzle);
        default: return false;
    }
}

}  // namespace

std::string EncodeJournalRecord(const JournalRecord& record) {
    using Kind = JournalRecord::Kind;
    std::string body(1, KindLetter(record.kind));
    switch (record.kind) {
        case Kind::Follows:
            // Follows and Folded carry the profile stamp, with the size in decimal and the hash in
            // 16 hex digits, which DecodeBody reads back with base 16.
            AppendField(body, static_cast<int64_t>(record.stamp.size));
            body += '\t';
            AppendHex(body, record.stamp.hash);
            break;
        case Kind::Folded:
            AppendField(body, static_cast<int64_t>(record.stamp.size));
            body += '\t';
            AppendHex(body, record.stamp.hash);
            AppendField(body, static_cast<int64_t>(record.offset));
            break;
        case Kind::NewSession: AppendField(body, record.date); break;
        case Kind::Add:
            AppendField(body, record.puzzle);
            AppendField(body, record.notch.date);
            body += '\t';
            // The time is written by CStorage::AppendTime and read back with ReadTime.
            CStorage::AppendTime(body, record.notch.time);
            AppendField(body, record.notch.flag);
            body += '\t';
            AppendEscaped(body, record.notch.scramble.str());
            body += '\t';
            AppendEscaped(body, record.notch.comments.str());
            break;
        case Kind::Penalty:
            AppendField(body, record.puzzle);
            AppendField(body, record.index);
            AppendField(body, record.notch.flag);
            break;
        case Kind::Comment:
            AppendField(body, record.puzzle);
            AppendField(body, record.index);
            body += '\t';
            AppendEscaped(body, record.notch.comments.str());
            break;
        case Kind::Delete:
        case Kind::DeleteAt:
            AppendField(body, record.puzzle);
            AppendField(body, record.index);
            break;
    }
    std::string line;
    line.reserve(kCheckDigits + 2 + body.size());
    AppendHex(line, StreamHash::Of(body));
    line += ' ';
    line += body;
    line += '\n';
    return line;
}

bool DecodeJournalRecord(std::string_view line, JournalRecord* record) {
    // A line needs at least 18 characters: 16 digits, the space, and a body of one letter or more.
    if (line.size() < kCheckDigits + 2 || line[kCheckDigits] != ' ') return false;
    uint64_t check = 0;
    if (!ReadNumber(line.substr(0, kCheckDigits), &check, 16)) return false;
    const std::string_view body = line.substr(kCheckDigits + 1);
    // A body that differs from the one hashed fails here unless the hashes collide, and nothing is
    // parsed from such a line.
    if (StreamHash::Of(body) != check) return false;
    *record = JournalRecord();
    return DecodeBody(SplitTabs(body), record);
}

bool ApplyJournalRecord(const JournalRecord& record, PuzzleSessions& sessions, int64_t* sessionStart) {
    using Kind = JournalRecord::Kind;
    if (record.kind == Kind::NewSession) {
        // Every puzzle's list is emptied, not only one, and the record needs no puzzle.
        for (PuzzleSession& session : sessions) session.notches.clear();
        *sessionStart = record.date;
        return true;
    }
    if (!IsPuzzle(record.puzzle)) return false;
    std::vector<Notch>& notches = sessions[record.puzzle].notches;
    const int64_t count = static_cast<int64_t>(notches.size());
    switch (record.kind) {
        case Kind::Add: notches.push_back(record.notch); return true;
        case Kind::Penalty:
            if (record.index < 0 || record.index >= count) return false;
            notches[record.index].flag = record.notch.flag;
            return true;
        case Kind::Comment:
            if (record.index < 0 || record.index >= count) return false;
            notches[record.index].comments = record.notch.comments;
            return true;
        case Kind::Delete:
            // Only the last notch can go. With 5 notches, index 4 is removed and index 2 refused.
            // A count of 0 is refused because index -1 would otherwise equal count - 1.
            if (record.index != count - 1 || count == 0) return false;
            notches.pop_back();
            return true;
        case Kind::DeleteAt:
            if (record.index < 0 || record.index >= count) return false;
            // Later notches move up one: erasing index 2 of 5 turns old indexes 3 and 4 into 2 and
            // 3.
            notches.erase(notches.begin() + record.index);
            return true;
        // Follows and Folded change no session and are refused here.
        default: return false;
    }
}
