#include "session/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/safe_file.h"

namespace {

const char* const kHeader =
    "; ==================================================== ;\n"
    ";  Global profile data                                 ;\n"
    ";  DO NOT EDIT !!!                                     ;\n"
    ";  Line started with semicolon treated as comment line ;\n"
    "; ==================================================== ;\n"
    "\n";
const char* const kRule = "; ------------------------------------------------------\n";

// Dates further than this from 1970 (about 31 million years) come from a
// damaged file, not a clock; the local-time conversion cannot show them.
const int64_t kMaxAbsDate = 1000000000000000LL;

// A line break inside a text would split its line and break the three-line
// pattern of the file, so it is stored as a space.
void AppendText(std::string& out, const NotchText& text) {
    const size_t start = out.size();
    text.AppendTo(out);
    for (size_t at = start; at < out.size(); ++at)
        if (out[at] == '\n' || out[at] == '\r') out[at] = ' ';
}

void AppendNumber(std::string& out, int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The next word from `at` on, split at white space as reading words from a
// stream does; empty at the end of the line.
std::string_view NextWord(std::string_view line, size_t* at) {
    while (*at < line.size() && IsBlank(line[*at])) ++*at;
    size_t start = *at;
    while (*at < line.size() && !IsBlank(line[*at])) ++*at;
    return line.substr(start, *at - start);
}

std::string_view FirstWord(std::string_view line) {
    size_t at = 0;
    return NextWord(line, &at);
}

// The text without leading and trailing spaces (only ' ').
std::string_view WithoutOuterSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text after the first '=', without outer spaces; empty without a '='.
std::string_view ValueView(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : WithoutOuterSpaces(line.substr(equals + 1));
}

// Whole-word numbers only: "12x" is not 12.
template <typename T>
bool ReadNumber(std::string_view word, T* value) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

// The first line of a notch: KEY = date time flag. Fields that a damaged
// file could hold and no solve can (a NaN or negative time, an unknown flag,
// an impossible date) make the notch invalid.
bool ReadFirstLine(std::string_view line, std::string* key, Notch* notch) {
    size_t at = 0;
    key->assign(NextWord(line, &at));
    NextWord(line, &at);  // the "=", not checked
    if (!ReadNumber(NextWord(line, &at), &notch->date) || !ReadNumber(NextWord(line, &at), &notch->time) ||
        !ReadNumber(NextWord(line, &at), &notch->flag))
        return false;
    return CStorage::IsStorable(notch->date, notch->time, notch->flag);
}

int PuzzleOfKey(std::string_view key) {
    for (int index = 0; index < kPuzzleCount; ++index)
        if (key == kPuzzleProfileKeys[index]) return index;
    return -1;
}

}  // namespace

CStorage::CStorage() : m_sessionStart(static_cast<int64_t>(std::time(nullptr))) {}

// The time as a default output stream writes a double: printf's %g, six
// significant digits (the standard library defines to_chars in general
// format with a precision as exactly that, without the locale).
void CStorage::AppendTime(std::string& out, float time) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(time),
                                std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

bool CStorage::IsStorable(int64_t date, float time, int32_t flag) {
    if (date > kMaxAbsDate || date < -kMaxAbsDate) return false;
    if (!std::isfinite(time) || time < 0.0f) return false;
    return flag >= FLAG_NONE && flag <= FLAG_DNF;
}

bool CStorage::Compose(const PuzzleSessions& sessions, const Writer& write) {
    // Pieces of about this size: few writes, and little memory whatever the
    // size of the session.
    const size_t kPieceSize = 1 << 16;
    std::string piece;
    piece.reserve(kPieceSize + 1024);
    piece += kHeader;
    for (int index = 0; index < kPuzzleCount; ++index) {
        const char* key = kPuzzleProfileKeys[index];
        piece += kRule;
        piece.append("; ").append(key).append(" related section\n");
        piece += kRule;
        for (const Notch& notch : sessions[index].notches) {
            piece.append(key).append(" = ");
            AppendNumber(piece, notch.date);
            piece += ' ';
            AppendTime(piece, notch.time);
            piece += ' ';
            AppendNumber(piece, notch.flag);
            piece.append("\n").append(key).append(" = ");
            AppendText(piece, notch.scramble);
            piece.append("\n").append(key).append(" = ");
            AppendText(piece, notch.comments);
            piece += '\n';
            if (piece.size() >= kPieceSize) {
                if (!write(piece)) return false;
                piece.clear();
            }
        }
        piece += '\n';
    }
    return write(piece);
}

std::string CStorage::Compose(const PuzzleSessions& sessions) {
    std::string text;
    Compose(sessions, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

bool CStorage::Save(const std::string& path, const PuzzleSessions& sessions) {
    safefile::Replacement replacement;
    return WriteReplacement(path, sessions, &replacement) && safefile::CommitReplacement(replacement);
}

bool CStorage::WriteReplacement(const std::string& path, const PuzzleSessions& sessions,
                                safefile::Replacement* replacement) {
    StreamHash content;
    const bool written = safefile::WriteReplacement(
        path,
        [&sessions, &content](const safefile::Put& put) {
            return Compose(sessions, [&put, &content](std::string_view piece) {
                content.Add(piece);
                return put(piece);
            });
        },
        replacement);
    if (written) m_stamp = ProfileStamp::Of(content);
    return written;
}

// The file is read in blocks and each line handed on as soon as it is
// complete, so a big profile is never held as text in memory.
bool CStorage::Load(const std::string& path, PuzzleSessions& sessions) {
    m_readError.clear();
    m_reader = Reader();
    m_stamp = ProfileStamp();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a first start; anything else is a file that
        // exists and may hold solves.
        if (errno != ENOENT) m_readError = std::strerror(errno);
        return false;
    }
    const int64_t sessionStart = m_sessionStart;
    size_t sizes[kPuzzleCount];
    for (int index = 0; index < kPuzzleCount; ++index) sizes[index] = sessions[index].notches.size();

    std::string partLine;  // the start of a line that the next block goes on with
    StreamHash content;
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            m_readError = std::strerror(errno);
            break;
        }
        std::string_view rest(block, static_cast<size_t>(got));
        content.Add(rest);
        for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            if (partLine.empty()) {
                ReadLine(rest.substr(0, end), sessions);
            } else {
                partLine.append(rest.substr(0, end));
                ReadLine(partLine, sessions);
                partLine.clear();
            }
            rest.remove_prefix(end + 1);
        }
        partLine.append(rest);
    }
    ::close(fd);
    if (!m_readError.empty()) {
        // Half a file is not loaded: what it gave is taken back.
        for (int index = 0; index < kPuzzleCount; ++index) sessions[index].notches.resize(sizes[index]);
        m_sessionStart = sessionStart;
        m_reader = Reader();
        return false;
    }
    ReadLine(partLine, sessions);
    m_stamp = ProfileStamp::Of(content);
    return m_reader.notches > 0;
}

bool CStorage::Parse(std::string_view text, PuzzleSessions& sessions) {
    m_reader = Reader();
    while (!text.empty()) {
        const size_t end = text.find('\n');
        ReadLine(text.substr(0, end), sessions);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return m_reader.notches > 0;
}

void CStorage::ReadLine(std::string_view line, PuzzleSessions& sessions) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF line ends
    if (line.empty() || line[0] == ';') return;
    Reader& reader = m_reader;
    ++reader.lines;

    switch (reader.state) {
        case Reader::FIRST_LINE:
            reader.pending = Notch();
            reader.valid = ReadFirstLine(line, &reader.key, &reader.pending);
            // A line that does not parse still takes the place of a first
            // line; its notch is dropped when complete.
            reader.state = Reader::SCRAMBLE_LINE;
            break;
        case Reader::SCRAMBLE_LINE:
            if (FirstWord(line) == reader.key) {
                reader.pending.scramble = ValueView(line);
                reader.state = Reader::COMMENTS_LINE;
            } else {
                reader.state = Reader::FIRST_LINE;  // this line is dropped with the notch
            }
            break;
        case Reader::COMMENTS_LINE: {
            reader.state = Reader::FIRST_LINE;
            if (FirstWord(line) != reader.key || !reader.valid) break;
            if (reader.firstDatePending || reader.pending.date < m_sessionStart) m_sessionStart = reader.pending.date;
            reader.firstDatePending = false;
            reader.pending.comments = ValueView(line);
            const int puzzle = PuzzleOfKey(reader.key);
            if (puzzle >= 0) {
                sessions[puzzle].notches.push_back(std::move(reader.pending));
                ++reader.notches;
            }
            break;
        }
    }
}

std::string CStorage::ValueOf(std::string_view line) { return std::string(ValueView(line)); }

void CStorage::Trim(std::string& text) { text = std::string(WithoutOuterSpaces(text)); }
