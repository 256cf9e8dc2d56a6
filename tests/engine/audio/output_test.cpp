// Where the mix goes: a WAV file of exactly the run's time, the null output when there is no
// device, and the system that places the listener and moves the sources' voices.

#include "AudioTools.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WavTools.h"

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace audio_test;

namespace {

TEST(WavFileOutput, WritesExactlyTheRunsTimeOfTheMix)
{
    TempFolder folder("legwork-audio");
    std::string path = (folder / "out.wav").string();
    Log log;
    {
        Mixer mixer(44100, log);
        auto output = CreateWavFileAudioOutput(mixer, path, log);
        ASSERT_NE(output, nullptr);
        mixer.Play(Tone(440.0f, 0.2f), {});
        for (int frame = 1; frame <= 30; ++frame) output->AfterFrame(frame / 60.0);
    }
    WavSound wav = ReadWav(path);
    ASSERT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.Frames(), 22050u);
    EXPECT_NEAR(wav.Frequency(0.0, 0.19), 440.0, 6.0);
    EXPECT_EQ(wav.Peak(0.21, 0.5), 0.0f);
}

TEST(AudioSystem, FallsBackToSilenceWithoutADeviceOrAFile)
{
    // No such driver: the device cannot open, which is a plain fact of the machine, not an error.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    LogCapture capture(world.GetLog());
    AudioSystem device(world, AudioOutputKind::Device);
    EXPECT_STREQ(device.OutputName(), "none");
    EXPECT_EQ(capture.Warnings(), 0);
    unsetenv("SDL_AUDIODRIVER");

    AudioSystem file(world, AudioOutputKind::WavFile, "/no/such/folder/out.wav");
    EXPECT_STREQ(file.OutputName(), "none");
    EXPECT_EQ(capture.Warnings(), 1) << "a file asked for and not written is worth a warning";
    // Playing into the null output is harmless.
    EXPECT_TRUE(file.Play(Tone(440.0f, 0.1f)));
}

TEST(AudioSystem, HearsASourceFromTheListenersSideAndPausesWithTheApp)
{
    TempFolder folder("legwork-audio");
    std::string path = (folder / "world.wav").string();
    {
        ManualClock clock;
        World world(clock);
        auto& audio = world.AddSystem<AudioSystem>(world, AudioOutputKind::WavFile, path);
        GameObject& camera = world.CreateObject("Camera");
        camera.AddComponent<AudioListener>();
        GameObject& saw = world.CreateObject("Saw");
        saw.GetTransform().SetPosition({-8, 0, 0});  // on the listener's left
        auto& source = saw.AddComponent<AudioSource>();
        source.SetClip(Asset<AudioClip>("tone", Tone(300.0f, 0.5f)));
        source.SetLoop(true);
        source.SetSpatial(true, 3.0f, 40.0f);
        auto frame = [&] {
            clock.Advance(1.0 / 60.0);
            world.RunFrame();
        };
        for (int i = 0; i < 30; ++i) frame();  // 0.5 s on the left
        saw.GetTransform().SetPosition({8, 0, 0});
        for (int i = 0; i < 30; ++i) frame();  // 0.5 s on the right
        world.SetApplicationPaused(true);
        for (int i = 0; i < 30; ++i) frame();  // 0.5 s in the background
        world.SetApplicationPaused(false);
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_EQ(audio.BusGain(0), 1.0f);
        VoiceId whirr = source.Voice();
        EXPECT_TRUE(audio.IsPlaying(whirr));
        world.Destroy(saw);
        frame();
        EXPECT_FALSE(audio.IsPlaying(whirr)) << "the sound goes with its object";
    }
    WavSound wav = ReadWav(path);
    ASSERT_GT(wav.Seconds(), 1.99);
    EXPECT_GT(wav.Rms(0.1, 0.45, 0), 2.0f * wav.Rms(0.1, 0.45, 1)) << "left";
    EXPECT_GT(wav.Rms(0.6, 0.95, 1), 2.0f * wav.Rms(0.6, 0.95, 0)) << "right";
    EXPECT_EQ(wav.Peak(1.05, 1.45), 0.0f) << "silent in the background";
    EXPECT_GT(wav.Rms(1.6, 1.95, 1), 0.05f) << "heard again on return";
}

TEST(ImpactSound, HarderHitsAreLouderAndSoftOnesSilent)
{
    ManualClock clock;
    World world(clock);
    auto& impact = world.CreateObject("Crate").AddComponent<ImpactSound>();
    // The defaults: silent below 1.5 m/s, full from 8.
    EXPECT_EQ(impact.GainFor(1.0f), 0.0f);
    EXPECT_NEAR(impact.GainFor(1.5f), 0.25f, 1e-5f);
    EXPECT_GT(impact.GainFor(5.0f), impact.GainFor(3.0f));
    EXPECT_NEAR(impact.GainFor(8.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(impact.GainFor(30.0f), 1.0f, 1e-5f);
}

}  // namespace
