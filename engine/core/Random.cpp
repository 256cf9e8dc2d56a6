#include "engine/core/Random.h"

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(_engine);
}

float Random::Range(float min, float max)
{
    if (max <= min) return min;
    // Inclusive of both ends: draw on a fine integer grid so `max` itself can come up.
    constexpr uint32_t steps = 1u << 24;
    std::uniform_int_distribution<uint32_t> d(0, steps);
    float t = static_cast<float>(d(_engine)) / static_cast<float>(steps);
    return min + (max - min) * t;
}
