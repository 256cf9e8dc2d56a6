#include "engine/audio/ImpactSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Fields.h"

#include <cstdint>

void ImpactSound::Describe(Fields& f)
{
    f.Add("_clip", &ImpactSound::_clip);
    f.Add("_volume", &ImpactSound::_volume);
    f.Add("_bus", &ImpactSound::_bus);
    f.Add("_minSpeed", &ImpactSound::_minSpeed);
    f.Add("_fullSpeed", &ImpactSound::_fullSpeed);
    f.Add("_cooldown", &ImpactSound::_cooldown);
    f.Add("_pitchJitter", &ImpactSound::_pitchJitter);
    f.Add("_minDistance", &ImpactSound::_minDistance);
    f.Add("_maxDistance", &ImpactSound::_maxDistance);
}

float ImpactSound::GainFor(float speed) const
{
    if (speed < _minSpeed) return 0.0f;
    float span = _fullSpeed - _minSpeed;
    float t = span > 0.0f ? (speed - _minSpeed) / span : 1.0f;
    // A soft hit is quiet but heard; the curve rises faster than linear at first.
    t = t > 1.0f ? 1.0f : t;
    return _volume * (0.25f + 0.75f * t);
}

void ImpactSound::OnCollisionEnter(Collision& collision)
{
    double now = GetWorld().GetTime().GameTimeExact();
    if (now - _lastTime < _cooldown) return;
    float gain = GainFor(glm::length(collision.relativeVelocity));
    if (gain <= 0.0f || !_clip) return;
    auto* audio = GetWorld().GetSystem<AudioSystem>();
    if (!audio) return;
    _lastTime = now;
    // The jitter comes from the time and the object, not from the game's random numbers, so
    // sounds never change what the game draws next.
    uint32_t h = static_cast<uint32_t>(now * 1000.0) * 2654435761u ^ GetGameObject().GetHandle().index;
    h ^= h >> 15;
    float unit = static_cast<float>(h % 1000) / 999.0f * 2.0f - 1.0f;
    PlayOptions o;
    o.gain = gain;
    o.pitch = 1.0f + _pitchJitter * unit;
    o.bus = _bus;
    o.spatial = true;
    o.position = collision.contactCount > 0 ? collision.contacts[0].point : GetTransform().Position();
    o.minDistance = _minDistance;
    o.maxDistance = _maxDistance;
    audio->Play(_clip.Shared(), o);
}
