// The scramble's picture in the frame that shows a new scramble: reading the
// text onto the puzzle's model and laying out its stickers (Follow), and
// drawing them into the fake engine's lists (Render), for the longest
// scramble of each kind of picture.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/panels/scramble_picture.h"
#include "puzzles/catalogue.h"
#include "puzzles/scramble.h"
#include "puzzles/wca_forms.h"
#include "support/fake_engine.h"

namespace {

RandomInt Generator(std::mt19937& engine) {
    return [&engine](int min, int max) { return std::uniform_int_distribution<int>(min, max)(engine); };
}

std::string Text(int puzzle, std::mt19937& engine) {
    if (puzzle == PUZZLE_MEGAMINX) return MegaminxScramble(Generator(engine));
    CScramble scramble(Generator(engine));
    return scramble.Generate(static_cast<unsigned>(puzzle));
}

void BM_NewScramblePicture(benchmark::State& state) {
    const int puzzle = static_cast<int>(state.range(0));
    FakeEngine engine;
    engine.Install();
    std::mt19937 random(3);
    std::string texts[2] = {Text(puzzle, random), Text(puzzle, random)};
    CScramblePicture picture(nullptr);
    int turn = 0;
    for (auto _ : state) {
        // A new text every time, as in the frame after "New scramble".
        picture.Follow(puzzle, texts[turn ^= 1]);
        engine.quads.clear();
        engine.triples.clear();
        picture.Render(171, 194, 458, 144);
        benchmark::DoNotOptimize(engine.quads.data());
    }
    state.SetLabel(kPuzzleShortNames[puzzle]);
}
BENCHMARK(BM_NewScramblePicture)
    ->Arg(PUZZLE_3X3X3)
    ->Arg(PUZZLE_7X7X7)
    ->Arg(PUZZLE_SQUARE_1)
    ->Arg(PUZZLE_PYRAMINX)
    ->Arg(PUZZLE_MEGAMINX)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
