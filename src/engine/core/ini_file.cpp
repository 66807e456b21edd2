/*
 * Reads INI text into sections keyed by their bracketed header line. Each section keeps its
 * entries in order. Load reads the whole file and hands it to Parse, which cuts it into lines.
 * ParseLine sends each line to the section of the last header it read. GetText and SetText add the
 * brackets to the plain section name. Serialize writes the sections in the map's order, and Save
 * hands that text to safefile::Replace. Floats are stored as "%f" text.
 */
#include "engine/core/ini_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/safe_file.h"

void CIniSection::Set(const std::string& key, const std::string& value) {
    // A line such as "= x" trims to an empty key and is dropped here.
    if (key.empty()) return;
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

const std::string* CIniSection::Find(const std::string& key) const {
    for (const auto& entry : m_entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

static std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(blanks);
    // For example, "  a b \r" becomes "a b".
    return text.substr(first, last - first + 1);
}

static bool IsHeader(const std::string& line) {
    // "[]" is only two characters and is read as an ordinary line.
    return line.size() >= 3 && line.front() == '[' && line.back() == ']';
}

std::vector<std::string> CIniFile::SplitLine(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    size_t scan = 0;
    while (true) {
        size_t eq = line.find('=', scan);
        if (eq == std::string::npos) break;
        parts.push_back(line.substr(start, eq - start));
        start = eq + 1;
        // Scanning resumes at the second character of the rest, so a '='
        // directly after a separator stays in the next part.
        scan = start + 1;
        // A '=' at the very end leaves start at the line's size, and scanning stops. For example,
        // "k=" splits into "k" and "".
        if (scan > line.size()) break;
    }
    parts.push_back(start <= line.size() ? line.substr(start) : std::string());
    return parts;
}

void CIniFile::Clear() { m_sections.clear(); }

void CIniFile::Load(const std::string& fileName) {
    Clear();
    std::ifstream in(fileName, std::ios::binary);
    // The content was already cleared, so a missing file loads empty.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    Parse(text.str());
}

void CIniFile::Parse(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Files written on Windows end lines with CR LF; a text-mode read
        // there would have dropped the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ParseLine(line);
        // A final newline ends the loop, and no empty line is parsed after it.
        start = end + 1;
    }
}

void CIniFile::ParseLine(const std::string& line) {
    if (line.empty()) return;
    if (IsHeader(line)) {
        // Lines after a repeated header go to whichever section was current before it.
        if (m_sections.count(line)) return;  // duplicate header: keep the current section
        m_sections[line] = std::make_unique<CIniSection>();
        m_current = line;
        return;
    }
    // Lines before the first header are dropped.
    if (m_current.empty()) return;
    auto it = m_sections.find(m_current);
    // Reached when m_current survives from an earlier load whose section Clear removed.
    if (it == m_sections.end()) {
        std::printf("Section '%s' not found!\n", m_current.c_str());
        return;
    }
    std::vector<std::string> parts = SplitLine(line);
    // "a = b" splits into two parts and is stored trimmed. Any other line, for example a comment
    // or "a=b=c", is stored under its untrimmed first part with no value.
    if (parts.size() == 2) {
        it->second->Set(Trim(parts[0]), Trim(parts[1]));
    } else {
        it->second->Set(parts[0], std::string());
    }
}

std::string CIniFile::Serialize() const {
    std::string out;
    for (const auto& [name, section] : m_sections) {
        out += name;
        out += '\n';
        for (const auto& [key, value] : section->Entries()) {
            out += key;
            // A valueless entry is written back alone, so a comment line keeps its form. A key set
            // to "" also loses its '=' here.
            if (!value.empty()) {
                out += " = ";
                out += value;
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

bool CIniFile::Save(const std::string& fileName) const { return safefile::Replace(fileName, Serialize()); }

const char* CIniFile::GetText(const std::string& section, const std::string& key,
                              const char* def) const {
    auto it = m_sections.find("[" + section + "]");
    if (it == m_sections.end()) return def;
    const std::string* value = it->second->Find(key);
    // Points into the section's deque. It stays valid until that entry changes or a load or Clear
    // removes the section.
    return value ? value->c_str() : def;
}

void CIniFile::SetText(const std::string& section, const std::string& key,
                       const std::string& value) {
    auto& slot = m_sections["[" + section + "]"];
    // operator[] inserts an empty slot for a new section, and this line fills it.
    if (!slot) slot = std::make_unique<CIniSection>();
    slot->Set(key, value);
}

float CIniFile::GetFloat(const std::string& section, const std::string& key, float def) const {
    char buffer[64];
    // The default goes through the same text path as a stored value. For example, 1.5 becomes
    // "1.500000" and reads back as 1.5. Stored text that is not a number gives 0.
    std::snprintf(buffer, sizeof(buffer), "%f", def);
    return static_cast<float>(std::atof(GetText(section, key, buffer)));
}

void CIniFile::SetFloat(const std::string& section, const std::string& key, float value) {
    char buffer[64];
    // "%f" keeps six decimals, so 0.1234567 is saved as "0.123457".
    std::snprintf(buffer, sizeof(buffer), "%f", value);
    SetText(section, key, buffer);
}
