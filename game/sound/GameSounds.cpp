/*
 * Start caches the audio and haptics systems, subscribes the handlers and starts the menu music;
 * after that the handlers do the work, and Update only starts the delayed dance music. Clips go
 * through PlayEffect and PlayMusic, which do nothing without an audio system or a clip. Between
 * events the class remembers the current music, when the dance music is due, how long a kick still
 * counts and the coin streak. The times are on the real clock.
 */
#include "game/sound/GameSounds.h"

#include "engine/app/Haptics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/enemies/EnemyView.h"
#include "game/sound/SoundBus.h"

#include <algorithm>
#include <cmath>

void GameSounds::Describe(Fields& f)
{
    f.Add("_tap", &GameSounds::_tap);
    f.Add("_coin", &GameSounds::_coin);
    f.Add("_kick", &GameSounds::_kick);
    f.Add("_hit", &GameSounds::_hit);
    f.Add("_whoosh", &GameSounds::_whoosh);
    f.Add("_fanfare", &GameSounds::_fanfare);
    f.Add("_lose", &GameSounds::_lose);
    f.Add("_menuMusic", &GameSounds::_menuMusic);
    f.Add("_playMusic", &GameSounds::_playMusic);
    f.Add("_danceMusic", &GameSounds::_danceMusic);
    f.Add("_effectsVolume", &GameSounds::_effectsVolume);
    f.Add("_musicVolume", &GameSounds::_musicVolume);
    f.Add("_pausedMusicVolume", &GameSounds::_pausedMusicVolume);
    f.Add("_coinStreakSeconds", &GameSounds::_coinStreakSeconds);
    f.Add("_coinStreakMaxSteps", &GameSounds::_coinStreakMaxSteps);
    f.Add("_slowMotionPitch", &GameSounds::_slowMotionPitch);
    f.Add("_danceMusicDelay", &GameSounds::_danceMusicDelay);
    f.Add("_kickVibration", &GameSounds::_kickVibration);
    f.Add("_hitVibration", &GameSounds::_hitVibration);
    f.Add("_winVibration", &GameSounds::_winVibration);
}

void GameSounds::Start()
{
    World& world = GetWorld();
    _audio = world.GetSystem<AudioSystem>();
    _haptics = world.GetSystem<Haptics>();
    if (GameSettings* settings = GameSettings::Of(world)) settings->OnChanged.Subscribe(this, &GameSounds::ApplySettings);
    if (auto* ui = world.GetSystem<UISystem>()) ui->OnButtonClicked.Subscribe(this, &GameSounds::OnButtonClicked);
    if (GameEvents* events = GameEvents::Current) {
        events->OnLevelStart.Subscribe(this, &GameSounds::OnLevelStart);
        events->OnLevelEnd.Subscribe(this, &GameSounds::OnLevelEnd);
        events->OnLevelFailed.Subscribe(this, &GameSounds::OnLevelFailed);
        events->OnNextLevel.Subscribe(this, &GameSounds::OnBackToMenu);
        events->OnLevelRestart.Subscribe(this, &GameSounds::OnBackToMenu);
        events->OnGamePaused.Subscribe(this, &GameSounds::OnGamePaused);
        events->OnGameResumed.Subscribe(this, &GameSounds::OnGameResumed);
        events->OnAddMoney.Subscribe(this, &GameSounds::OnAddMoney);
        events->OnEnemyKilled.Subscribe(this, &GameSounds::OnEnemyKilled);
        events->OnPlayerGetHit.Subscribe(this, &GameSounds::OnPlayerGetHit);
        events->OnPlayerAttackStart.Subscribe(this, &GameSounds::OnAttackStart);
        events->OnPlayerAttackEnd.Subscribe(this, &GameSounds::OnAttackEnd);
        events->OnStartSlowMode.Subscribe(this, &GameSounds::OnStartSlowMode);
        events->OnEndingSlowMode.Subscribe(this, &GameSounds::OnEndingSlowMode);
    }
    // The bus gains are set before the first music starts, so a Music switch that is off holds
    // from the first note.
    ApplySettings();
    PlayMusic(_menuMusic, 0.5f);
}

void GameSounds::OnDestroy()
{
    if (GameSettings* settings = GameSettings::Of(GetWorld())) settings->OnChanged.Unsubscribe(this, &GameSounds::ApplySettings);
}

void GameSounds::Update()
{
    // A negative time means nothing is due. It is cleared before playing, so the dance music
    // starts once per win.
    if (_danceMusicAt >= 0.0 && GetWorld().GetTime().RealTimeExact() >= _danceMusicAt) {
        _danceMusicAt = -1.0;
        PlayMusic(_danceMusic, 0.3f);
    }
}

void GameSounds::ApplySettings()
{
    if (!_audio) return;
    const World& world = GetWorld();
    // The Sound switch governs two buses, so turning it off silences the falling objects as well
    // as the effects.
    float sound = GameSettings::IsOn(world, GameSettings::Switch::Sound) ? 1.0f : 0.0f;
    float music = GameSettings::IsOn(world, GameSettings::Switch::Music) ? 1.0f : 0.0f;
    _audio->SetBusGain(SoundBus::Effects, sound);
    _audio->SetBusGain(SoundBus::World, sound);
    _audio->SetBusGain(SoundBus::Music, music);
}

// ---------------------------------------------------------------- helpers

void GameSounds::PlayEffect(const Asset<AudioClip>& clip, float gain, float pitch)
{
    if (!_audio || !clip) return;
    PlayOptions o;
    o.gain = gain * _effectsVolume;
    o.pitch = pitch;
    o.bus = SoundBus::Effects;
    _audio->Play(clip.Shared(), o);
}

void GameSounds::PlayMusic(const Asset<AudioClip>& clip, float fadeSeconds)
{
    if (!_audio || !clip) return;
    _audio->PlayMusic(clip.Shared(), _musicVolume, true, fadeSeconds, SoundBus::Music);
    // Keeps the field's address, not a copy, so clip must be a member that lives as long as this
    // component; pause and resume play through it. An unset clip returns above and leaves the
    // earlier music current.
    _music = &clip;
}

void GameSounds::Vibrate(int milliseconds)
{
    // A duration field set to 0 or less turns that vibration off, whatever the settings say.
    if (!_haptics || milliseconds <= 0) return;
    if (!GameSettings::IsOn(GetWorld(), GameSettings::Switch::Vibration)) return;
    _haptics->Vibrate(milliseconds);
}

float GameSounds::NextCoinPitch(double realTime)
{
    // The gap is measured from the previous coin, not from the start of the streak, and too long a
    // gap goes back to step 0. With the defaults, coins at 10.0, 10.5 and 11.0 give steps 0, 1 and
    // 2, and from the ninth coin on the step stays at 8.
    _coinStreak = realTime - _lastCoinTime <= _coinStreakSeconds ? std::min(_coinStreak + 1, _coinStreakMaxSteps) : 0;
    _lastCoinTime = realTime;
    // Twelve steps make an octave: step 0 gives 1.0, step 1 about 1.059 and the default cap of 8
    // about 1.587.
    return std::pow(2.0f, static_cast<float>(_coinStreak) / 12.0f);
}

// ---------------------------------------------------------------- the game's events

void GameSounds::OnLevelStart()
{
    // Drops a dance start still pending from the last win, which would otherwise replace the
    // level's music.
    _danceMusicAt = -1.0;
    PlayMusic(_playMusic, 0.8f);
}

void GameSounds::OnLevelEnd()
{
    if (_audio) _audio->StopMusic(0.25f);
    // With no current music, a pause or resume during the fanfare does not bring the stopped piece
    // back.
    _music = nullptr;
    PlayEffect(_fanfare, 1.0f);
    Vibrate(_winVibration);
    // Update picks this up: a win at 100.0 with the default delay starts the dance music at 101.6.
    _danceMusicAt = GetWorld().GetTime().RealTimeExact() + _danceMusicDelay;
}

void GameSounds::OnLevelFailed()
{
    if (_audio) _audio->StopMusic(0.4f);
    _music = nullptr;
    _danceMusicAt = -1.0;
    PlayEffect(_lose, 1.0f);
}

void GameSounds::OnBackToMenu()
{
    _danceMusicAt = -1.0;
    PlayMusic(_menuMusic, 0.8f);
}

// Paused, the music steps back (the same piece, quieter); it comes forward again on resume.
void GameSounds::OnGamePaused()
{
    if (_audio && _music) _audio->PlayMusic(_music->Shared(), _pausedMusicVolume, true, 0.2f, SoundBus::Music);
}

void GameSounds::OnGameResumed()
{
    if (_audio && _music) _audio->PlayMusic(_music->Shared(), _musicVolume, true, 0.2f, SoundBus::Music);
}

void GameSounds::OnAddMoney(int /*value*/)
{
    PlayEffect(_coin, 0.8f, NextCoinPitch(GetWorld().GetTime().RealTimeExact()));
}

void GameSounds::OnEnemyKilled(EnemyView& /*enemy*/)
{
    PlayEffect(_kick, 1.0f);
    // The leg did it when the kick clip is between its start and end marks (a little after, for
    // the blow's follow-through); a crate felling an enemy is heard but not felt.
    if (GetWorld().GetTime().RealTimeExact() <= _attackUntil) Vibrate(_kickVibration);
}

void GameSounds::OnPlayerGetHit()
{
    PlayEffect(_hit, 1.0f);
    Vibrate(_hitVibration);
}

// Opens the window with no end in reach, so a kill during the kick vibrates however long the clip
// runs.
void GameSounds::OnAttackStart() { _attackUntil = 1e18; }

void GameSounds::OnAttackEnd() { _attackUntil = GetWorld().GetTime().RealTimeExact() + 0.2; }

void GameSounds::OnStartSlowMode()
{
    // The whoosh plays on the Effects bus, so the pitch set on World leaves it untouched.
    PlayEffect(_whoosh, 0.9f);
    if (_audio) _audio->SetBusPitch(SoundBus::World, _slowMotionPitch);
}

void GameSounds::OnEndingSlowMode()
{
    PlayEffect(_whoosh, 0.5f, 1.6f);
    if (_audio) _audio->SetBusPitch(SoundBus::World, 1.0f);
}

void GameSounds::OnButtonClicked() { PlayEffect(_tap, 0.7f); }
