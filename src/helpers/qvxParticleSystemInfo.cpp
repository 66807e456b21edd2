/*
 * Converts a qvxParticleSystemInfo to and from its 128-byte little-endian file record, one field
 * at a time, through byte-order helpers that use memcpy rather than pointer casts. FromBytes first
 * copies its input into a zero-filled local buffer, so every offset it decodes stays inside 128
 * bytes. ToBytes clears the whole output first, so the sprite slot and the padding after the
 * relative flag come out as zeros. Both functions walk the 24 trailing floats through the same
 * ordered pointer list, which keeps the read and write layouts identical.
 */
#include "helpers/qvxParticleSystemInfo.h"

#include <cstring>

namespace {

uint32_t ReadU32(const uint8_t* p) {
    // The value is assembled least significant byte first, so the result does not depend on the
    // host's byte order; the bytes 01 00 00 00 give 1.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

float ReadFloat(const uint8_t* p) {
    uint32_t bits = ReadU32(p);
    float value;
    // The 32 bits are reinterpreted as a float through memcpy, which keeps the bit pattern exactly
    // as read.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void WriteFloat(uint8_t* p, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(p, bits);
}

// The 24 float fields from offset 32 on, in file order.
void TailFields(qvxParticleSystemInfo& info, float* fields[24]) {
    // Index i of this list is stored at offset 32 + 4*i: speedMin at 32, colorStart[0] at 88 (32 +
    // 4*14) and alphaVar at 124 (32 + 4*23).
    float* list[24] = {
        &info.speedMin,      &info.speedMax,      &info.gravityMin,         &info.gravityMax,
        &info.radialAccelMin, &info.radialAccelMax, &info.tangentialAccelMin, &info.tangentialAccelMax,
        &info.sizeStart,     &info.sizeEnd,       &info.sizeVar,            &info.spinStart,
        &info.spinEnd,       &info.spinVar,       &info.colorStart[0],      &info.colorStart[1],
        &info.colorStart[2], &info.colorStart[3], &info.colorEnd[0],        &info.colorEnd[1],
        &info.colorEnd[2],   &info.colorEnd[3],   &info.colorVar,           &info.alphaVar,
    };
    for (int i = 0; i < 24; ++i) fields[i] = list[i];
}

}  // namespace

qvxParticleSystemInfo qvxParticleSystemInfo::FromBytes(const void* data, size_t size) {
    uint8_t raw[kFileSize] = {};
    // At most 128 bytes are copied. A null pointer leaves the record all zeros, and a short input
    // leaves the rest zero: a 40-byte input fills speedMin but leaves speedMax through alphaVar at
    // 0.
    if (data) std::memcpy(raw, data, size < kFileSize ? size : kFileSize);

    qvxParticleSystemInfo info;
    info.emission = static_cast<int32_t>(ReadU32(raw + 4));
    info.lifetime = ReadFloat(raw + 8);
    info.particleLifeMin = ReadFloat(raw + 12);
    info.particleLifeMax = ReadFloat(raw + 16);
    info.direction = ReadFloat(raw + 20);
    info.spread = ReadFloat(raw + 24);
    // Any nonzero byte counts as true; bytes 29 to 31 are never read.
    info.relative = raw[28] != 0;
    float* tail[24];
    TailFields(info, tail);
    for (int i = 0; i < 24; ++i) *tail[i] = ReadFloat(raw + 32 + 4 * i);
    return info;
}

void qvxParticleSystemInfo::ToBytes(uint8_t out[kFileSize]) const {
    std::memset(out, 0, kFileSize);
    WriteU32(out + 4, static_cast<uint32_t>(emission));
    WriteFloat(out + 8, lifetime);
    WriteFloat(out + 12, particleLifeMin);
    WriteFloat(out + 16, particleLifeMax);
    WriteFloat(out + 20, direction);
    WriteFloat(out + 24, spread);
    out[28] = relative ? 1 : 0;
    // TailFields needs a non-const info to hand out pointers, so this const method works on a
    // copy; the pointers are only read through.
    qvxParticleSystemInfo copy = *this;
    float* tail[24];
    TailFields(copy, tail);
    for (int i = 0; i < 24; ++i) WriteFloat(out + 32 + 4 * i, *tail[i]);
}
