/*
 * Loads Ogg Vorbis data or ready-made samples into an AudioClip that Mixer can play. FromOggFile
 * reads the whole file and passes its bytes to FromOggBytes, which opens a decoder, checks the
 * format and picks one of two forms by length. A short clip ends up with only decoded samples, a
 * long one with only compressed bytes, and Streams() tells them apart.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

std::shared_ptr<AudioClip> AudioClip::FromOggFile(const std::string& file, Log& log)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Warning("Cannot read the sound file {}", file);
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromOggBytes(std::move(bytes), file, log);
}

std::shared_ptr<AudioClip> AudioClip::FromOggBytes(std::vector<unsigned char> bytes, const std::string& shownName,
                                                   Log& log)
{
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) {
        log.Warning("The sound file {} is not Ogg Vorbis (stb_vorbis error {})", shownName, error);
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    auto clip = std::make_shared<AudioClip>();
    clip->_channels = info.channels >= 2 ? 2 : 1;
    clip->_sampleRate = static_cast<int>(info.sample_rate);
    clip->_frames = static_cast<int>(stb_vorbis_stream_length_in_samples(v));
    // The channel count was already clamped to 1 or 2 above, so this tests the stream's own count:
    // a six-channel file is refused here.
    if (info.channels < 1 || info.channels > 2 || clip->_sampleRate <= 0 || clip->_frames <= 0) {
        log.Warning("The sound file {} has {} channels at {} Hz and {} frames; only mono or stereo sounds play",
                    shownName, info.channels, info.sample_rate, clip->_frames);
        stb_vorbis_close(v);
        return nullptr;
    }
    // Exactly 4 seconds is still decoded whole. The decoder reads straight from bytes, so it is
    // closed before they move into the clip.
    if (clip->Seconds() > kStreamLongerThanSeconds) {
        stb_vorbis_close(v);
        clip->_compressed = std::move(bytes);
        return clip;
    }
    // Sized in floats, not frames: 3 seconds of stereo at 44100 Hz is 132300 frames and 264600
    // floats.
    clip->_samples.resize(static_cast<size_t>(clip->_frames) * clip->_channels);
    int got = stb_vorbis_get_samples_float_interleaved(v, clip->_channels, clip->_samples.data(),
                                                       static_cast<int>(clip->_samples.size()));
    stb_vorbis_close(v);
    // Fewer frames may decode than the stream declared. Mixer indexes samples up to Frames(), so
    // both must shrink together.
    clip->_frames = got;
    clip->_samples.resize(static_cast<size_t>(got) * clip->_channels);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels, int sampleRate)
{
    auto clip = std::make_shared<AudioClip>();
    clip->_channels = channels >= 2 ? 2 : 1;
    clip->_sampleRate = sampleRate;
    clip->_frames = static_cast<int>(samples.size() / clip->_channels);
    clip->_samples = std::move(samples);
    return clip;
}
