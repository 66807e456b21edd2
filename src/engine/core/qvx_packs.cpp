// Data area: whole resources loaded from the attached packs, then from the
// disk beside the executable.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/pack_cache.h"
#include "engine/core/pack_reader.h"
#include "engine/core/qvx_main.h"

namespace {

// Closes a stdio file on every way out.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string QVX_main::BesideExecutable(const char* name) const {
    return m_exeFolder + (name ? name : "");
}

const char* QVX_main::Data_MakePath(const char* name) {
    m_madePath = BesideExecutable(name);
    return m_madePath.c_str();
}

bool QVX_main::Pack_Attach(const char* file, const char* password) {
    if (!file) return false;
    // The engine's own path text is left alone: a caller may still hold the
    // result of its last Data_MakePath.
    std::string path = BesideExecutable(file);
    FileHandle probe(std::fopen(path.c_str(), "rb"));
    if (!probe) return false;
    m_packs.packs.push_back(AttachedPack{path, password ? password : ""});
    return true;
}

void QVX_main::Pack_Detach(const char* file) {
    if (!file) return;
    std::string path = BesideExecutable(file);
    auto& packs = m_packs.packs;
    auto found = std::find_if(packs.begin(), packs.end(),
                              [&path](const AttachedPack& pack) { return pack.fileName == path; });
    if (found == packs.end()) return;
    // The last pack takes the detached one's place, so the search order of
    // the others changes; that is the documented behaviour.
    *found = std::move(packs.back());
    packs.pop_back();
}

void QVX_main::Pack_DetachAll() { m_packs.packs.clear(); }

void* QVX_main::Data_Load(const char* name, uint32_t* size) {
    if (size) *size = 0;
    if (!name) return nullptr;
    ++m_dataLoads;

    for (const AttachedPack& attached : m_packs.packs) {
        size_t entrySize = 0;
        pack::ArchiveStamp stamp;
        const bool stamped = pack::StampArchive(attached.fileName, stamp);
        pack::HeapBlock block;
        if (stamped) block = m_packCache.Find(attached.fileName, stamp, attached.password, name, entrySize);
        if (!block) {
            block = pack::ReadEntry(attached.fileName, name, attached.password, entrySize);
            if (block && stamped) m_packCache.Offer(attached.fileName, stamp, attached.password, name, block.get(), entrySize);
        }
        if (!block) continue;
        ++m_packReads;
        if (size) *size = static_cast<uint32_t>(entrySize);
        return block.release();
    }

    std::string path = BesideExecutable(name);
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return nullptr;
    // A folder opens for reading on Linux but has no content to load.
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;

    if (std::fseek(file.get(), 0, SEEK_END) != 0) return nullptr;
    long length = std::ftell(file.get());
    if (length < 0 || static_cast<unsigned long>(length) > UINT32_MAX) return nullptr;
    std::fseek(file.get(), 0, SEEK_SET);

    // One spare byte so that an empty file still gives a buffer.
    void* buffer = std::malloc(static_cast<size_t>(length) + 1);
    if (!buffer) return nullptr;
    size_t read = std::fread(buffer, 1, static_cast<size_t>(length), file.get());
    if (read < static_cast<size_t>(length)) {
        // The unread rest is zeroed rather than left as whatever the heap held.
        std::memset(static_cast<char*>(buffer) + read, 0, static_cast<size_t>(length) - read);
        Log_Write("Readed %d butes instead %d", static_cast<int>(read), static_cast<int>(length));
    }
    if (size) *size = static_cast<uint32_t>(length);
    return buffer;
}

void QVX_main::Data_Free(void* data) { std::free(data); }
void* QVX_main::Data_Reserved1() { return nullptr; }
void* QVX_main::Data_Reserved2() { return nullptr; }
