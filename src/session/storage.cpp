#include "session/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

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
    for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
}

// The time as a default output stream writes a double: printf's %g, six
// significant digits.
void AppendTime(std::string& out, float time) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(time));
    out += buffer;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Splits at white space, as reading words from a stream does.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

std::string_view FirstWord(std::string_view line) {
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return line.substr(start, end - start);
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
    std::vector<std::string_view> words = Words(line);
    key->assign(words.empty() ? std::string_view() : words[0]);
    if (words.size() < 5) return false;
    if (!ReadNumber(words[2], &notch->date) || !ReadNumber(words[3], &notch->time) ||
        !ReadNumber(words[4], &notch->flag))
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

// Writes all of `text` to `fd`, going on after short writes.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

CStorage::CStorage() : m_sessionStart(static_cast<int64_t>(std::time(nullptr))) {}

std::string CStorage::Compose(const PuzzleSessions& sessions) {
    std::string out = kHeader;
    for (int index = 0; index < kPuzzleCount; ++index) {
        const std::string key = kPuzzleProfileKeys[index];
        out += kRule;
        out += "; " + key + " related section\n";
        out += kRule;
        for (const Notch& notch : sessions[index].notches) {
            out += key + " = " + std::to_string(notch.date) + " ";
            AppendTime(out, notch.time);
            out += " " + std::to_string(notch.flag) + "\n";
            out += key + " = ";
            AppendText(out, notch.scramble);
            out += "\n" + key + " = ";
            AppendText(out, notch.comments);
            out += "\n";
        }
        out += "\n";
    }
    return out;
}

bool CStorage::Save(const std::string& path, const PuzzleSessions& sessions) {
    const std::string text = Compose(sessions);
    // The temporary file sits in the same folder so that the rename cannot
    // cross file systems and replaces the old file in one step.
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) return false;
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file
    // under one of the two names, so it is not reported.
    int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool CStorage::Load(const std::string& path, PuzzleSessions& sessions) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    return Parse(text.str(), sessions);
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
                    pending.scramble = ValueOf(std::string(line));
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
                pending.comments = ValueOf(std::string(line));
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

std::string CStorage::ValueOf(const std::string& line) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return std::string();
    std::string value = line.substr(equals + 1);
    Trim(value);
    return value;
}

void CStorage::Trim(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
}
