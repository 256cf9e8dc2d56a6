// Clips from Ogg files (the shipped sounds among them) and music streamed from them.

#include "AudioTools.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

using namespace audio_test;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(LEGWORK_CONTENT_DIR) / "resources" / "Sounds";

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The whole file decoded at once, as the reference for what streaming must give.
std::vector<float> DecodeAll(const std::filesystem::path& file)
{
    std::vector<unsigned char> bytes = ReadBytes(file);
    int channels = 0, rate = 0;
    short* samples = nullptr;
    // The decoder allocates the sample buffer, which is why it is freed below. On failure the
    // frame count is negative, the loop does not run and the result is empty.
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
    std::vector<float> out;
    // Steps a whole frame at a time and so keeps only the first channel. Dividing by 32768 maps
    // the 16-bit range into -1 to just under 1.
    for (int i = 0; i < frames * channels; i += channels) out.push_back(samples[i] / 32768.0f);
    free(samples);
    return out;
}

TEST(AudioClip, BadFilesGiveNoClipAndAWarning)
{
    Log log;
    log.SetConsole(false);
    LogCapture capture(log);
    EXPECT_EQ(AudioClip::FromOggFile((kSounds / "NoSuchSound.ogg").string(), log), nullptr);
    // These bytes open with the Ogg page signature but stop long before a full header, so a check
    // of the signature alone would not catch them.
    EXPECT_EQ(AudioClip::FromOggBytes({'O', 'g', 'g', 'S', 0, 1, 2, 3}, "broken.ogg", log), nullptr);
    EXPECT_EQ(AudioClip::FromOggBytes({}, "empty.ogg", log), nullptr);
    // One warning for each of the three failures: the missing file, the broken bytes and the empty
    // ones.
    EXPECT_EQ(capture.Warnings(), 3);
}

TEST(AudioClip, ShippedSoundsAreSmallMonoAndNeverClip)
{
    Log log;
    uintmax_t total = 0;
    int music = 0, effects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        total += entry.file_size();
        auto clip = AudioClip::FromOggFile(entry.path().string(), log);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 22050);
        // The file's name decides what is expected of it: a stem ending in "Music" must stream,
        // and everything else counts as an effect.
        bool isMusic = entry.path().stem().string().ends_with("Music");
        EXPECT_EQ(clip->Streams(), isMusic) << "music streams, effects are decoded once";
        (isMusic ? music : effects)++;
        float peak = 0.0f;
        // A streaming clip is decoded separately here to find its peak, while an effect's samples
        // are read from the clip. The chosen vector lives until the loop ends.
        for (float s : isMusic ? DecodeAll(entry.path()) : clip->Samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f) << "audible";
        EXPECT_LT(peak, 0.99f) << "no clipping";
    }
    // The counts also keep the test honest: with no Ogg files in the folder, the loop above would
    // check nothing.
    EXPECT_EQ(music, 3);
    EXPECT_GE(effects, 11);
    EXPECT_LT(total, 600u * 1024u) << "the sound budget of the web package";
}

TEST(Music, StreamsTheWholeClipAndLoopsWithoutAJump)
{
    // At the clip's own rate nothing is resampled, so the stream must give the decoded samples
    // exactly, across the loop's seam too.
    for (const char* name : {"DanceMusic", "MenuMusic", "PlayMusic"}) {
        SCOPED_TRACE(name);
        std::filesystem::path file = kSounds / (std::string(name) + ".ogg");
        std::vector<float> reference = DecodeAll(file);
        // More than 88200 samples, four seconds at 22050 Hz. It also keeps n - 3000 below from
        // wrapping round, since n is unsigned.
        ASSERT_GT(reference.size(), 22050u * 4);
        Log log;
        auto clip = AudioClip::FromOggFile(file.string(), log);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(static_cast<size_t>(clip->Frames()), reference.size());

        Mixer mixer(clip->SampleRate(), log);
        ASSERT_TRUE(mixer.PlayMusic(clip, 1.0f, true, 0.0f, 1));
        EXPECT_EQ(mixer.CurrentMusic(), clip.get());
        const size_t n = reference.size();
        // Runs 3000 frames past the end, so the pull crosses the loop's seam.
        Pulled p = Pull(mixer, static_cast<int>(n + 3000), 700);
        float worst = 0.0f;
        // Looks at 3000 frames on each side of the seam. The modulo wraps the reference as the
        // loop should: frame n + 5 is compared with reference[5].
        for (size_t i = n - 3000; i < n + 3000; ++i) worst = std::max(worst, std::fabs(p.left[i] - reference[i % n]));
        EXPECT_LT(worst, 1e-4f);
        // The piece itself joins smoothly: the step over the seam is like the steps inside it.
        float biggestInside = 0.0f;
        // The largest step between neighbouring samples within the piece is the yardstick for the
        // step from its last sample back to its first.
        for (size_t i = 1; i < n; ++i) biggestInside = std::max(biggestInside, std::fabs(reference[i] - reference[i - 1]));
        EXPECT_LE(std::fabs(reference[0] - reference[n - 1]), biggestInside);
    }
}

TEST(Music, ANewPieceFadesInAsTheOldOneFadesOut)
{
    Log log;
    auto menu = AudioClip::FromOggFile((kSounds / "MenuMusic.ogg").string(), log);
    auto play = AudioClip::FromOggFile((kSounds / "PlayMusic.ogg").string(), log);
    ASSERT_TRUE(menu && play);
    Mixer mixer(44100, log);
    mixer.PlayMusic(menu, 1.0f, true, 0.0f, 1);
    Pull(mixer, 44100);
    EXPECT_TRUE(mixer.PlayMusic(menu, 1.0f, true, 1.0f, 1)) << "the same piece keeps playing";
    EXPECT_EQ(mixer.CurrentMusic(), menu.get());
    mixer.PlayMusic(play, 1.0f, true, 0.5f, 1);
    // The new piece is the current one at once, although the old one still has half a second of
    // fading to do.
    EXPECT_EQ(mixer.CurrentMusic(), play.get());
    Pulled fade = Pull(mixer, 44100);
    // The first 4410 frames are 0.1 s, well inside the 0.5 s crossfade, where a mixer that let one
    // piece end before starting the next could fall silent.
    EXPECT_GT(fade.Rms(0, 0, 4410), 0.01f) << "no gap between the pieces";
    mixer.StopMusic(0.2f);
    // Stopping clears the current piece immediately; the sound itself takes 0.2 s to fade.
    EXPECT_EQ(mixer.CurrentMusic(), nullptr);
    Pulled after = Pull(mixer, 44100);
    // The fade is over after 8820 frames, so from frame 22050 on the output must be exactly zero.
    EXPECT_EQ(after.Rms(0, 22050), 0.0f);
    mixer.ReleaseFinished();
}

TEST(Music, AMusicBusCanBeMuted)
{
    Log log;
    auto menu = AudioClip::FromOggFile((kSounds / "MenuMusic.ogg").string(), log);
    Mixer mixer(44100, log);
    mixer.SetBusGain(1, 0.0f);
    mixer.PlayMusic(menu, 1.0f, true, 0.0f, 1);
    EXPECT_EQ(Pull(mixer, 8192).Peak(), 0.0f);
}

}  // namespace
