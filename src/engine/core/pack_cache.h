// Decoded pack entries kept for the next read of the same name.
//
// Reading an entry opens the archive, decrypts and inflates it and checks its
// CRC. A FreeType font reloads its file at every atlas build, so the same
// large font entry is read a dozen times while the first screen is drawn;
// serving the repeats from memory saves most of that work. A read hands out
// a fresh copy, exactly the bytes a new read would give: an entry is only
// served while its archive file is the one it came from (same device, inode,
// size and modification time) and for the same password.
//
// Every entry read is kept (the whole pack of the program decodes to less
// than 2 MB), within a byte budget; the least recently used go first.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/pack_reader.h"

namespace pack {

// What identifies one state of an archive file on disk.
struct ArchiveStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const ArchiveStamp& other) const;
    bool operator!=(const ArchiveStamp& other) const { return !(*this == other); }
};
// False when the archive cannot be examined.
bool StampArchive(const std::string& archivePath, ArchiveStamp& stamp);

class EntryCache {
public:
    explicit EntryCache(size_t budgetBytes) : m_budget(budgetBytes) {}

    // A copy of the entry if it is kept for this archive state and password;
    // null (and `size` 0) otherwise.
    HeapBlock Find(const std::string& archivePath, const ArchiveStamp& stamp, const std::string& password,
                   const std::string& entryName, size_t& size);
    // Keeps the bytes of a fresh read.
    void Offer(const std::string& archivePath, const ArchiveStamp& stamp, const std::string& password,
               const std::string& entryName, const unsigned char* data, size_t size);

    size_t KeptBytes() const { return m_keptBytes; }
    size_t KeptEntries() const { return m_entries.size(); }

private:
    struct Entry {
        ArchiveStamp stamp;
        std::vector<unsigned char> bytes;
        std::list<std::string>::iterator age;  // position in m_oldestFirst
    };
    static std::string Key(const std::string& archivePath, const std::string& password,
                           const std::string& entryName);
    void Forget(std::map<std::string, Entry>::iterator it);

    size_t m_budget;
    size_t m_keptBytes = 0;
    std::map<std::string, Entry> m_entries;
    std::list<std::string> m_oldestFirst;
};

}  // namespace pack
