// Decoding of one raw zip entry (decryption, inflating, CRC check) with
// every field of the directory record taken from the input, as a damaged
// archive could give them. The first 16 bytes are the record, the rest the
// entry's raw bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zip_crypt.h"
#include "fuzz_support.h"

namespace {

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    zipcrypt::EntryInfo info;
    info.method = data[0] & 1 ? 8 : data[0] >> 1;  // mostly stored or deflated, sometimes anything
    info.flags = data[1];
    info.crc = Read32(data + 2);
    info.dosDateTime = Read32(data + 6);
    // The caller allocates what the record claims; keep that small here.
    info.uncompressedSize = (data[10] | data[11] << 8 | (data[12] & 0x0F) << 16);
    const std::string password = data[13] & 1 ? "Qm4rTz8vKp2Wn6Yd" : std::string(reinterpret_cast<const char*>(data + 14), 2);

    std::vector<uint8_t> raw(data + 16, data + size);
    std::vector<uint8_t> out(info.uncompressedSize + 1);
    const bool decoded = zipcrypt::DecodeEntry(info, raw.data(), raw.size(), password, out.data());
    if (decoded && info.method != 0 && info.method != 8) fuzz::Fail("an unknown method decoded");
    return 0;
}
