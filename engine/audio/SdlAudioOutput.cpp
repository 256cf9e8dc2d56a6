/*
 * Opens a playback device through SDL and lets SDL's callback pull the mix straight into the
 * device's buffer. The factory starts the audio subsystem if nobody has, opens the device and
 * hands both to the output object, which gives them back when destroyed. Lock and Unlock take the
 * same device lock SDL holds around the callback, so mixer calls made between them cannot overlap
 * a Mix.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace {

// SDL calls this on its audio thread with the device locked.
void PullMix(void* mixer, Uint8* stream, int bytes)
{
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// The sound device through SDL2: float stereo at the mixer's rate (SDL converts if the device
// wants another).
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, bool ownsSubsystem) : _device(device), _ownsSubsystem(ownsSubsystem) {}
    ~SdlAudioOutput() override
    {
        // Closing the device ends the callbacks, so the mixer has to live at least until here.
        SDL_CloseAudioDevice(_device);
        if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* Name() const override { return "device"; }
    void Lock() override { SDL_LockAudioDevice(_device); }
    void Unlock() override { SDL_UnlockAudioDevice(_device); }

private:
    SDL_AudioDeviceID _device;
    bool _ownsSubsystem;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateDeviceAudioOutput(Mixer& mixer, Log& log)
{
    bool ownsSubsystem = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log.Info("No sound: {}", SDL_GetError());
            return nullptr;
        }
        ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms at 44.1 kHz
    want.callback = &PullMix;
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        log.Info("No sound device: {}", SDL_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    log.Info("Sound on {} at {} Hz", driver ? driver : "an unnamed driver", got.freq);
    // SDL opens a device paused; the callback starts only with this call.
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioOutput>(device, ownsSubsystem);
}
