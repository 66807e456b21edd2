// The pack reader on damaged zip archives. The input is written to a file
// (the reader opens packs by path), every entry the archive's directory names
// is read with the pack password and with a wrong one, and so is a name that
// is not there.
#include <unistd.h>
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/pack_reader.h"
#include "fuzz_support.h"

namespace {

const char kPassword[] = "Qm4rTz8vKp2Wn6Yd";

const std::string& ArchivePath() {
    static const std::string path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string p = std::string(folder) + "/lapvane-pack-fuzz-" + std::to_string(getpid()) + ".zip";
        std::atexit([] { std::remove(ArchivePath().c_str()); });
        return p;
    }();
    return path;
}

bool WriteArchive(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// The names the archive's directory lists, as far as minizip can walk it.
std::vector<std::string> EntryNames(const std::string& path) {
    std::vector<std::string> names;
    unzFile archive = unzOpen64(path.c_str());
    if (!archive) return names;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK && names.size() < 4;
         status = unzGoToNextFile(archive)) {
        char name[512];
        if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names.emplace_back(name);
    }
    unzClose(archive);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteArchive(data, size)) return 0;
    std::vector<std::string> names = EntryNames(ArchivePath());
    names.emplace_back("scripts/missing.res");
    for (const std::string& name : names) {
        for (const char* password : {kPassword, "wrong"}) {
            size_t entrySize = 0;
            pack::HeapBlock block = pack::ReadEntry(ArchivePath(), name, password, entrySize);
            if (!block && entrySize != 0) fuzz::Fail("a failed read reports a size");
        }
    }
    return 0;
}
