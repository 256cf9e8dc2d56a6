// The mixer: pitch, gain and buses, positional voices, the voice pool, stopping, the limiter.

#include "AudioTools.h"

#include <gtest/gtest.h>

using namespace audio_test;

namespace {

constexpr int kRate = 44100;

TEST(Mixer, VoicePitchAndBusPitchScaleTheFrequency)
{
    struct Case {
        float voicePitch, busPitch, factor;
    };
    // The two pitches multiply: 1.5 on the voice and 0.5 on the bus give 0.75, so the 440 Hz tone
    // is heard at 330 Hz. The clip is made at 22050 Hz and mixed at 44100, so the conversion of
    // rates is checked as well.
    for (Case c : {Case{1.0f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 2.0f}, Case{1.0f, 0.55f, 0.55f}, Case{1.5f, 0.5f, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << "voice " << c.voicePitch << " bus " << c.busPitch);
        Log log;
        Mixer mixer(kRate, log);
        mixer.SetBusPitch(2, c.busPitch);
        PlayOptions o;
        o.pitch = c.voicePitch;
        o.bus = 2;
        // At pitch 2 the one-second clip is used up in half a second, the whole length of the
        // pull; looping keeps a tone sounding whatever the pitch.
        o.loop = true;
        mixer.Play(Tone(440.0f, 1.0f), o);
        // Over half a second each counted rise is worth 2 Hz, so the tolerance of 4 allows for two
        // of them.
        EXPECT_NEAR(Pull(mixer, kRate / 2).Frequency(kRate), 440.0 * c.factor, 4.0);
    }
}

TEST(Mixer, PositionalVoicesFadeWithDistanceAndPanToTheirSide)
{
    // The listener at the origin, its right along +x; full gain up to 3 m, silent from 40 m.
    struct Case {
        const char* where;
        Vector3 position;
        float minLeft, maxLeft, minRight, maxRight;
    };
    const float full = 0.5f / std::sqrt(2.0f);  // the tone's own RMS
    // The limits are RMS levels as shares of the tone's own, about 0.354. At 10 m to one side the
    // near ear gets 0.2 to 0.3 of it and the far ear at most 0.105; straight ahead both ears share
    // the same limits.
    const Case cases[] = {
        {"close in front", {0, 0, 2}, 0.95f * full, 1.01f * full, 0.95f * full, 1.01f * full},
        {"to the right", {10, 0, 0}, 0.0f, 0.3f * 0.35f * full, 0.2f * full, 0.3f * full},
        {"to the left", {-10, 0, 0}, 0.2f * full, 0.3f * full, 0.0f, 0.3f * 0.35f * full},
        {"far ahead", {0, 0, 30}, 0.01f * full, 0.1f * full, 0.01f * full, 0.1f * full},
        {"beyond hearing", {0, 0, 45}, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Log log;
        Mixer mixer(kRate, log);
        PlayOptions o;
        o.spatial = true;
        o.position = c.position;
        o.loop = true;
        mixer.Play(Tone(440.0f, 1.0f), o);
        // A quarter of a second holds 110 whole cycles of 440 Hz, so no partial cycle skews the
        // RMS.
        Pulled p = Pull(mixer, kRate / 4);
        EXPECT_GE(p.Rms(0), c.minLeft);
        EXPECT_LE(p.Rms(0), c.maxLeft);
        EXPECT_GE(p.Rms(1), c.minRight);
        EXPECT_LE(p.Rms(1), c.maxRight);
    }
}

TEST(Mixer, AVoiceFollowsItsMovingSource)
{
    Log log;
    Mixer mixer(kRate, log);
    PlayOptions o;
    o.spatial = true;
    o.position = {0, 0, 35};
    o.loop = true;
    VoiceId id = mixer.Play(Tone(300.0f, 1.0f), o);
    float far = Pull(mixer, 4096).Rms(0);
    mixer.SetPosition(id, {0, 0, 4});
    Pull(mixer, 4096);  // the gain glides over one block
    float near = Pull(mixer, 4096).Rms(0);
    EXPECT_GT(near, 5.0f * far);
}

TEST(Mixer, AMutedBusIsSilentAndAVoiceEndsWithItsClip)
{
    Log log;
    Mixer mixer(kRate, log);
    mixer.SetBusGain(1, 0.0f);
    PlayOptions muted;
    muted.bus = 1;
    muted.loop = true;
    mixer.Play(Tone(440.0f, 1.0f), muted);
    EXPECT_EQ(Pull(mixer, 4096).Peak(), 0.0f);

    mixer.SetBusGain(1, 1.0f);
    mixer.Stop(VoiceId{});  // an empty id does nothing
    Log log2;
    Mixer once(kRate, log2);
    VoiceId id = once.Play(Tone(440.0f, 0.1f), {});
    EXPECT_TRUE(once.IsPlaying(id));
    // The clip lasts 0.1 s, 4410 frames at this rate, and the pull is twice that. The check for
    // silence starts at frame 4412, two frames after the nominal end.
    Pulled p = Pull(once, kRate / 5);
    EXPECT_GT(p.Rms(0, 0, kRate / 20), 0.3f);
    EXPECT_EQ(p.Rms(0, kRate / 10 + 2), 0.0f) << "nothing after the clip's end";
    EXPECT_FALSE(once.IsPlaying(id));
    once.ReleaseFinished();
    EXPECT_EQ(once.PlayingVoices(), 0);
}

TEST(Mixer, AFullPoolGivesWayOldestFirstButKeepsItsLoops)
{
    Log log;
    Mixer mixer(kRate, log);
    PlayOptions loop;
    loop.loop = true;
    VoiceId whirr = mixer.Play(Tone(200.0f, 1.0f, 0.01f), loop);
    std::vector<VoiceId> shots;
    // The loop holds one place, which leaves kMaxVoices - 1 for the shots. With kMaxVoices + 8 of
    // them, nine have to give way, the first one among them.
    for (int i = 0; i < Mixer::kMaxVoices + 8; ++i) shots.push_back(mixer.Play(Tone(300.0f, 1.0f, 0.01f), {}));
    EXPECT_EQ(mixer.PlayingVoices(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(whirr));
    EXPECT_FALSE(mixer.IsPlaying(shots.front())) << "the oldest shot made room";
    EXPECT_TRUE(mixer.IsPlaying(shots.back()));
    // An id of a voice that was reused names nothing any more.
    mixer.SetGain(shots.front(), 5.0f);
    EXPECT_FALSE(mixer.IsPlaying(shots.front()));
}

TEST(Mixer, StopFadesOutWithoutAClick)
{
    Log log;
    Mixer mixer(kRate, log);
    PlayOptions o;
    o.loop = true;
    // A constant level has no steps of its own, so whatever jump shows up in the output comes from
    // the stop.
    VoiceId id = mixer.Play(Constant(0.8f, 0.5f), o);
    Pull(mixer, 256);
    mixer.Stop(id);
    Pulled p = Pull(mixer, 2048);
    // Starts with the step from the level before the stop to the first frame after it, which the
    // loop over the new frames would miss.
    float biggestStep = std::fabs(p.left[0] - 0.8f);
    for (size_t i = 1; i < p.left.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(p.left[i] - p.left[i - 1]));
    // Coming down from 0.8 in steps smaller than 0.01 takes more than 80 frames, so a sudden cut
    // fails here.
    EXPECT_LT(biggestStep, 0.01f);
    EXPECT_EQ(p.left.back(), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, SixteenLoudVoicesAreHeldBelowFullScaleAndAQuietOneIsLeftAlone)
{
    Log log;
    Mixer mixer(kRate, log);
    // The tones run from 220 to 775 Hz at amplitude 0.9, so their sum could reach 14.4 if nothing
    // held it back.
    for (int i = 0; i < 16; ++i) mixer.Play(Tone(220.0f + 37.0f * i, 1.0f, 0.9f), {});
    Pulled loud = Pull(mixer, kRate / 4);
    // The lower bound catches a limiter that turns the mix down too far; the 1e-6 below is room
    // for float rounding at the 0.95 ceiling.
    EXPECT_GT(loud.Peak(), 0.9f);
    EXPECT_LE(loud.Peak(), 0.95f + 1e-6f);

    Mixer quiet(kRate, log);
    quiet.Play(Tone(440.0f, 1.0f, 0.8f), {});
    EXPECT_NEAR(Pull(quiet, kRate / 4).Peak(), 0.8f, 0.01f) << "below the ceiling nothing changes";
}

TEST(Mixer, RefusesWhatItCannotPlay)
{
    Log log;
    Mixer mixer(kRate, log);
    EXPECT_FALSE(mixer.Play(nullptr, {}));
    EXPECT_FALSE(mixer.PlayMusic(Tone(440.0f, 0.5f), 1.0f, true, 0.0f, 1)) << "a decoded clip does not stream";
    EXPECT_EQ(mixer.CurrentMusic(), nullptr);
    // A mixer that has refused everything still delivers its frames, all of them zero.
    EXPECT_EQ(Pull(mixer, 512).Peak(), 0.0f);
}

}  // namespace
