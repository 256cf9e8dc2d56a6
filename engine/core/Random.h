#pragma once
// Seedable random numbers with the game's two range conventions.

#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }

    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 _engine;
};
