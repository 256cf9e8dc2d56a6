/*
 * Turns one named animation event into a positioned sound, with the fields listed in Describe
 * deciding clip, loudness and range.
 */
#include "game/sound/FootstepSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "game/sound/SoundBus.h"

void FootstepSounds::Describe(Fields& f)
{
    f.Add("_clip", &FootstepSounds::_clip);
    f.Add("_volume", &FootstepSounds::_volume);
    f.Add("_minDistance", &FootstepSounds::_minDistance);
    f.Add("_maxDistance", &FootstepSounds::_maxDistance);
}

bool FootstepSounds::OnAnimationEvent(std::string_view function)
{
    if (function != "OnFootstep") return false;
    ++_steps;
    auto* audio = GetWorld().GetSystem<AudioSystem>();
    // Without an audio system or a clip the event still counts as handled, so it returns true and
    // stays silent.
    if (!audio || !_clip) return true;
    PlayOptions o;
    o.gain = _volume;
    // The count rises before this test, so step 1 plays at 1.03, step 2 at 0.94, and so on in
    // turn.
    o.pitch = _steps % 2 == 0 ? 0.94f : 1.03f;
    o.bus = SoundBus::Effects;
    o.spatial = true;
    o.position = GetTransform().Position();
    o.minDistance = _minDistance;
    o.maxDistance = _maxDistance;
    audio->Play(_clip.Shared(), o);
    return true;
}
