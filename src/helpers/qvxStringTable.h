// qvxStringTable: named texts read from a "[QVXSTRINGTABLE]" file, so that
// texts can live outside the program.
//
// File format, after the header line:
//   ; a comment line
//   name = "value with \"quotes\" and \n line feeds"
//   long = "a value may run over several lines;
//           each line end and the blanks around it read as one space"
// Names are cut to 64 characters, values to 8191; a name defined again
// replaces the earlier value.
#pragma once

#include <cstddef>
#include <map>
#include <string>

class QVX;

class qvxStringTable {
public:
    static constexpr size_t kMaxName = 64;
    static constexpr size_t kMaxValue = 8191;

    // Loads the file through Data_Load. A missing file gives an empty table
    // silently; a malformed one logs "String table %s has incorrect format."
    // and keeps the entries read before the fault.
    explicit qvxStringTable(const char* fileName);
    virtual ~qvxStringTable();
    qvxStringTable(const qvxStringTable&) = delete;
    qvxStringTable& operator=(const qvxStringTable&) = delete;

    // The value of `name` (table-owned, valid while the table lives), or null.
    // The name is compared byte-wise as given.
    const char* GetString(const char* name) const;
    // Formats the name printf-style, cuts it to 64 characters like the
    // names of the file, then looks it up.
    const char* GetStringF(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    size_t Count() const { return m_strings.size(); }

    // Reads table text (without the file) into this table; used by the
    // constructor. Returns false after logging when the text is malformed.
    bool Parse(const std::string& text, const char* fileName);

private:
    QVX* m_engine;  // one reference, held for the table's life
    std::map<std::string, std::string> m_strings;
};
