// qvxParticleSystemInfo: everything that describes a particle emitter. A
// particle description file holds it as a raw 128-byte little-endian record:
//
//   offset  field                         offset  field
//     0     sprite slot (ignored)           64    size start
//     4     emission (int32, per second)    68    size end
//     8     lifetime (s, -1 endless)        72    size variation
//    12/16  particle life min / max         76/80 spin start / end
//    20     direction (radians, 0 = up)     84    spin variation
//    24     spread                          88..100  colour start r, g, b, a
//    28     relative (1 byte + 3 padding)  104..116  colour end r, g, b, a
//    32/36  speed min / max                120    colour variation
//    40/44  gravity min / max              124    alpha variation
//    48/52  radial acceleration min / max
//    56/60  tangential acceleration min / max
//
// In memory the sprite is a pointer, so the record is read and written field
// by field rather than copied.
#pragma once

#include <cstddef>
#include <cstdint>

class qvxSprite;

struct qvxParticleSystemInfo {
    static constexpr size_t kFileSize = 128;

    qvxSprite* sprite = nullptr;  // not owned
    int32_t emission = 0;
    float lifetime = 0.0f;
    float particleLifeMin = 0.0f, particleLifeMax = 0.0f;
    float direction = 0.0f;
    float spread = 0.0f;
    bool relative = false;
    float speedMin = 0.0f, speedMax = 0.0f;
    float gravityMin = 0.0f, gravityMax = 0.0f;
    float radialAccelMin = 0.0f, radialAccelMax = 0.0f;
    float tangentialAccelMin = 0.0f, tangentialAccelMax = 0.0f;
    float sizeStart = 0.0f, sizeEnd = 0.0f, sizeVar = 0.0f;
    float spinStart = 0.0f, spinEnd = 0.0f, spinVar = 0.0f;
    float colorStart[4] = {};  // red, green, blue, alpha, 0..1
    float colorEnd[4] = {};
    float colorVar = 0.0f;  // red, green and blue
    float alphaVar = 0.0f;

    // Reads the file form; bytes past `size` count as zero. The sprite slot
    // is left null.
    static qvxParticleSystemInfo FromBytes(const void* data, size_t size);
    // Writes the file form (the sprite slot as zeros) into 128 bytes.
    void ToBytes(uint8_t out[kFileSize]) const;
};
