// Particle description files on arbitrary bytes: read through Data_Load as
// the resource manager does, then fired, moved, run for a while and drawn,
// so that any value a damaged file holds goes through the simulation. Bytes
// past the 128-byte record choose the frame times.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "helpers/qvxParticleSystem.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InstalledEngine engine;
    engine.textureSizes["particles.png"] = {64, 64};
    engine.files["fx/burst.psi"] = std::string(reinterpret_cast<const char*>(data), size);
    qvxTexture* texture = engine.Texture_LoadFile("particles.png", 0, false);
    qvxSprite sprite(texture, 0.0f, 0.0f, 16.0f, 16.0f);
    sprite.SetHotSpot(8.0f, 8.0f);

    qvxParticleSystem system("fx/burst.psi", &sprite);

    // The file form written back reads as the same description.
    uint8_t bytes[qvxParticleSystemInfo::kFileSize];
    system.GetInfo().ToBytes(bytes);
    const qvxParticleSystemInfo again = qvxParticleSystemInfo::FromBytes(bytes, sizeof bytes);
    uint8_t bytesAgain[qvxParticleSystemInfo::kFileSize];
    again.ToBytes(bytesAgain);
    if (std::memcmp(bytes, bytesAgain, sizeof bytes) != 0) fuzz::Fail("the record does not survive a write and read");

    system.TrackBoundingBox(true);
    system.FireAt(400.0f, 300.0f);
    size_t at = qvxParticleSystemInfo::kFileSize;
    for (int frame = 0; frame < 16; ++frame) {
        float dt = 1.0f / 60.0f;
        if (at < size) dt = static_cast<float>(data[at++]) / 255.0f;  // up to one second
        system.MoveTo(400.0f + frame * 3.0f, 300.0f - frame * 2.0f, frame % 7 == 0);
        system.Transpose(frame * 0.5f, 0.0f);
        system.SetScale(frame % 2 ? 1.0f : 0.5f);
        system.Update(dt);
        system.Render();
        qvxRect box;
        system.GetBoundingBox(&box);
        if (system.GetParticlesAlive() < 0 || system.GetParticlesAlive() > qvxParticleSystem::kMaxParticles)
            fuzz::Fail("live particle count out of range");
        engine.ClearDrawn();
    }
    qvxParticleSystem copy(system);
    copy.Update(0.1f);
    copy.Stop(true);
    return 0;
}
