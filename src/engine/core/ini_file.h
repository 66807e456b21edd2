// The engine's INI document: sections of ordered key/value entries. Lines the
// parser does not understand (comments) survive as valueless entries, so a
// file written by hand keeps its notes when the program saves it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CIniSection {
public:
    virtual ~CIniSection() = default;

    // Replaces the first entry with exactly this key, or appends one. An
    // empty key does nothing.
    void Set(const std::string& key, const std::string& value);
    // The value, or null when no entry has this key.
    const std::string* Find(const std::string& key) const;
    const std::deque<std::pair<std::string, std::string>>& Entries() const { return m_entries; }

private:
    // A deque never moves its elements when one is appended, so a value's
    // text handed out by GetText stays where it is until its own entry changes.
    std::deque<std::pair<std::string, std::string>> m_entries;
};

class CIniFile {
public:
    virtual ~CIniFile() = default;

    void Load(const std::string& fileName);          // replaces the content; a missing file loads empty
    bool Save(const std::string& fileName) const;    // false when the file cannot be written
    void Parse(const std::string& text);             // the line rules of Load, on text in memory
    std::string Serialize() const;                   // the written form of Save

    // Section names are given without brackets.
    const char* GetText(const std::string& section, const std::string& key, const char* def) const;
    void SetText(const std::string& section, const std::string& key, const std::string& value);
    float GetFloat(const std::string& section, const std::string& key, float def) const;
    void SetFloat(const std::string& section, const std::string& key, float value);
    void Clear();

    // Splits a line at '=' the way the parser does (a '=' right after a
    // separator belongs to the next part).
    static std::vector<std::string> SplitLine(const std::string& line);

private:
    void ParseLine(const std::string& line);

    std::map<std::string, std::unique_ptr<CIniSection>> m_sections;  // keyed "[name]", byte-wise order
    std::string m_current;  // key of the last header read; not reset by a load
};
