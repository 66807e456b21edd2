/*
 * Keeps decoded pack entries in memory under a key of archive path, password and entry name, each
 * with the archive's on-disk stamp. Find copies an entry out only while the caller's stamp still
 * matches, and marks it newest in m_oldestFirst. Offer evicts from the oldest end until a fresh
 * read fits the budget. Forget is the one removal path, keeping the byte count, the map and the
 * age list in step.
 */
#include "engine/core/pack_cache.h"

#include <cstring>

namespace pack {

bool ArchiveStamp::operator==(const ArchiveStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modifiedSeconds == o.modifiedSeconds &&
           modifiedNanoseconds == o.modifiedNanoseconds;
}

bool StampArchive(const std::string& archivePath, ArchiveStamp& stamp) {
    // The modification time is kept to the nanosecond, so a rewrite of the same size within the
    // same second still changes the stamp.
    struct stat info {};
    if (stat(archivePath.c_str(), &info) != 0) return false;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    return true;
}

std::string EntryCache::Key(const std::string& archivePath, const std::string& password,
                            const std::string& entryName) {
    // NUL cannot occur inside a path or an entry name, so the key is unambiguous.
    std::string key = archivePath;
    key += '\0';
    key += password;
    key += '\0';
    key += entryName;
    return key;
}

HeapBlock EntryCache::Find(const std::string& archivePath, const ArchiveStamp& stamp,
                           const std::string& password, const std::string& entryName, size_t& size) {
    size = 0;
    auto it = m_entries.find(Key(archivePath, password, entryName));
    if (it == m_entries.end()) return nullptr;
    if (it->second.stamp != stamp) {
        Forget(it);  // the archive changed on disk: read it afresh
        return nullptr;
    }
    const std::vector<unsigned char>& bytes = it->second.bytes;
    // One spare byte, as a fresh read allocates.
    HeapBlock block(static_cast<unsigned char*>(std::malloc(bytes.size() + 1)));
    if (!block) return nullptr;
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    size = bytes.size();
    // splice relinks the list node without copying it, so the entry's age iterator stays valid as
    // it moves to the newest end.
    m_oldestFirst.splice(m_oldestFirst.end(), m_oldestFirst, it->second.age);
    return block;
}

void EntryCache::Offer(const std::string& archivePath, const ArchiveStamp& stamp, const std::string& password,
                       const std::string& entryName, const unsigned char* data, size_t size) {
    // A block larger than the whole budget is never kept; any other size fits once enough old
    // entries are gone, so the eviction loop below ends.
    if (size > m_budget) return;
    std::string key = Key(archivePath, password, entryName);

    auto old = m_entries.find(key);
    // An older copy under the same key goes first: emplace would not replace it, and its bytes
    // would stay counted.
    if (old != m_entries.end()) Forget(old);
    while (m_keptBytes + size > m_budget && !m_oldestFirst.empty()) Forget(m_entries.find(m_oldestFirst.front()));

    Entry entry;
    entry.stamp = stamp;
    entry.bytes.assign(data, data + size);
    entry.age = m_oldestFirst.insert(m_oldestFirst.end(), key);
    m_keptBytes += size;
    m_entries.emplace(std::move(key), std::move(entry));
}

void EntryCache::Forget(std::map<std::string, Entry>::iterator it) {
    m_keptBytes -= it->second.bytes.size();
    // The list node goes while the map entry holding its iterator still exists; erasing the map
    // entry first would destroy that iterator.
    m_oldestFirst.erase(it->second.age);
    m_entries.erase(it);
}

}  // namespace pack
