#pragma once
// Mixer: the game's sound mix. A fixed pool of voices plays decoded clips with a gain, a pitch, a
// bus and, for positional voices, distance attenuation and a stereo pan from the listener; two
// music slots stream compressed clips (so one can fade out while the next fades in). Buses carry a
// gain and a pitch each (the game mutes its sound and music buses, and pitches its world sounds
// down in slow motion).
//
// Mix() writes interleaved stereo floats and allocates nothing, nor does anything a voice or the
// music does while it plays: the pool, the decoders' memory and the chunk buffers are made once.
//
// Threading: one mixer is shared by the main thread (every call but Mix) and the output that pulls
// the mix (Mix), which may run on an audio thread. The caller holds the output's lock around every
// call (AudioSystem does); the mixer has no lock of its own. Mix never frees a clip: a finished
// voice keeps its clip until ReleaseFinished runs on the main thread.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AudioClip;
class Log;

struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
    explicit operator bool() const { return index >= 0; }
};

struct PlayOptions {
    float gain = 1.0f;
    float pitch = 1.0f;
    int bus = 0;
    bool loop = false;
    // Positional voices fade with distance from the listener and pan to its side.
    bool spatial = false;
    Vector3 position{0.0f};
    float minDistance = 3.0f;   // full gain up to here
    float maxDistance = 40.0f;  // silent from here
};

struct AudioListener3D {
    Vector3 position{0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
};

class Mixer {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kBusCount = 4;
    static constexpr int kMusicSlots = 2;
    static constexpr int kStreamChunkFrames = 2048;
    static constexpr int kDecoderMemoryBytes = 512 * 1024;

    explicit Mixer(int sampleRate, Log& log);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return _sampleRate; }

    // --- voices (decoded clips) ---
    // Starts a voice; when the pool is full the oldest voice that does not loop makes room. A
    // streaming clip or a null one plays nothing and returns an empty id.
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const PlayOptions& options);
    // Fades the voice out over a few milliseconds (no click); an old or empty id does nothing.
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    void SetPosition(VoiceId id, const Vector3& position);
    void SetGain(VoiceId id, float gain);
    int PlayingVoices() const;
    // Drops the clips of voices that have ended; main thread.
    void ReleaseFinished();

    void SetListener(const AudioListener3D& listener) { _listener = listener; }

    // --- buses ---
    void SetBusGain(int bus, float gain);
    void SetBusPitch(int bus, float pitch);
    float BusGain(int bus) const;
    float BusPitch(int bus) const;

    // --- music ---
    // Streams `clip` on `bus`, fading in over `fadeSeconds` while what played before fades out.
    // The clip already playing (and not fading out) keeps playing. False for a clip that cannot
    // stream.
    bool PlayMusic(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop, float fadeSeconds, int bus);
    void StopMusic(float fadeSeconds);
    // The clip the music plays now (not one fading out), or nullptr.
    const AudioClip* CurrentMusic() const;

    // --- output ---
    // Writes `frames` stereo frames (2 floats each) to `out`.
    void Mix(float* out, int frames);

private:
    struct Voice;
    struct MusicSlot;

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void ComputeGains(const Voice& v, float& left, float& right) const;
    void MixVoice(Voice& v, float* out, int frames);
    void MixMusic(MusicSlot& m, float* out, int frames);
    bool RefillMusic(MusicSlot& m);
    void CloseMusic(MusicSlot& m);
    void Limit(float* out, int frames);

    int _sampleRate;
    Log& _log;
    AudioListener3D _listener;
    std::array<float, kBusCount> _busGain{};
    std::array<float, kBusCount> _busPitch{};
    std::vector<Voice> _voices;
    std::vector<MusicSlot> _music;
    uint32_t _nextGeneration = 1;
    uint64_t _startCounter = 0;
    float _limiterEnvelope = 0.0f;
    float _limiterRelease = 0.0f;
};
