// Decoding of one zip entry read raw from its archive: the traditional PKWARE
// decryption (what `zip -P` writes), raw inflating for deflated entries, and
// the CRC check that tells a wrong password or a damaged archive from good data.
//
// Debian's minizip is built without decryption, so the pack reader asks
// minizip for the entry's raw bytes and hands them to this module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zipcrypt {

// The three 32-bit keys of the traditional scheme.
class PkwareKeys {
public:
    explicit PkwareKeys(const std::string& password);
    // Decrypts the next byte of the stream; the keys advance with the plain byte.
    uint8_t DecryptByte(uint8_t cipher);

private:
    void Update(uint8_t plain);
    uint32_t m_keys[3];
};

// What the archive's directory says about an entry.
struct EntryInfo {
    int method = 0;                // 0 stored, 8 deflated; others are not supported
    uint32_t flags = 0;            // general purpose bits: 1 encrypted, 8 data descriptor
    uint32_t crc = 0;              // CRC-32 of the uncompressed data
    uint32_t dosDateTime = 0;      // date in the high 16 bits, time in the low 16
    size_t uncompressedSize = 0;
};

constexpr size_t kEncryptionHeaderSize = 12;

// Turns the raw entry bytes into the entry's content, written to `out`, which
// must hold info.uncompressedSize bytes. `raw` is modified (decrypted in
// place). Returns false when the password is wrong, the method unknown, the
// data damaged or the result's size or CRC is not what the directory says.
bool DecodeEntry(const EntryInfo& info, uint8_t* raw, size_t rawSize, const std::string& password,
                 uint8_t* out);

}  // namespace zipcrypt
