#pragma once
// ParticlePool: short-lived specks of colour for feedback (dust, sparks, puffs), simulated on the
// CPU and drawn by the Renderer as soft round sprites facing the camera, after the see-through
// shapes. The pool is a fixed array: emitting and updating never allocate, and a burst that finds
// the pool full takes the place of the oldest specks. Its randomness is its own, so emitting
// leaves the game's random numbers alone. Main thread only.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>

// One emission: `count` specks from `position`, thrown outwards and up.
struct ParticleBurst {
    Vector3 position{0.0f};
    int count = 12;
    Vector4 color{1.0f};
    Vector4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};  // the colour a speck fades to over its life
    float speed = 2.0f;      // units per second, each speck between half and all of it
    float upward = 0.5f;     // 0: thrown flat around; 1: straight up
    float size = 0.25f;      // diameter in units at birth
    float sizeEnd = 0.5f;    // ... and at the end of its life
    float life = 0.6f;       // seconds, each speck between 70 % and all of it
    float gravity = 4.0f;    // units per second squared, downwards
    float drag = 2.0f;       // share of the speed lost per second
    float spread = 0.1f;     // radius around the position the specks start in
};

class ParticlePool {
public:
    static constexpr int kCapacity = 512;

    // What the GPU draws per speck: its centre and diameter, and its colour now.
    struct Instance {
        float centre[4];
        float color[4];
    };

    void Emit(const ParticleBurst& burst);
    // Moves and ages every speck by `dt` seconds and drops the dead ones.
    void Update(float dt);
    void Clear() { _count = 0; }

    int Count() const { return _count; }
    // Counts up whenever what the specks show changes: a burst, or a step that moved living ones
    // (a paused game steps them by 0 and they stand still).
    uint64_t Changes() const { return _changes; }
    const Instance* Instances() const { return _instances.data(); }

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Vector4 color, colorEnd;
        float size, sizeEnd;
        float age, life;
        float gravity, drag;
        uint32_t born;
    };
    float Next();  // 0..1

    std::array<Particle, kCapacity> _particles{};
    std::array<Instance, kCapacity> _instances{};
    int _count = 0;
    uint32_t _state = 0x9e3779b9u;
    uint32_t _births = 0;
    uint64_t _changes = 0;
};
