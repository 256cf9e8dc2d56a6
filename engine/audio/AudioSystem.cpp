/*
 * Connects game code on the main thread to a Mixer that the output may be pulling from another
 * thread, so each mixer call after construction is made under an AudioLock. Components register
 * themselves as listeners and sources; LateFrame copies their poses into the mixer, then EndFrame
 * releases finished clips and lets the output advance. While the application is paused, bus gains
 * live in _pausedGain and the mixer's own are held at zero.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <algorithm>

AudioSystem::AudioSystem(World& world, AudioOutputKind output, const std::string& wavPath)
    : _world(world), _mixer(std::make_unique<Mixer>(kSampleRate, world.GetLog()))
{
    Log& log = world.GetLog();
    if (output == AudioOutputKind::Device) _output = CreateDeviceAudioOutput(*_mixer, log);
    if (output == AudioOutputKind::WavFile) _output = CreateWavFileAudioOutput(*_mixer, wavPath, log);
    // Covers both the Null kind and a failed open. AudioLock dereferences _output without a check,
    // so it must not stay null.
    if (!_output) _output = CreateNullAudioOutput();
    _listeners.reserve(4);
    _sources.reserve(64);
}

AudioSystem::~AudioSystem()
{
    _output.reset();  // stops pulling from the mixer before the mixer goes
}

VoiceId AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, const PlayOptions& options)
{
    AudioLock lock(*_output);
    return _mixer->Play(clip, options);
}

void AudioSystem::Stop(VoiceId id)
{
    AudioLock lock(*_output);
    _mixer->Stop(id);
}

bool AudioSystem::IsPlaying(VoiceId id)
{
    AudioLock lock(*_output);
    return _mixer->IsPlaying(id);
}

bool AudioSystem::PlayMusic(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop, float fadeSeconds,
                            int bus)
{
    AudioLock lock(*_output);
    return _mixer->PlayMusic(clip, gain, loop, fadeSeconds, bus);
}

void AudioSystem::StopMusic(float fadeSeconds)
{
    AudioLock lock(*_output);
    _mixer->StopMusic(fadeSeconds);
}

void AudioSystem::SetBusGain(int bus, float gain)
{
    AudioLock lock(*_output);
    // An out-of-range bus falls through to the mixer, which ignores it.
    if (_paused && bus >= 0 && bus < Mixer::kBusCount) {
        _pausedGain[bus] = gain;  // heard again on resume
        return;
    }
    _mixer->SetBusGain(bus, gain);
}

void AudioSystem::SetBusPitch(int bus, float pitch)
{
    AudioLock lock(*_output);
    _mixer->SetBusPitch(bus, pitch);
}

float AudioSystem::BusGain(int bus)
{
    AudioLock lock(*_output);
    // The mixer would report 0 during a pause, so the saved gain is returned.
    if (_paused && bus >= 0 && bus < Mixer::kBusCount) return _pausedGain[bus];
    return _mixer->BusGain(bus);
}

float AudioSystem::BusPitch(int bus)
{
    AudioLock lock(*_output);
    return _mixer->BusPitch(bus);
}

void AudioSystem::SetListener(const AudioListener3D& listener)
{
    AudioLock lock(*_output);
    _mixer->SetListener(listener);
}

void AudioSystem::AddListener(AudioListener& listener)
{
    // Removing first moves a listener added again to the back, where LateFrame looks. When the
    // back one leaves, the one added before it takes over.
    RemoveListener(listener);
    _listeners.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener)
{
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), &listener), _listeners.end());
}

void AudioSystem::AddSource(AudioSource& source)
{
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source)
{
    _sources.erase(std::remove(_sources.begin(), _sources.end(), &source), _sources.end());
}

void AudioSystem::LateFrame()
{
    // One lock for the listener and every positional voice the frame moved.
    AudioLock lock(*_output);
    // With no listener left, the mixer keeps its last pose, or the one given to SetListener.
    if (!_listeners.empty()) {
        Transform& t = _listeners.back()->GetTransform();
        _mixer->SetListener(AudioListener3D{t.Position(), t.Right()});
    }
    // A voice that has already ended is harmless here: its generation no longer matches a playing
    // voice, so SetPosition does nothing.
    for (AudioSource* source : _sources)
        if (source->FollowsItsObject()) _mixer->SetPosition(source->Voice(), source->GetTransform().Position());
}

void AudioSystem::EndFrame()
{
    {
        // Mixing only marks voices inactive; their clips are let go here, so the last reference is
        // not dropped on the device's thread. The inner scope unlocks before AfterFrame.
        AudioLock lock(*_output);
        _mixer->ReleaseFinished();
    }
    _output->AfterFrame(_world.GetTime().RealTimeExact());
}

void AudioSystem::OnApplicationPause(bool paused)
{
    // In the background the game is silent; its own gains come back with it.
    AudioLock lock(*_output);
    // A repeated pause would otherwise save the zeros set by the first one and lose the real
    // gains.
    if (paused == _paused) return;
    _paused = paused;
    for (int bus = 0; bus < Mixer::kBusCount; ++bus) {
        if (paused) {
            // A bus at 0.8 is saved and set to 0; if SetBusGain asks for 0.5 meanwhile, resuming
            // restores 0.5. Voices are muted, not halted: they still advance whenever the mix is
            // pulled.
            _pausedGain[bus] = _mixer->BusGain(bus);
            _mixer->SetBusGain(bus, 0.0f);
        } else {
            _mixer->SetBusGain(bus, _pausedGain[bus]);
        }
    }
}
