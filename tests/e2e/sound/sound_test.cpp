// The game heard through its WAV output (--audio-out): its sounds come at the frames of their
// events, the settings' switches silence them, and slow motion pitches the falling objects down.

#include "../flow/GameFixture.h"

#include "engine/app/Haptics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/core/InputEvents.h"
#include "game/enemies/EnemyView.h"
#include "game/sound/SoundBus.h"
#include "tests/support/WavTools.h"

#include <cmath>

namespace {

class Heard : public e2e::GameFixture {
protected:
    std::string wavPath;

    void SetUp() override
    {
        GameFixture::SetUp();
        wavPath = (folder / "heard.wav").string();
        options.audioOutPath = wavPath;
    }

    double Now() const { return world->GetTime().RealTimeExact(); }
    AudioSystem& Audio() const { return *world->GetSystem<AudioSystem>(); }
    GameEvents& Events() const { return *GameEvents::Current; }

    // Ends the run (the WAV file is finished when the game closes) and reads what it played.
    WavSound Finish()
    {
        log.reset();
        world.reset();
        return ReadWav(wavPath);
    }

    static std::shared_ptr<const AudioClip> Tone(float hz, float seconds)
    {
        std::vector<float> s(static_cast<size_t>(seconds * 22050));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / 22050.0f);
        return AudioClip::FromSamples(std::move(s), 1, 22050);
    }
};

TEST_F(Heard, CoinsAndAKickSoundAtTheirFramesAndQuickCoinsRiseInPitch)
{
    Seed([](KeyValueStore& s) { s.SetInt(GameSettings::MusicKey, 0); });  // effects only
    Start();
    ASSERT_NE(GameEvents::Current, nullptr);
    Tap("PLAY");
    Frames(30);

    const double firstCoin = Now();
    Events().AddMoney(0);
    Frames(12);
    const double secondCoin = Now();
    Events().AddMoney(0);
    Frames(60);

    EnemyView* enemy = world->FindObjectOfType<EnemyView>();
    ASSERT_NE(enemy, nullptr) << "Level0 has opponents";
    const double kick = Now();
    Events().PlayerAttackStart();
    Events().EnemyGetDamage(*enemy);  // what the kicking leg raises
    Frames(30);
    EXPECT_EQ(world->GetSystem<Haptics>()->Requests(), 1) << "a kick is felt";

    WavSound wav = Finish();
    ASSERT_GT(wav.Seconds(), kick + 0.4);
    struct Event {
        const char* what;
        double at;
        bool afterQuiet;  // the second coin comes while the first still rings
    };
    for (Event e : {Event{"first coin", firstCoin, true}, Event{"second coin", secondCoin, false}, Event{"kick", kick, true}}) {
        SCOPED_TRACE(e.what);
        float rise = e.afterQuiet ? 4.0f : 1.3f;
        EXPECT_GT(wav.Rms(e.at, e.at + 0.05), rise * wav.Rms(e.at - 0.05, e.at) + 0.01f) << "a fresh sound from its frame";
        if (!e.afterQuiet) continue;
        double onset = wav.Onset(e.at - 0.1, 0.1f);
        EXPECT_GE(onset, e.at - 1e-3) << "nothing before the event";
        EXPECT_LE(onset, e.at + 1.0 / 60.0) << "within its frame";
    }
    // The chime's first note, B5, and a semitone higher for the coin that came quickly after.
    double first = wav.Frequency(firstCoin, firstCoin + 0.06), second = wav.Frequency(secondCoin, secondCoin + 0.06);
    EXPECT_NEAR(first, 987.8, 25.0);
    EXPECT_NEAR(second / first, std::pow(2.0, 1.0 / 12.0), 0.02);
}

TEST_F(Heard, SwitchedOffSoundAndMusicAreSilenceAndVibrationOffIsStill)
{
    Seed([](KeyValueStore& s) {
        s.SetInt(GameSettings::SoundKey, 0);
        s.SetInt(GameSettings::MusicKey, 0);
        s.SetInt(GameSettings::VibrationKey, 0);
    });
    Start();
    Tap("PLAY");
    Frames(20);
    Events().AddMoney(0);
    Events().PlayerGetHit();
    Frames(90);
    EXPECT_EQ(world->GetSystem<Haptics>()->Requests(), 0);
    WavSound wav = Finish();
    ASSERT_GT(wav.Seconds(), 2.0);
    EXPECT_EQ(wav.Peak(0.0, wav.Seconds()), 0.0f);
}

TEST_F(Heard, MenuMusicPlaysUntilTheLevelAndAHitIsFelt)
{
    Start();
    Frames(30);
    const double menu = Now();
    Tap("PLAY");
    Frames(60);
    Events().PlayerGetHit();
    Frames(5);
    EXPECT_EQ(world->GetSystem<Haptics>()->Requests(), 1);
    EXPECT_EQ(world->GetSystem<Haptics>()->LastMilliseconds(), 120);
    WavSound wav = Finish();
    EXPECT_GT(wav.Rms(menu - 0.5, menu), 0.02f) << "the menu's music";
}

TEST_F(Heard, SlowMotionPitchesTheFallingObjectsDown)
{
    Seed([](KeyValueStore& s) { s.SetInt(GameSettings::MusicKey, 0); });
    Start();
    Tap("PLAY");
    Frames(10);
    // A steady tone on the falling objects' bus, before and during slow motion.
    Audio().Play(Tone(400.0f, 1.0f), {.gain = 0.5f, .bus = SoundBus::World, .loop = true});
    Frames(30);
    const double before = Now();
    InputEvents::current->DoubleTouchEvent();
    Frames(1);
    const double slow = Now();
    EXPECT_LT(Audio().BusPitch(SoundBus::World), 0.7f);
    Frames(60);
    const double during = Now();
    Frames(240);  // the three seconds of slow time run out
    EXPECT_EQ(Audio().BusPitch(SoundBus::World), 1.0f);
    WavSound wav = Finish();
    double normal = wav.Frequency(before - 0.4, before), slowed = wav.Frequency(during - 0.5, during);
    EXPECT_NEAR(normal, 400.0, 8.0);
    EXPECT_NEAR(slowed / normal, 0.55, 0.03);
    EXPECT_GT(wav.Peak(slow, slow + 0.5), 0.3f) << "the whoosh";
}

}  // namespace
