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
    uint8_t* pixels = nullptr;   // width * height * 4 RGBA bytes while locked (or kept over a mode switch)
    qvxTexture* previous = nullptr;
    qvxTexture* next = nullptr;
};

struct TextureList {
    qvxTexture* first = nullptr;
    qvxTexture* last = nullptr;
    int count = 0;
};
