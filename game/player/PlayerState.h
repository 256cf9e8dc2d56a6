#pragma once
// PlayerState: what the player character is doing, kept on the character (PlayerView) and read by
// the player controller every frame to pick its state model. IPlayerState is one such model: its
// Execute runs once per frame for the current state while the player is under control.

class PlayerController;
class PlayerView;

enum class PlayerState { Idle = 0, Moving = 1, Warping = 2, Dead = 3 };

class IPlayerState {
public:
    virtual ~IPlayerState() = default;
    virtual void Execute(PlayerController& controller, PlayerView& player) = 0;
};
