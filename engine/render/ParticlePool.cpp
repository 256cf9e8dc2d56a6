/*
 * Scatters bursts of specks and steps them with simple Euler motion, packing the living ones at
 * the front of the array. Emit fills in only the simulation side; Update writes the Instance a
 * speck is drawn from, so it has to run between a burst and the drawing.
 */
#include "engine/render/ParticlePool.h"

#include <algorithm>
#include <cmath>

float ParticlePool::Next()
{
    // xorshift32: plenty for scattering specks.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits over 2^24 give 0 up to but not including 1, each value exact in a float.
    return static_cast<float>(_state >> 8) * (1.0f / 16777216.0f);
}

void ParticlePool::Emit(const ParticleBurst& burst)
{
    const int count = std::clamp(burst.count, 0, kCapacity);
    if (count > 0) ++_changes;
    const float upward = math::Clamp01(burst.upward);
    for (int i = 0; i < count; ++i) {
        int slot = _count;
        if (_count < kCapacity) {
            ++_count;
        } else {
            // Full: the oldest speck makes room.
            slot = 0;
            // Birth numbers rise with each speck, so the smallest marks the oldest.
            for (int j = 1; j < _count; ++j)
                if (_particles[size_t(j)].born < _particles[size_t(slot)].born) slot = j;
        }
        Particle& p = _particles[size_t(slot)];
        const float angle = Next() * 6.2831853f;
        // With upward 0.5 the lift falls between 0.5 and 0.8; the flat part below completes it to
        // a unit vector.
        const float lift = upward + (1.0f - upward) * Next() * 0.6f;
        const float flat = std::sqrt(std::max(0.0f, 1.0f - lift * lift));
        const Vector3 dir(std::cos(angle) * flat, lift, std::sin(angle) * flat);
        const float speed = burst.speed * (0.5f + 0.5f * Next());
        p.position = burst.position + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * (burst.spread * Next());
        p.velocity = dir * speed;
        p.color = burst.color;
        p.colorEnd = burst.colorEnd;
        p.size = burst.size;
        p.sizeEnd = burst.sizeEnd;
        p.age = 0.0f;
        p.life = std::max(0.05f, burst.life * (0.7f + 0.3f * Next()));
        p.gravity = burst.gravity;
        p.drag = std::max(0.0f, burst.drag);
        p.born = _births++;
    }
}

void ParticlePool::Update(float dt)
{
    // Written as a negation so that NaN, like a negative step, becomes 0.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (_count > 0 && dt > 0.0f) ++_changes;
    const float keep = std::max(0.0f, 1.0f - dt);
    int alive = 0;
    for (int i = 0; i < _count; ++i) {
        Particle p = _particles[size_t(i)];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y -= p.gravity * dt;
        // Drag as a power of what is kept: dt 0.1 and drag 2 leave 0.9 squared, 81 % of the speed.
        p.velocity *= std::pow(keep, p.drag);
        p.position += p.velocity * dt;
        const float t = p.age / p.life;
        const float size = math::Lerp(p.size, p.sizeEnd, t);
        const Vector4 color = glm::mix(p.color, p.colorEnd, t);
        Instance& out = _instances[size_t(alive)];
        out.centre[0] = p.position.x, out.centre[1] = p.position.y, out.centre[2] = p.position.z, out.centre[3] = size;
        out.color[0] = color.r, out.color[1] = color.g, out.color[2] = color.b, out.color[3] = color.a;
        // alive is at most i, so packing overwrites only slots already read, and both arrays keep
        // the same index.
        _particles[size_t(alive++)] = p;
    }
    _count = alive;
}
