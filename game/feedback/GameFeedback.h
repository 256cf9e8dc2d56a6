#pragma once
// GameFeedback: what the game shows and shakes when things happen. A kick throws dust and sparks
// where it lands and jolts the camera; a kicked body that hits the ground hard throws up a burst
// of dust there; a coin picked up sparkles at the player's chest; a hit (an opponent, a saw, a
// crate) leaves a puff where the player stands. It lives in the start scene, listens to the game
// hub and emits into the Renderer's particle pool; without a Renderer it does nothing. Once
// running it allocates nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>

class EnemyView;
class Fields;
class PlayerView;
class Renderer;
class Rigidbody;

class GameFeedback final : public Component {
public:
    static constexpr int kWatchedBodies = 16;

    static void Describe(Fields& f);

    // Kicked bodies whose landing is still awaited.
    int WatchedBodies() const { return _watchedCount; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEnemyDamaged(EnemyView& enemy);
    void OnMoney(int value);
    void OnPlayerHit();
    void OnLevelStart();
    void Watch(Rigidbody* body);
    Vector3 PlayerPoint(float height) const;

    // Tuning, settable in the scene.
    float _kickShake = 0.12f;         // units
    float _kickShakeSeconds = 0.25f;
    float _hardLandingSpeed = 3.0f;   // units per second downwards, just before the stop

    struct Watched {
        Ref<Rigidbody> body;
        float lastVerticalSpeed = 0.0f;
        float secondsLeft = 0.0f;
    };
    std::array<Watched, kWatchedBodies> _watched{};
    int _watchedCount = 0;
    Ref<PlayerView> _player;
    Renderer* _renderer = nullptr;
};
