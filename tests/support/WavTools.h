#pragma once
// Reading and measuring the 16-bit stereo WAV files the game writes with --audio-out: tests listen
// by measuring loudness over stretches of time and pitch by counting zero crossings.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> left, right;

    size_t Frames() const { return left.size(); }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(left.size()) / sampleRate : 0.0; }

    // Loudest sample of either channel in [from, to) seconds.
    float Peak(double from, double to) const
    {
        float peak = 0.0f;
        for (size_t i = Index(from); i < Index(to); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        return peak;
    }
    // Root mean square of one channel (0 left, 1 right) in [from, to) seconds.
    float Rms(double from, double to, int channel = 0) const
    {
        const std::vector<float>& c = channel == 0 ? left : right;
        double sum = 0.0;
        size_t a = Index(from), b = Index(to);
        for (size_t i = a; i < b; ++i) sum += static_cast<double>(c[i]) * c[i];
        return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
    }
    // Rising zero crossings per second of the left channel in [from, to): the frequency of a tone.
    double Frequency(double from, double to) const
    {
        int rises = 0;
        size_t a = Index(from), b = Index(to);
        for (size_t i = a + 1; i < b; ++i) rises += left[i - 1] < 0.0f && left[i] >= 0.0f ? 1 : 0;
        return b > a ? rises * sampleRate / static_cast<double>(b - a) : 0.0;
    }
    // The first time from `from` on at which a sample reaches `level`, or a negative number.
    double Onset(double from, float level) const
    {
        for (size_t i = Index(from); i < left.size(); ++i)
            if (std::fabs(left[i]) >= level || std::fabs(right[i]) >= level) return static_cast<double>(i) / sampleRate;
        return -1.0;
    }

private:
    size_t Index(double seconds) const
    {
        if (seconds <= 0.0) return 0;
        return std::min(left.size(), static_cast<size_t>(seconds * sampleRate));
    }
};

// Empty (sampleRate 0) when the file is missing or not a 16-bit PCM WAV file.
inline WavSound ReadWav(const std::string& path)
{
    WavSound out;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return out;
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (u16(20) != 1 || u16(34) != 16) return out;
    int channels = static_cast<int>(u16(22));
    uint32_t dataBytes = u32(40);
    if (channels < 1 || std::memcmp(bytes.data() + 36, "data", 4) != 0 || 44 + dataBytes > bytes.size()) return out;
    out.sampleRate = static_cast<int>(u32(24));
    out.channels = channels;
    size_t frames = dataBytes / (2u * static_cast<uint32_t>(channels));
    out.left.resize(frames);
    out.right.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        auto sample = [&](int c) {
            return static_cast<int16_t>(u16(44 + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2)) / 32768.0f;
        };
        out.left[f] = sample(0);
        out.right[f] = sample(channels > 1 ? 1 : 0);
    }
    return out;
}
