#include "helpers/qvxStringTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/qvx.h"

namespace {

const char kHeader[] = "[QVXSTRINGTABLE]";
const size_t kHeaderLength = sizeof(kHeader) - 1;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Walks the table text; every read is bounded by the text's size.
class TableReader {
public:
    explicit TableReader(const std::string& text) : m_text(text), m_pos(0) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    void Advance() { if (!AtEnd()) ++m_pos; }
    void SetPosition(size_t pos) { m_pos = pos < m_text.size() ? pos : m_text.size(); }

    void SkipWhite() {
        while (!AtEnd() && IsWhite(m_text[m_pos])) ++m_pos;
    }

    void SkipLine() {
        while (!AtEnd() && m_text[m_pos] != '\n') ++m_pos;
        Advance();
    }

    // The name ends at '=', white space or the end; characters past the
    // 64th are read and dropped.
    std::string ReadName() {
        std::string name;
        while (!AtEnd() && m_text[m_pos] != '=' && !IsWhite(m_text[m_pos])) {
            if (name.size() < qvxStringTable::kMaxName) name += m_text[m_pos];
            ++m_pos;
        }
        return name;
    }

    // Reads from just after the opening quote to the closing quote (which is
    // consumed) or the end of the text. Returns false when the text ended
    // before a closing quote.
    bool ReadValue(std::string* value) {
        value->clear();
        // Characters up to here came from escapes; trimming before a line end
        // never removes them, so an escaped blank or line feed survives.
        size_t kept = 0;
        while (!AtEnd()) {
            char c = m_text[m_pos++];
            if (c == '"') return true;
            if (c == '\\') {
                if (AtEnd()) break;
                char next = m_text[m_pos++];
                Append(value, next == 'n' ? '\n' : next);
                kept = value->size();
            } else if (c == '\n' || c == '\r') {
                while (value->size() > kept && IsBlank(value->back())) value->pop_back();
                SkipWhite();
                Append(value, ' ');
            } else {
                Append(value, c);
            }
        }
        return false;
    }

private:
    static void Append(std::string* value, char c) {
        if (value->size() < qvxStringTable::kMaxValue) *value += c;
    }

    const std::string& m_text;
    size_t m_pos;
};

}  // namespace

qvxStringTable::qvxStringTable(const char* fileName) : m_engine(Engine_Acquire()) {
    uint32_t size = 0;
    void* data = m_engine->Data_Load(fileName, &size);
    if (!data) return;
    // The file is read as zero-terminated text: a zero byte ends it.
    const char* bytes = static_cast<const char*>(data);
    std::string text(bytes, strnlen(bytes, size));
    m_engine->Data_Free(data);
    Parse(text, fileName);
}

qvxStringTable::~qvxStringTable() { m_engine->Engine_Release(); }

bool qvxStringTable::Parse(const std::string& text, const char* fileName) {
    const char* shownName = fileName ? fileName : "";
    if (text.compare(0, kHeaderLength, kHeader) != 0) {
        m_engine->Log_Write("String table %s has incorrect format.", shownName);
        return false;
    }
    TableReader reader(text);
    // The character after the header (normally the line end) is skipped unread.
    reader.SetPosition(kHeaderLength + 1);

    std::string value;
    while (true) {
        reader.SkipWhite();
        if (reader.AtEnd()) return true;
        if (reader.Peek() == ';') {
            reader.SkipLine();
            continue;
        }
        std::string name = reader.ReadName();
        reader.SkipWhite();
        if (reader.Peek() != '=') break;
        reader.Advance();
        reader.SkipWhite();
        if (reader.Peek() != '"') break;
        reader.Advance();
        bool closed = reader.ReadValue(&value);
        m_strings[name] = value;
        if (!closed) return true;
    }
    m_engine->Log_Write("String table %s has incorrect format.", shownName);
    return false;
}

const char* qvxStringTable::GetString(const char* name) const {
    if (!name) return nullptr;
    auto it = m_strings.find(name);
    return it != m_strings.end() ? it->second.c_str() : nullptr;
}

const char* qvxStringTable::GetStringF(const char* format, ...) const {
    if (!format) return nullptr;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return nullptr;
    }
    std::vector<char> name(static_cast<size_t>(length) + 1);
    std::vsnprintf(name.data(), name.size(), format, args);
    va_end(args);
    if (name.size() > kMaxName + 1) name[kMaxName] = '\0';
    return GetString(name.data());
}
