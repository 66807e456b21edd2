// Where every scramble's randomness comes from: a function giving a whole
// number from `min` to `max`, both included. The program passes the engine's
// generator, so a seeded run gives the same scrambles; tests pass their own.
#pragma once

#include <functional>

using RandomInt = std::function<int(int min, int max)>;
