/*
 * Plays one clip for a game object through AudioSystem, holding the VoiceId of its latest sound.
 * Start, OnEnable and OnDisable tie that voice to the object's life, and the first successful Play
 * also registers the source so that LateFrame can move the voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"

void AudioSource::Describe(Fields& f)
{
    f.Add("_clip", &AudioSource::_clip);
    f.Add("_volume", &AudioSource::_volume);
    f.Add("_pitch", &AudioSource::_pitch);
    f.Add("_bus", &AudioSource::_bus);
    f.Add("_loop", &AudioSource::_loop);
    f.Add("_spatial", &AudioSource::_spatial);
    f.Add("_playOnStart", &AudioSource::_playOnStart);
    f.Add("_minDistance", &AudioSource::_minDistance);
    f.Add("_maxDistance", &AudioSource::_maxDistance);
}

void AudioSource::Play()
{
    auto* audio = GetWorld().GetSystem<AudioSystem>();
    if (!audio || !_clip) return;
    // Stopping first keeps one voice per source; the old one fades out briefly while the new one
    // starts.
    audio->Stop(_voice);
    PlayOptions o;
    o.gain = _volume;
    o.pitch = _pitch;
    o.bus = _bus;
    o.loop = _loop;
    o.spatial = _spatial;
    o.position = GetTransform().Position();
    o.minDistance = _minDistance;
    o.maxDistance = _maxDistance;
    _voice = audio->Play(_clip.Shared(), o);
    // Registration outlasts Stop and is undone in OnDestroy; FollowsItsObject filters out sources
    // with no voice.
    if (!_registered) {
        audio->AddSource(*this);
        _registered = true;
    }
}

void AudioSource::Stop()
{
    if (auto* audio = GetWorld().GetSystem<AudioSystem>()) audio->Stop(_voice);
    _voice = {};
}

bool AudioSource::IsPlaying()
{
    auto* audio = GetWorld().GetSystem<AudioSystem>();
    return audio && audio->IsPlaying(_voice);
}

void AudioSource::Start()
{
    // Until this is set OnEnable stays silent, so the first activation does not start the sound
    // twice.
    _started = true;
    if (_playOnStart) Play();
}

void AudioSource::OnEnable()
{
    // Back after being switched off: a looping sound picks up again.
    if (_started && _playOnStart && _loop) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
    if (_registered)
        if (auto* audio = GetWorld().GetSystem<AudioSystem>()) audio->RemoveSource(*this);
    _registered = false;
}
