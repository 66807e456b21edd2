// Cost of one qvxFontX atlas build: reading the face from memory, rasterising
// every glyph of the set, packing and filling the atlas, making the glyph
// sprites. Textures are the fake engine's memory textures, so the GL upload
// is not part of the figure.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "helpers/qvxxFont/qvxFontX.h"
#include "support/fake_engine.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

// The widest set a program font meets: the scramble font also shows typed
// comments, so printable ASCII and the Latin-1 letters.
std::u16string CommentCharacters() {
    std::u16string set;
    for (char16_t c = 0x20; c < 0x7F; ++c) set += c;
    for (char16_t c = 0xA0; c <= 0xFF; ++c) set += c;
    return set;
}

void BuildAtlas(benchmark::State& state, const char* path, int size, const std::u16string& set) {
    FakeEngine engine;
    engine.Install();
    engine.files["font.ttf"] = ReadFile(path);
    for (auto _ : state) {
        qvxFontX font("font.ttf", size, set.c_str());
        benchmark::DoNotOptimize(font.GetTexture());
        engine.log.clear();
    }
    state.counters["glyphs"] = static_cast<double>(set.size());
}

void BM_AtlasCommentFont(benchmark::State& state) {
    BuildAtlas(state, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, CommentCharacters());
}
BENCHMARK(BM_AtlasCommentFont)->Unit(benchmark::kMillisecond);

// The big timer: few characters at 120 pixels.
void BM_AtlasBigTimer(benchmark::State& state) {
    BuildAtlas(state, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 120, u"0123456789:.-");
}
BENCHMARK(BM_AtlasBigTimer)->Unit(benchmark::kMillisecond);

}  // namespace
