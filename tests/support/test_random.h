// A random source for the domain's tests: answers from a script while it
// lasts, then from a small seeded generator, and records every range asked
// for.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class TestRandom {
public:
    void Seed(uint32_t seed) { m_seed = seed ? seed : 1; }

    int Next(int min, int max) {
        ranges.emplace_back(min, max);
        if (!script.empty()) {
            const int value = script.front();
            script.pop_front();
            return value;
        }
        return Draw(m_seed, min, max);
    }

    // The small generator itself, which the fake engine's Rand_Int shares:
    // steps `seed` and answers a number from `min` to `max`.
    static int Draw(uint32_t& seed, int min, int max) {
        seed = seed * 214013u + 2531011u;
        const uint32_t r = seed ^ (seed >> 15);
        const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
        return static_cast<int>(static_cast<uint32_t>(min) + (span ? r % span : r));
    }

    // The function a generator takes; it refers to this object.
    std::function<int(int, int)> Function() {
        return [this](int min, int max) { return Next(min, max); };
    }

    std::deque<int> script;
    std::vector<std::pair<int, int>> ranges;

private:
    uint32_t m_seed = 1;
};
