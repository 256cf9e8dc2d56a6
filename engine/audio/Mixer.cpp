#include "engine/audio/Mixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

// A stopped voice or a fading music slot reaches silence over this long, so nothing clicks.
constexpr float kStopFadeSeconds = 0.012f;
// How far a positional voice pans towards the side it is on (1 would silence the far ear).
constexpr float kPanDepth = 0.7f;

}  // namespace

struct Mixer::Voice {
    std::shared_ptr<const AudioClip> clip;  // kept until ReleaseFinished, even once done
    PlayOptions options;
    uint32_t generation = 0;
    uint64_t started = 0;
    double position = 0.0;  // in the clip's frames
    float lastLeft = 0.0f;  // the gains the last block ended on, ramped from
    float lastRight = 0.0f;
    bool active = false;    // playing
    bool stopping = false;  // fading out to its end
    bool fresh = false;     // starts at its full gain, so an attack is not softened
};

struct Mixer::MusicSlot {
    std::shared_ptr<const AudioClip> clip;
    stb_vorbis* decoder = nullptr;
    std::vector<char> decoderMemory;
    std::vector<float> chunk;  // decoded frames, interleaved; frame 0 is the last of the chunk before
    int chunkFrames = 0;
    double position = 0.0;     // in chunk frames
    float gain = 0.0f;         // now
    float targetGain = 0.0f;
    float gainStep = 0.0f;     // per output frame
    int bus = 0;
    bool loop = true;
    bool active = false;
    bool fadingOut = false;
    bool ended = false;        // the stream ran out (not looping)
};

Mixer::Mixer(int sampleRate, Log& log) : _sampleRate(sampleRate > 0 ? sampleRate : 44100), _log(log)
{
    _limiterRelease = std::exp(-1.0f / (0.15f * static_cast<float>(_sampleRate)));
    _busGain.fill(1.0f);
    _busPitch.fill(1.0f);
    _voices.resize(kMaxVoices);
    _music.resize(kMusicSlots);
    for (MusicSlot& m : _music) {
        m.decoderMemory.resize(kDecoderMemoryBytes);
        m.chunk.resize(static_cast<size_t>(kStreamChunkFrames + 1) * 2);
    }
}

Mixer::~Mixer()
{
    for (MusicSlot& m : _music) CloseMusic(m);
}

// ---------------------------------------------------------------- voices

VoiceId Mixer::Play(const std::shared_ptr<const AudioClip>& clip, const PlayOptions& options)
{
    if (!clip || clip->Streams() || clip->Frames() <= 0) return {};
    Voice* slot = nullptr;
    for (Voice& v : _voices) {
        if (!v.active) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        // Full: the oldest voice that does not loop gives way (loops are the level's steady sounds).
        for (Voice& v : _voices)
            if (!v.options.loop && (!slot || v.started < slot->started)) slot = &v;
        if (!slot) return {};
    }
    slot->clip = clip;
    slot->options = options;
    slot->options.bus = std::clamp(options.bus, 0, kBusCount - 1);
    slot->generation = _nextGeneration++;
    slot->started = ++_startCounter;
    slot->position = 0.0;
    slot->active = true;
    slot->stopping = false;
    slot->fresh = true;
    return VoiceId{static_cast<int>(slot - _voices.data()), slot->generation};
}

Mixer::Voice* Mixer::Find(VoiceId id)
{
    if (id.index < 0 || id.index >= kMaxVoices) return nullptr;
    Voice& v = _voices[static_cast<size_t>(id.index)];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Stop(VoiceId id)
{
    if (Voice* v = Find(id)) v->stopping = true;
}

bool Mixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

void Mixer::SetPosition(VoiceId id, const Vector3& position)
{
    if (Voice* v = Find(id)) v->options.position = position;
}

void Mixer::SetGain(VoiceId id, float gain)
{
    if (Voice* v = Find(id)) v->options.gain = gain;
}

int Mixer::PlayingVoices() const
{
    int n = 0;
    for (const Voice& v : _voices) n += v.active ? 1 : 0;
    return n;
}

void Mixer::ReleaseFinished()
{
    for (Voice& v : _voices)
        if (!v.active && v.clip) v.clip.reset();
    for (MusicSlot& m : _music)
        if (!m.active && m.clip) CloseMusic(m);
}

// ---------------------------------------------------------------- buses

void Mixer::SetBusGain(int bus, float gain)
{
    if (bus >= 0 && bus < kBusCount) _busGain[static_cast<size_t>(bus)] = std::max(0.0f, gain);
}

void Mixer::SetBusPitch(int bus, float pitch)
{
    if (bus >= 0 && bus < kBusCount) _busPitch[static_cast<size_t>(bus)] = std::clamp(pitch, 0.05f, 8.0f);
}

float Mixer::BusGain(int bus) const { return bus >= 0 && bus < kBusCount ? _busGain[static_cast<size_t>(bus)] : 0.0f; }

float Mixer::BusPitch(int bus) const
{
    return bus >= 0 && bus < kBusCount ? _busPitch[static_cast<size_t>(bus)] : 1.0f;
}

// ---------------------------------------------------------------- mixing voices

void Mixer::ComputeGains(const Voice& v, float& left, float& right) const
{
    float g = std::max(0.0f, v.options.gain) * _busGain[static_cast<size_t>(v.options.bus)];
    left = right = g;
    if (!v.options.spatial) return;
    Vector3 offset = v.options.position - _listener.position;
    float d = glm::length(offset);
    float minD = std::max(0.01f, v.options.minDistance);
    float maxD = std::max(minD + 0.01f, v.options.maxDistance);
    float attenuation = 1.0f;
    if (d > minD) {
        // Inverse distance, faded to nothing at the far edge so a distant sound really stops.
        float edge = 1.0f - std::clamp((d - minD) / (maxD - minD), 0.0f, 1.0f);
        attenuation = (minD / d) * edge;
    }
    float side = d > 1e-4f ? std::clamp(glm::dot(offset / d, _listener.right), -1.0f, 1.0f) : 0.0f;
    // Close up a sound is all around; the pan grows to its full depth by the full-gain distance.
    side *= std::clamp(d / minD, 0.0f, 1.0f);
    left = g * attenuation * (1.0f - kPanDepth * std::max(0.0f, side));
    right = g * attenuation * (1.0f - kPanDepth * std::max(0.0f, -side));
}

void Mixer::MixVoice(Voice& v, float* out, int frames)
{
    const AudioClip& clip = *v.clip;
    const float* samples = clip.Samples().data();
    const int count = clip.Frames();
    const int channels = clip.Channels();
    const double step = static_cast<double>(clip.SampleRate()) / _sampleRate * std::max(0.01f, v.options.pitch) *
                        _busPitch[static_cast<size_t>(v.options.bus)];

    float targetLeft, targetRight;
    ComputeGains(v, targetLeft, targetRight);
    if (v.fresh) {
        v.lastLeft = targetLeft;
        v.lastRight = targetRight;
        v.fresh = false;
    }
    int rampFrames = frames;
    if (v.stopping) {
        targetLeft = targetRight = 0.0f;
        rampFrames = std::min(frames, std::max(1, static_cast<int>(kStopFadeSeconds * _sampleRate)));
    }
    const float dl = (targetLeft - v.lastLeft) / rampFrames;
    const float dr = (targetRight - v.lastRight) / rampFrames;
    float gl = v.lastLeft, gr = v.lastRight;

    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        if (f < rampFrames) {
            gl += dl;
            gr += dr;
        } else if (v.stopping) {
            v.active = false;
            break;
        }
        int i = static_cast<int>(pos);
        float t = static_cast<float>(pos - i);
        int j = i + 1;
        if (j >= count) j = v.options.loop ? 0 : i;
        float l, r;
        if (channels == 1) {
            l = r = samples[i] + (samples[j] - samples[i]) * t;
        } else {
            l = samples[2 * i] + (samples[2 * j] - samples[2 * i]) * t;
            r = samples[2 * i + 1] + (samples[2 * j + 1] - samples[2 * i + 1]) * t;
        }
        out[2 * f] += l * gl;
        out[2 * f + 1] += r * gr;
        pos += step;
        if (pos >= count) {
            if (!v.options.loop) {
                v.active = false;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(count));
        }
    }
    if (v.stopping && gl <= 1e-6f && gr <= 1e-6f) v.active = false;
    v.position = pos;
    v.lastLeft = gl;
    v.lastRight = gr;
}

// ---------------------------------------------------------------- music

bool Mixer::PlayMusic(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop, float fadeSeconds, int bus)
{
    if (!clip || !clip->Streams()) return false;
    bus = std::clamp(bus, 0, kBusCount - 1);
    float fadeFrames = std::max(1.0f, fadeSeconds * _sampleRate);
    for (MusicSlot& m : _music) {
        if (m.active && !m.fadingOut && m.clip.get() == clip.get()) {
            m.targetGain = gain;
            m.gainStep = std::fabs(gain - m.gain) / fadeFrames;
            m.bus = bus;
            m.loop = loop;
            return true;
        }
    }
    StopMusic(fadeSeconds);
    // A free slot, or else the quieter of the fading ones.
    MusicSlot* slot = nullptr;
    for (MusicSlot& m : _music)
        if (!m.active && (!slot || slot->active)) slot = &m;
    if (!slot)
        for (MusicSlot& m : _music)
            if (!slot || m.gain < slot->gain) slot = &m;
    CloseMusic(*slot);

    stb_vorbis_alloc memory{slot->decoderMemory.data(), static_cast<int>(slot->decoderMemory.size())};
    int error = 0;
    slot->decoder = stb_vorbis_open_memory(clip->Compressed().data(), static_cast<int>(clip->Compressed().size()),
                                           &error, &memory);
    if (!slot->decoder) {
        _log.Warning("The music cannot be decoded (stb_vorbis error {})", error);
        return false;
    }
    slot->clip = clip;
    slot->gain = fadeSeconds > 0.0f ? 0.0f : gain;
    slot->targetGain = gain;
    slot->gainStep = gain / fadeFrames;
    slot->bus = bus;
    slot->loop = loop;
    slot->active = true;
    slot->fadingOut = false;
    slot->ended = false;
    // Frame 0 of the first chunk is silence before the first sample; start just past it.
    std::fill(slot->chunk.begin(), slot->chunk.begin() + 2, 0.0f);
    slot->chunkFrames = 1;
    slot->position = 1.0;
    return true;
}

void Mixer::StopMusic(float fadeSeconds)
{
    float fadeFrames = std::max(1.0f, fadeSeconds * _sampleRate);
    for (MusicSlot& m : _music) {
        if (!m.active || m.fadingOut) continue;
        m.fadingOut = true;
        m.targetGain = 0.0f;
        m.gainStep = std::max(m.gain, 1e-6f) / fadeFrames;
    }
}

const AudioClip* Mixer::CurrentMusic() const
{
    for (const MusicSlot& m : _music)
        if (m.active && !m.fadingOut) return m.clip.get();
    return nullptr;
}

void Mixer::CloseMusic(MusicSlot& m)
{
    if (m.decoder) stb_vorbis_close(m.decoder);  // frees nothing: its memory is the slot's own
    m.decoder = nullptr;
    m.clip.reset();
    m.active = false;
}

// Keeps the chunk's last frame as frame 0 (for interpolation) and decodes the next frames after it.
bool Mixer::RefillMusic(MusicSlot& m)
{
    const int channels = m.clip->Channels();
    float* chunk = m.chunk.data();
    float lastL = chunk[2 * (m.chunkFrames - 1)], lastR = chunk[2 * (m.chunkFrames - 1) + 1];
    chunk[0] = lastL;
    chunk[1] = lastR;
    m.position -= m.chunkFrames - 1;
    int got = 0;
    for (int attempt = 0; attempt < 2 && got == 0; ++attempt) {
        got = stb_vorbis_get_samples_float_interleaved(m.decoder, channels, chunk + 2, kStreamChunkFrames * channels);
        if (got == 0) {
            if (!m.loop || attempt == 1) break;
            stb_vorbis_seek_start(m.decoder);
        }
    }
    if (got <= 0) {
        m.ended = true;
        m.chunkFrames = 1;
        return false;
    }
    if (channels == 1) {
        // Spread mono in place, from the back so nothing is overwritten before it is read.
        for (int f = got - 1; f >= 0; --f) chunk[2 + 2 * f] = chunk[2 + 2 * f + 1] = chunk[2 + f];
    }
    m.chunkFrames = got + 1;
    return true;
}

void Mixer::MixMusic(MusicSlot& m, float* out, int frames)
{
    const double step = static_cast<double>(m.clip->SampleRate()) / _sampleRate * _busPitch[static_cast<size_t>(m.bus)];
    const float bus = _busGain[static_cast<size_t>(m.bus)];
    const float* chunk = m.chunk.data();
    for (int f = 0; f < frames; ++f) {
        while (static_cast<int>(m.position) + 1 >= m.chunkFrames) {
            if (m.ended || !RefillMusic(m)) break;
        }
        if (m.ended && static_cast<int>(m.position) + 1 >= m.chunkFrames) {
            m.active = false;
            return;
        }
        if (m.gain < m.targetGain) m.gain = std::min(m.targetGain, m.gain + m.gainStep);
        else if (m.gain > m.targetGain) m.gain = std::max(m.targetGain, m.gain - m.gainStep);
        int i = static_cast<int>(m.position);
        float t = static_cast<float>(m.position - i);
        float g = m.gain * bus;
        out[2 * f] += (chunk[2 * i] + (chunk[2 * i + 2] - chunk[2 * i]) * t) * g;
        out[2 * f + 1] += (chunk[2 * i + 1] + (chunk[2 * i + 3] - chunk[2 * i + 1]) * t) * g;
        m.position += step;
        if (m.fadingOut && m.gain <= 0.0f) {
            m.active = false;
            return;
        }
    }
}

// ---------------------------------------------------------------- the mix

void Mixer::Mix(float* out, int frames)
{
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    for (Voice& v : _voices)
        if (v.active) MixVoice(v, out, frames);
    for (MusicSlot& m : _music)
        if (m.active && m.decoder) MixMusic(m, out, frames);
    Limit(out, frames);
}

// A peak limiter: when the mix would pass the ceiling its gain drops at once to hold it there,
// then recovers over a fraction of a second, so a pile of loud hits never clips.
void Mixer::Limit(float* out, int frames)
{
    constexpr float kCeiling = 0.95f;
    for (int f = 0; f < frames; ++f) {
        float peak = std::max(std::fabs(out[2 * f]), std::fabs(out[2 * f + 1]));
        _limiterEnvelope = std::max(peak, _limiterEnvelope * _limiterRelease);
        if (_limiterEnvelope > kCeiling) {
            float g = kCeiling / _limiterEnvelope;
            out[2 * f] *= g;
            out[2 * f + 1] *= g;
        }
    }
}
