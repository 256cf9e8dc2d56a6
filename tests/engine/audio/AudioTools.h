/*
 * Builds mono clips from computed samples and pulls the mix out by hand, so that a test decides
 * how many frames are mixed and when. A test plays a Tone or Constant on a Mixer, calls Pull, and
 * measures the Pulled it gets back. Playback state stays in the mixer, so a second Pull carries on
 * where the first ended.
 */
#pragma once
// Clips made in code and a mixer pulled by hand, for the audio tests.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <cmath>
#include <memory>
#include <vector>

namespace audio_test {

inline std::shared_ptr<const AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f, int rate = 22050)
{
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    return AudioClip::FromSamples(std::move(s), 1, rate);
}

inline std::shared_ptr<const AudioClip> Constant(float value, float seconds, int rate = 22050)
{
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * rate), value), 1, rate);
}

// Stereo frames pulled from the mixer, split per channel.
struct Pulled {
    std::vector<float> left, right;

    // Measures the half-open range [from, to), with to cut to the length, so the default reaches
    // the end. An empty range gives 0 and avoids a division by zero.
    float Rms(int channel, size_t from = 0, size_t to = SIZE_MAX) const
    {
        const std::vector<float>& c = channel == 0 ? left : right;
        to = std::min(to, c.size());
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(c[i]) * c[i];
        return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
    }
    float Peak() const
    {
        float p = 0.0f;
        for (size_t i = 0; i < left.size(); ++i) p = std::max({p, std::fabs(left[i]), std::fabs(right[i])});
        return p;
    }
    // Counts upward zero crossings on the left channel, one per cycle of a plain tone: 220 rises
    // in 22050 frames at 44100 Hz give 440 Hz, and one rise more or less shifts that by 2 Hz.
    double Frequency(int sampleRate) const
    {
        int rises = 0;
        for (size_t i = 1; i < left.size(); ++i) rises += left[i - 1] < 0.0f && left[i] >= 0.0f ? 1 : 0;
        return left.empty() ? 0.0 : rises * static_cast<double>(sampleRate) / static_cast<double>(left.size());
    }
};

inline Pulled Pull(Mixer& mixer, int frames, int block = 512)
{
    Pulled out;
    std::vector<float> buffer(2 * static_cast<size_t>(block));
    while (frames > 0) {
        // The last block may be short: 1300 frames are mixed as 512, 512 and 276.
        int n = std::min(block, frames);
        mixer.Mix(buffer.data(), n);
        for (int f = 0; f < n; ++f) {
            out.left.push_back(buffer[2 * static_cast<size_t>(f)]);
            out.right.push_back(buffer[2 * static_cast<size_t>(f) + 1]);
        }
        frames -= n;
    }
    return out;
}

}  // namespace audio_test
