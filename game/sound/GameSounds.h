#pragma once
// GameSounds: the one place that turns the game's events into sound and vibration. It sits in the
// start scene and listens to the hubs and to the UI's clicks:
//   menu music at start and after a level; play music from the level start; fanfare, vibration
//   and then the dance music on a win; the lose sting on a loss; a tap for every button; the coin
//   chime, rising a semitone for each coin taken soon after the last; the kick's impact (and a
//   vibration when the player's leg did it); the player's hit (and a vibration); the slow-motion
//   whoosh, with the falling objects' sounds pitched down while it lasts.
// Sounds of things in the level (footsteps, saws, landings, thuds) are played by components on
// those things (FootstepSounds, AudioSource, ImpactSound). The settings' switches set the buses'
// gains here. Main thread only.

#include "engine/core/Component.h"
#include "engine/scene/Asset.h"

class AudioClip;
class AudioSystem;
class EnemyView;
class Fields;
class Haptics;

class GameSounds : public Component {
public:
    static void Describe(Fields& f);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The pitch of the next coin: it rises while coins come within _coinStreakSeconds of each other.
    float NextCoinPitch(double realTime);
    void ApplySettings();

private:
    void OnLevelStart();
    void OnLevelEnd();
    void OnLevelFailed();
    void OnBackToMenu();
    void OnGamePaused();
    void OnGameResumed();
    void OnAddMoney(int value);
    void OnEnemyKilled(EnemyView& enemy);
    void OnPlayerGetHit();
    void OnAttackStart();
    void OnAttackEnd();
    void OnStartSlowMode();
    void OnEndingSlowMode();
    void OnButtonClicked();

    void PlayEffect(const Asset<AudioClip>& clip, float gain, float pitch = 1.0f);
    void PlayMusic(const Asset<AudioClip>& clip, float fadeSeconds);
    void Vibrate(int milliseconds);

    Asset<AudioClip> _tap;
    Asset<AudioClip> _coin;
    Asset<AudioClip> _kick;
    Asset<AudioClip> _hit;
    Asset<AudioClip> _whoosh;
    Asset<AudioClip> _fanfare;
    Asset<AudioClip> _lose;
    Asset<AudioClip> _menuMusic;
    Asset<AudioClip> _playMusic;
    Asset<AudioClip> _danceMusic;
    float _effectsVolume = 0.9f;
    float _musicVolume = 0.5f;
    float _pausedMusicVolume = 0.2f;
    float _coinStreakSeconds = 0.7f;
    int _coinStreakMaxSteps = 8;
    float _slowMotionPitch = 0.55f;
    float _danceMusicDelay = 1.6f;  // real seconds after the fanfare starts
    int _kickVibration = 40;        // milliseconds
    int _hitVibration = 120;
    int _winVibration = 80;

    AudioSystem* _audio = nullptr;
    Haptics* _haptics = nullptr;
    double _lastCoinTime = -1e9;
    int _coinStreak = 0;
    double _attackUntil = -1e9;
    double _danceMusicAt = -1.0;  // real time, or < 0 when none is due
    const Asset<AudioClip>* _music = nullptr;  // one of the music fields, while it plays
};
