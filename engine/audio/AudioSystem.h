#pragma once
// AudioSystem: the World's sound. It owns the Mixer and the output the mix goes to, places the
// listener on the object carrying the AudioListener (the camera), moves the AudioSources' voices
// with their objects, and after each frame hands the output the frame's real time.
//
//     auto* audio = world.GetSystem<AudioSystem>();
//     audio->Play(_coinClip.Shared(), {.gain = 0.8f, .pitch = 1.2f});
//     audio->PlayMusic(_menuMusic.Shared(), 0.7f, true, 1.0f, kMusicBus);
//
// Every call takes the output's lock around the mixer, so game code may call it anywhere on the
// main thread. Nothing here allocates once the outputs are open. Main thread only.

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioListener;
class AudioSource;
class Transform;
class World;

enum class AudioOutputKind { Null, Device, WavFile };

class AudioSystem final : public WorldSystem {
public:
    static constexpr int kSampleRate = 44100;

    // A device that cannot be opened, or a WAV file that cannot be written, falls back to the
    // null output after a log line: a game without sound still runs.
    AudioSystem(World& world, AudioOutputKind output, const std::string& wavPath = {});
    ~AudioSystem() override;

    const char* OutputName() const { return _output->Name(); }

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const PlayOptions& options = {});
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id);

    bool PlayMusic(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop, float fadeSeconds, int bus);
    void StopMusic(float fadeSeconds);

    void SetBusGain(int bus, float gain);
    void SetBusPitch(int bus, float pitch);
    float BusGain(int bus);
    float BusPitch(int bus);

    // The listener's pose when no AudioListener is present (tools, tests).
    void SetListener(const AudioListener3D& listener);

    // --- used by the components ---
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);

    // --- WorldSystem ---
    void LateFrame() override;
    void EndFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    World& _world;
    std::unique_ptr<Mixer> _mixer;
    std::unique_ptr<AudioOutput> _output;
    std::vector<AudioListener*> _listeners;
    std::vector<AudioSource*> _sources;
    bool _paused = false;
    float _pausedGain[Mixer::kBusCount] = {};
};
