/*
 * Writes the mix to disk as 16-bit PCM. The factory opens the file and the output object owns it
 * from then on. The constructor puts down a header with empty sizes, AfterFrame appends samples
 * until the file has caught up with the time it is given, and the destructor rewrites the header
 * with the final sizes before closing.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// WAV numbers are little-endian; shifting the bytes out gives that order on any machine.
void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutU16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// A 16-bit stereo WAV file of everything the run played, mixed on the main thread after each
// frame: exactly as many frames as the run's real time holds, so a headless run at a fixed step
// writes the same file every time. The header's sizes are filled in when the file closes.
class WavFileAudioOutput final : public AudioOutput {
public:
    static constexpr int kBlockFrames = 1024;

    WavFileAudioOutput(Mixer& mixer, std::FILE* file, std::string path, Log& log)
        : _mixer(mixer), _file(file), _path(std::move(path)), _log(log)
    {
        _mixBuffer.resize(2 * kBlockFrames);
        _pcm.resize(2 * kBlockFrames);
        WriteHeader();
    }
    ~WavFileAudioOutput() override
    {
        WriteHeader();
        if (std::fclose(_file) != 0) _log.Warning("Could not finish the sound file {}", _path);
    }
    const char* Name() const override { return "WAV file"; }

    void AfterFrame(double realTime) override
    {
        // `realTime` is the total since the start, not one frame's step, so rounding never adds up
        // over a run. At 44100 Hz, 0.1 s makes 4410 frames due: four blocks of 1024, then one of
        // 314. A call whose time has not moved on writes nothing.
        auto due = static_cast<uint64_t>(std::llround(std::max(0.0, realTime) * _mixer.SampleRate()));
        while (_written < due) {
            int frames = static_cast<int>(std::min<uint64_t>(kBlockFrames, due - _written));
            _mixer.Mix(_mixBuffer.data(), frames);
            for (int i = 0; i < 2 * frames; ++i) {
                // The clamp keeps the scaled value within -32767 to 32767, which fits an int16_t.
                float v = std::clamp(_mixBuffer[static_cast<size_t>(i)], -1.0f, 1.0f);
                _pcm[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 32767.0f));
            }
            if (std::fwrite(_pcm.data(), sizeof(int16_t), 2 * static_cast<size_t>(frames), _file) !=
                2 * static_cast<size_t>(frames)) {
                if (!_failed) _log.Warning("Could not write the sound file {}", _path);
                _failed = true;
            }
            // Counted even when the write failed; otherwise the loop would never end on a full
            // disk.
            _written += static_cast<uint64_t>(frames);
        }
    }

private:
    // Runs twice: first to reserve the 44 bytes ahead of the samples, then to overwrite them in
    // place. The seek back to the end lets samples follow the header.
    void WriteHeader()
    {
        unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
        uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(_written * 4, 0xFFFFFFF0u));
        // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
        PutU32(h + 4, 36 + data);
        PutU32(h + 16, 16);
        PutU16(h + 20, 1);  // PCM
        PutU16(h + 22, 2);
        PutU32(h + 24, static_cast<uint32_t>(_mixer.SampleRate()));
        PutU32(h + 28, static_cast<uint32_t>(_mixer.SampleRate()) * 4);
        PutU16(h + 32, 4);
        PutU16(h + 34, 16);
        h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
        PutU32(h + 40, data);
        std::fseek(_file, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, _file);
        std::fseek(_file, 0, SEEK_END);
    }

    Mixer& _mixer;
    std::FILE* _file;
    std::string _path;
    Log& _log;
    std::vector<float> _mixBuffer;
    std::vector<int16_t> _pcm;
    uint64_t _written = 0;
    bool _failed = false;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateWavFileAudioOutput(Mixer& mixer, const std::string& path, Log& log)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log.Warning("Cannot write the sound file {}", path);
        return nullptr;
    }
    return std::make_unique<WavFileAudioOutput>(mixer, file, path, log);
}
