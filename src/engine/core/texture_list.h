// The engine's texture records and their list.
#pragma once

#include <cstdint>
#include <string>

struct qvxTexture {
    std::string name;            // resource name; empty for blank textures
    unsigned int glName = 0;
    int width = 0, height = 0;   // GL texture size (after power-of-two enlarging)
    int imageWidth = 0, imageHeight = 0;
    bool readOnlyLock = false;
    uint8_t* pixels = nullptr;   // width * height * 4 RGBA bytes (new[]) while locked, or kept over a mode switch
    qvxTexture* previous = nullptr;
    qvxTexture* next = nullptr;
};

struct TextureList {
    qvxTexture* first = nullptr;
    qvxTexture* last = nullptr;
    int count = 0;
};

// The size a texture gets for an image of the given size: each side is
// enlarged to the next power of two unless the GL takes any size.
struct TextureFit {
    int width = 0, height = 0;
    bool enlarged = false;       // a side changed
    bool powersOfTwo = false;    // both image sides were powers of two already
};
TextureFit FitTextureSize(int imageWidth, int imageHeight, bool anySizeAllowed);
