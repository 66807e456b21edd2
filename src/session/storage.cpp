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

#include "engine/core/safe_file.h"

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
void AppendText(std::string& out, const std::string& text) {
    const size_t start = out.size();
    out += text;
    for (size_t at = out.find_first_of("\r\n", start); at != std::string::npos; at = out.find_first_of("\r\n", at + 1))
        out[at] = ' ';
}

// The time as a default output stream writes a double: printf's %g, six
// significant digits (the standard library defines to_chars in general
// format with a precision as exactly that, without the locale).
void AppendTime(std::string& out, float time) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(time),
                                std::chars_format::general, 6);
    out.append(buffer, result.ptr);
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

// The text after the first '=', without leading and trailing spaces.
std::string ValueAfterEquals(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::string();
    std::string_view value = line.substr(equals + 1);
    size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    size_t last = value.find_last_not_of(' ');
    return std::string(value.substr(first, last - first + 1));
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
    if (notch->date > kMaxAbsDate || notch->date < -kMaxAbsDate) return false;
    if (!std::isfinite(notch->time) || notch->time < 0.0f) return false;
    return notch->flag >= FLAG_NONE && notch->flag <= FLAG_DNF;
}

int PuzzleOfKey(std::string_view key) {
    for (int index = 0; index < kPuzzleCount; ++index)
        if (key == kPuzzleProfileKeys[index]) return index;
    return -1;
}

}  // namespace

CStorage::CStorage() : m_sessionStart(static_cast<int64_t>(std::time(nullptr))) {}

std::string CStorage::Compose(const PuzzleSessions& sessions) {
    size_t estimate = 4096;
    for (const auto& session : sessions)
        for (const Notch& notch : session.notches) estimate += 100 + notch.scramble.size() + notch.comments.size();
    std::string out;
    out.reserve(estimate);
    out += kHeader;
    for (int index = 0; index < kPuzzleCount; ++index) {
        const char* key = kPuzzleProfileKeys[index];
        out += kRule;
        out.append("; ").append(key).append(" related section\n");
        out += kRule;
        for (const Notch& notch : sessions[index].notches) {
            out.append(key).append(" = ");
            AppendNumber(out, notch.date);
            out += ' ';
            AppendTime(out, notch.time);
            out += ' ';
            AppendNumber(out, notch.flag);
            out.append("\n").append(key).append(" = ");
            AppendText(out, notch.scramble);
            out.append("\n").append(key).append(" = ");
            AppendText(out, notch.comments);
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

bool CStorage::Save(const std::string& path, const PuzzleSessions& sessions) {
    return safefile::Replace(path, Compose(sessions));
}

bool CStorage::Load(const std::string& path, PuzzleSessions& sessions) {
    m_readError.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a first start; anything else is a file that
        // exists and may hold solves.
        if (errno != ENOENT) m_readError = std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            m_readError = std::strerror(errno);
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!m_readError.empty()) return false;
    return Parse(text, sessions);
}

bool CStorage::Parse(const std::string& text, PuzzleSessions& sessions) {
    enum { FIRST_LINE, SCRAMBLE_LINE, COMMENTS_LINE } state = FIRST_LINE;
    std::string key;
    Notch pending;
    bool valid = false;
    bool firstDatePending = true;
    bool appended = false;

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF line ends
        if (line.empty() || line[0] == ';') continue;

        switch (state) {
            case FIRST_LINE:
                pending = Notch();
                valid = ReadFirstLine(line, &key, &pending);
                // A line that does not parse still takes the place of a
                // first line; its notch is dropped when complete.
                state = SCRAMBLE_LINE;
                break;
            case SCRAMBLE_LINE:
                if (FirstWord(line) == key) {
                    pending.scramble = ValueAfterEquals(line);
                    state = COMMENTS_LINE;
                } else {
                    state = FIRST_LINE;  // this line is dropped with the notch
                }
                break;
            case COMMENTS_LINE: {
                state = FIRST_LINE;
                if (FirstWord(line) != key || !valid) break;
                if (firstDatePending || pending.date < m_sessionStart) m_sessionStart = pending.date;
                firstDatePending = false;
                pending.comments = ValueAfterEquals(line);
                int puzzle = PuzzleOfKey(key);
                if (puzzle >= 0) {
                    sessions[puzzle].notches.push_back(std::move(pending));
                    appended = true;
                }
                break;
            }
        }
    }
    return appended;
}

size_t CStorage::CountNotchLines(const std::string& text) {
    size_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        if (length > 0 && text[start] != ';') ++count;
        start = end + 1;
    }
    return count;
}

std::string CStorage::ValueOf(const std::string& line) { return ValueAfterEquals(line); }

void CStorage::Trim(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
}
