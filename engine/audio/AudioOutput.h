#pragma once
// AudioOutput: where the mix goes. One seam, three outputs: the sound device (SDL2's audio, which
// also drives Web Audio in the browser build), a null output (no device: headless runs, CI) and a
// WAV file (tests listen to what a run played). The device pulls the mix from its own thread when
// it needs it; the WAV file mixes on the main thread, exactly as much as the frame's real time, so
// a headless run writes the same file every time.
//
// Lifetime: made by AudioSystem after its Mixer, destroyed before it. Lock/Unlock guard every
// mixer call made on the main thread.

#include <memory>
#include <string>

class Log;
class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* Name() const = 0;
    virtual void Lock() {}
    virtual void Unlock() {}
    // After each frame, with the run's real time so far (seconds).
    virtual void AfterFrame(double /*realTime*/) {}
};

// Opens the default sound device for `mixer`; nullptr (after an information line) when there is none.
std::unique_ptr<AudioOutput> CreateDeviceAudioOutput(Mixer& mixer, Log& log);
std::unique_ptr<AudioOutput> CreateNullAudioOutput();
// nullptr (after a warning) when the file cannot be written.
std::unique_ptr<AudioOutput> CreateWavFileAudioOutput(Mixer& mixer, const std::string& path, Log& log);

// Holds the output's lock for a scope.
class AudioLock {
public:
    explicit AudioLock(AudioOutput& output) : _output(output) { _output.Lock(); }
    ~AudioLock() { _output.Unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    AudioOutput& _output;
};
