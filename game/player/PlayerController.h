#pragma once
// PlayerController: turns touch input into the running, turning, falling, dying and dancing of the
// one player character. The main controller builds it once, hands it the character (SetPlayer),
// initialises it on the first frame and executes it every frame; it lives for the whole run.
//
// Every frame it picks the state model of the character's PlayerState (Idle, Moving, Dead; a
// Warping character keeps the previous frame's model) and runs it while the player is under
// control (PlayerIsActive). Event handlers switch the state, detect a double touch (two touches
// more than 0.1 s and less than 0.3 s of game time apart) that starts slow time, reset the
// character when a level scene is loaded and start the victory dance when the level ends.
//
// A reset returns the character to Idle at the level's start marker, so a new attempt never runs
// along an old drag or starts as Dead. The start marker is looked for among the loaded scenes that
// are not on their way out; while the new level is still waiting for its frame the character is
// placed as soon as it has loaded. Without any marker the character stays where it is (logged).
// Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerList.h"
#include "game/player/PlayerState.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

class GameObject;
class MainController;
class PlayerView;
class SceneManager;
class Transform;

class PlayerController final : public BaseController, public IExecute {
public:
    explicit PlayerController(MainController& main);
    ~PlayerController() override;

    void Initialize() override;
    void Execute() override;

    bool PlayerIsActive() const { return _playerIsActive; }
    Vector2 PositionDelta() const { return _positionDelta; }
    Vector2 PositionBegan() const { return _positionBegan; }
    PlayerView* GetPlayer() const;
    // The character's root transform, or null before SetPlayer.
    Transform* PlayerTransform() const;
    // The model picked on the last frame; null until a frame picked one.
    IPlayerState* CurrentModel() const { return state; }

    // Keeps the first non-null player; later ones are ignored.
    void SetPlayer(PlayerView* player);
    void SetPlayerState(PlayerState playerState);

    // Event handlers.
    void SetBeganPosition(Vector2 position);
    void SetMoving(Vector2 delta);
    void SetIdle();
    void SetDead();
    void OnDoubleTouchEvent();
    void ResetPlayerState();
    void ResetPlayerAnimatorState();
    void PlayerWinningDance();

protected:
    // Control of the player; the base flag IsActive stays true.
    void SetState(bool value) override { _playerIsActive = value; }

private:
    void PlaceAtStartMarker(bool mayWait);
    void OnSceneLoaded(const std::string& name);
    GameObject* FindStartMarker() const;

    IPlayerState* state = nullptr;
    Ref<PlayerView> _player;
    std::unordered_map<PlayerState, std::unique_ptr<IPlayerState>> _stateList;
    bool _playerIsActive = false;
    Vector2 _positionDelta{0.0f};
    Vector2 _positionBegan{0.0f};
    float _firstTime = 6.805647e37f;  // a fifth of the largest float: the first touch never pairs

    std::array<std::string, 6> _danceTriggers;
    bool _placeWhenLoaded = false;  // a reset is waiting for the new level's start marker
    SceneManager* _scenes = nullptr;  // whose OnSceneLoaded this listens to
};

// The main controller's entry: constructed, then the player character is created and handed over
// (SetPlayer with its PlayerView; a character without one is logged and nobody steers it).
ControllerEntry PlayerControllerEntry();
