#pragma once
// AudioClip: a sound loaded from an Ogg Vorbis file (resources/<path>.ogg). Short clips are decoded
// once into samples; long ones (music) keep the compressed file and are decoded in chunks while
// they play (see Mixer). Immutable once loaded, shared between the voices that play it.

#include <memory>
#include <string>
#include <vector>

class Log;

class AudioClip {
public:
    // Clips longer than this stay compressed and stream.
    static constexpr float kStreamLongerThanSeconds = 4.0f;

    // Null (after a warning) when the file cannot be read or decoded.
    static std::shared_ptr<AudioClip> FromOggFile(const std::string& file, Log& log);
    static std::shared_ptr<AudioClip> FromOggBytes(std::vector<unsigned char> bytes, const std::string& shownName,
                                                   Log& log);
    // Decoded samples made in code (tests, tools); interleaved when stereo.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int sampleRate);

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    // Frames (one sample per channel) in the whole clip.
    int Frames() const { return _frames; }
    float Seconds() const { return _sampleRate > 0 ? static_cast<float>(_frames) / _sampleRate : 0.0f; }
    bool Streams() const { return !_compressed.empty(); }
    const std::vector<float>& Samples() const { return _samples; }
    const std::vector<unsigned char>& Compressed() const { return _compressed; }

private:
    int _channels = 1;
    int _sampleRate = 22050;
    int _frames = 0;
    std::vector<float> _samples;
    std::vector<unsigned char> _compressed;
};
