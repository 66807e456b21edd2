#include "engine/core/zip_crypt.h"

#include <zlib.h>

#include <climits>

namespace zipcrypt {

namespace {

// One step of the CRC-32 register, as the key schedule uses it: no pre- or
// post-inversion, unlike a whole-buffer crc32().
uint32_t Crc32Byte(uint32_t crc, uint8_t byte) {
    static const z_crc_t* const table = get_crc_table();
    return static_cast<uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

// The byte the encryption header must end with: the high byte of the DOS time
// when a data descriptor follows the entry (the CRC was not known when the
// header was written), otherwise the high byte of the CRC.
uint8_t CheckByte(const EntryInfo& info) {
    if (info.flags & 0x08) return static_cast<uint8_t>((info.dosDateTime >> 8) & 0xFF);
    return static_cast<uint8_t>(info.crc >> 24);
}

bool Inflate(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
    if (size > UINT_MAX || outSize > UINT_MAX) return false;
    z_stream stream{};
    // Negative window bits: a raw deflate stream, as zip stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    uint8_t spare = 0;
    stream.next_out = outSize ? out : &spare;
    stream.avail_out = static_cast<uInt>(outSize);
    int result = inflate(&stream, Z_FINISH);
    bool complete = result == Z_STREAM_END && stream.total_out == outSize;
    inflateEnd(&stream);
    return complete;
}

}  // namespace

PkwareKeys::PkwareKeys(const std::string& password) {
    m_keys[0] = 0x12345678u;
    m_keys[1] = 0x23456789u;
    m_keys[2] = 0x34567890u;
    for (char c : password) Update(static_cast<uint8_t>(c));
}

void PkwareKeys::Update(uint8_t plain) {
    m_keys[0] = Crc32Byte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1u;
    m_keys[2] = Crc32Byte(m_keys[2], static_cast<uint8_t>(m_keys[1] >> 24));
}

uint8_t PkwareKeys::DecryptByte(uint8_t cipher) {
    // Unsigned 32-bit arithmetic: the product of two 16-bit values overflows an int.
    const uint32_t temp = (m_keys[2] & 0xFFFFu) | 2u;
    uint8_t plain = cipher ^ static_cast<uint8_t>(((temp * (temp ^ 1u)) >> 8) & 0xFFu);
    Update(plain);
    return plain;
}

bool DecodeEntry(const EntryInfo& info, uint8_t* raw, size_t rawSize, const std::string& password,
                 uint8_t* out) {
    const uint8_t* data = raw;
    size_t dataSize = rawSize;
    if (info.flags & 0x01) {
        if (rawSize < kEncryptionHeaderSize) return false;
        PkwareKeys keys(password);
        for (size_t i = 0; i < rawSize; ++i) raw[i] = keys.DecryptByte(raw[i]);
        // A wrong password passes this test once in 256 tries; the CRC below
        // catches the rest.
        if (raw[kEncryptionHeaderSize - 1] != CheckByte(info)) return false;
        data += kEncryptionHeaderSize;
        dataSize -= kEncryptionHeaderSize;
    }

    if (info.method == 0) {
        if (dataSize != info.uncompressedSize) return false;
        for (size_t i = 0; i < dataSize; ++i) out[i] = data[i];
    } else if (info.method == Z_DEFLATED) {
        if (!Inflate(data, dataSize, out, info.uncompressedSize)) return false;
    } else {
        return false;
    }

    uLong crc = crc32(0L, Z_NULL, 0);
    size_t done = 0;
    while (done < info.uncompressedSize) {
        size_t step = info.uncompressedSize - done;
        if (step > UINT_MAX) step = UINT_MAX;
        crc = crc32(crc, out + done, static_cast<uInt>(step));
        done += step;
    }
    return static_cast<uint32_t>(crc) == info.crc;
}

}  // namespace zipcrypt
