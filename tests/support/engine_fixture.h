// One real engine for the whole engine test program: SDL 1.2 allows a single
// window, so the engine is initiated once (800 x 600, windowed, sound on with
// SDL's dummy driver) and every test shares it. Tests leave it as they found
// it: packs detached, textures deleted, renderer capabilities restored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/qvx_main.h"

namespace enginetest {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr const char* kCaption = "Lapvane engine tests";

// The shared, initiated engine.
QVX_main& Engine();

// The log file: everything the engine writes goes there. A mark remembers
// how long it was; LogSince returns the lines written after the mark.
size_t LogMark();
std::vector<std::string> LogSince(size_t mark);
bool LogHasLine(const std::vector<std::string>& lines, const std::string& line);

// A private folder beside the test executable (relative resource names are
// resolved against the executable's folder), emptied when destroyed.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Rel(const std::string& name) const { return m_rel + name; }  // as the engine takes it
    std::string Abs(const std::string& name) const;                         // for writing files
    void Write(const std::string& name, const std::string& bytes) const;
    // Zips `names` (files already written in this folder) into `zipName` with
    // the real zip tool; `options` such as "-0" or "-P secret".
    bool Zip(const std::string& zipName, const std::vector<std::string>& names,
             const std::string& options) const;

private:
    std::string m_rel;
};

// Image and sound files made in memory.
struct Rgba {
    uint8_t r, g, b, a;
};
std::string EncodePng(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha);
std::string EncodeWav(int sampleRate, int milliseconds);

// A rectangle as a quad: corners clockwise from the top-left, texture
// coordinates spanning the whole texture, every vertex in colour `argb`.
Quad MakeQuad(qvxTexture* tex, float x, float y, float w, float h, uint32_t argb, int blend);

// Reads back the current GL read buffer (the back buffer, before presenting):
// RGBA bytes, rows from the top of the window.
std::vector<Rgba> ReadScreen();
Rgba ScreenPixel(const std::vector<Rgba>& screen, int x, int y);  // window coordinates

// Queues a mouse motion to window pixel (x, y), as X would report it.
void PushMotion(int x, int y);

}  // namespace enginetest
