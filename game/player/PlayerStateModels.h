#pragma once
// The player's state models, one object per state, made once by the player controller and reused
// every frame (they keep their ray result and vectors as fields, so a frame allocates nothing).
//
// Every model first runs the grounding step: a ray 2 units straight down from one unit above the
// player's origin, against the default ray-cast layers. Ground found: the root body turns
// kinematic and the player is put on the hit point (ground up to 1 unit below or above the feet);
// no ground: the body turns dynamic, "InFalling" is set, and once the fall reaches -10 units per
// second the level fails once, the time scale drops to 0 and the player leaves control.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/PlayerState.h"

class PhysicsWorld;

class BasePlayerStateModel : public IPlayerState {
public:
    void Execute(PlayerController& controller, PlayerView& player) override;

protected:
    BasePlayerStateModel() = default;

    RaycastHit _hit;
    PhysicsWorld* _physics = nullptr;  // the world's, found on the first step
    float _footDistance = 1.0f;
    Vector3 _raycastOffset{0.0f, 1.0f, 0.0f};
    float _failVelocity = -10.0f;
};

// Standing: grounding, and the run blend held at 0.
class PlayerIdleStateModel final : public BasePlayerStateModel {
public:
    void Execute(PlayerController& controller, PlayerView& player) override;
};

// The virtual joystick: runs along the vector from where the finger went down to where it is now,
// screen right to world +x and screen up to world +z, at full speed from a 100-pixel drag on.
class PlayerMovingStateModel final : public BasePlayerStateModel {
public:
    void Execute(PlayerController& controller, PlayerView& player) override;

private:
    Vector3 _movingVector{0.0f};
    Vector2 _movingVector2D{0.0f};
    float _magnitude = 0.0f;
};

// Hit or waiting after a hit: grounding only.
class PlayerDeadStateModel final : public BasePlayerStateModel {
public:
    void Execute(PlayerController& controller, PlayerView& player) override;
};

// Grounding only. Nothing in the game enters the warping state, so the controller makes no model
// of this kind; it is kept for a warp ability.
class PlayerWarpingStateModel final : public BasePlayerStateModel {
public:
    void Execute(PlayerController& controller, PlayerView& player) override;
};
