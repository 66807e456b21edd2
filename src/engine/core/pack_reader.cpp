/*
 * Reads one named zip entry into a malloc block. minizip finds the entry and yields its stored
 * bytes undecoded. zipcrypt decrypts, inflates and checks them into a block sized from the
 * directory's uncompressed size. OpenArchive closes the archive, and an entry opened in it, on
 * every return.
 */
#include "engine/core/pack_reader.h"

#include <unzip.h>

#include <sys/stat.h>

#include <vector>

#include "engine/core/zip_crypt.h"

namespace pack {

namespace {

// Closes the archive (and an entry left open) on every way out.
class OpenArchive {
public:
    explicit OpenArchive(const std::string& path) : m_file(unzOpen64(path.c_str())) {}
    ~OpenArchive() {
        if (!m_file) return;
        if (m_entryOpen) unzCloseCurrentFile(m_file);
        unzClose(m_file);
    }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;

    unzFile get() const { return m_file; }
    void MarkEntryOpen() { m_entryOpen = true; }

private:
    unzFile m_file;
    bool m_entryOpen = false;
};

}  // namespace

HeapBlock ReadEntry(const std::string& archivePath, const std::string& entryName,
                    const std::string& password, size_t& size) {
    size = 0;
    struct stat archiveStat {};
    // The archive's size on disk bounds the compressed size the directory claims below.
    if (stat(archivePath.c_str(), &archiveStat) != 0) return nullptr;

    OpenArchive archive(archivePath);
    if (!archive.get()) return nullptr;
    if (unzLocateFile(archive.get(), entryName.c_str(), 1 /* case-sensitive */) != UNZ_OK)
        return nullptr;

    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return nullptr;
    // A damaged directory may claim more than the archive holds; refuse it
    // before allocating anything.
    const auto archiveSize = static_cast<ZPOS64_T>(archiveStat.st_size);
    if (info.compressed_size > archiveSize) return nullptr;
    // Sizes travel as 32-bit numbers through Data_Load; no resource comes near this.
    if (info.uncompressed_size > (static_cast<ZPOS64_T>(1) << 31)) return nullptr;

    int method = 0, level = 0;
    // Raw mode (last argument 1) makes minizip hand back the stored bytes as they are and report
    // the compression method and level; decryption and inflating are left to zipcrypt.
    if (unzOpenCurrentFile2(archive.get(), &method, &level, 1 /* raw */) != UNZ_OK) return nullptr;
    // Set only after a successful open, so the destructor closes an entry only when one is open.
    archive.MarkEntryOpen();

    std::vector<unsigned char> raw(static_cast<size_t>(info.compressed_size));
    size_t got = 0;
    while (got < raw.size()) {
        size_t step = raw.size() - got;
        // Pieces of at most 1 MiB fit unzReadCurrentFile's unsigned length; a 2.5 MiB entry takes
        // reads of 1, 1 and 0.5 MiB. A read of zero or less ends the loop, and a short total is
        // refused below.
        if (step > (1u << 20)) step = 1u << 20;
        int read = unzReadCurrentFile(archive.get(), raw.data() + got, static_cast<unsigned>(step));
        if (read <= 0) break;
        got += static_cast<size_t>(read);
    }
    if (got != raw.size()) return nullptr;

    zipcrypt::EntryInfo entry;
    entry.method = method;
    entry.flags = static_cast<uint32_t>(info.flag);
    entry.crc = static_cast<uint32_t>(info.crc);
    entry.dosDateTime = static_cast<uint32_t>(info.dosDate);
    entry.uncompressedSize = static_cast<size_t>(info.uncompressed_size);

    // One byte over the entry's size, so an empty entry still gets a non-null block.
    HeapBlock block(static_cast<unsigned char*>(std::malloc(entry.uncompressedSize + 1)));
    if (!block) return nullptr;
    if (!zipcrypt::DecodeEntry(entry, raw.data(), raw.size(), password, block.get())) return nullptr;
    size = entry.uncompressedSize;
    return block;
}

}  // namespace pack
