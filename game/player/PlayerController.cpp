/*
 * Steers the player character by turning touch and game events into a state on the PlayerView,
 * then running the matching model in Execute. Handlers and models share _playerIsActive: touches,
 * hits and models do nothing while it is false, and ResetPlayerState turns it back on. SetPlayer
 * must have supplied a character before any of this has an effect. A reset also places the
 * character at a start marker, or leaves _placeWhenLoaded set so that OnSceneLoaded finishes the
 * job once the level is there.
 */
#include "game/player/PlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/PlayerStarterPosition.h"
#include "game/player/PlayerStateModels.h"
#include "game/player/PlayerView.h"

#include <algorithm>

namespace {
constexpr float kDoubleTouchMin = 0.1f;
constexpr float kDoubleTouchMax = 0.3f;
const std::string kDancingCamera = "Dancing Camera";
}  // namespace

PlayerController::PlayerController(MainController& main) : BaseController(main)
{
    // Warping gets no entry, and Execute relies on that by keeping the earlier model. The triggers
    // become "Dance 0" to "Dance 5", names the animator has to know.
    _stateList.emplace(PlayerState::Idle, std::make_unique<PlayerIdleStateModel>());
    _stateList.emplace(PlayerState::Moving, std::make_unique<PlayerMovingStateModel>());
    _stateList.emplace(PlayerState::Dead, std::make_unique<PlayerDeadStateModel>());
    for (size_t i = 0; i < _danceTriggers.size(); ++i) _danceTriggers[i] = "Dance " + std::to_string(i);
}

// The World's systems outlive its objects, so the scene manager is still there when the main
// controller lets its controllers go.
PlayerController::~PlayerController()
{
    if (_scenes) _scenes->OnSceneLoaded.Unsubscribe(this, &PlayerController::OnSceneLoaded);
}

void PlayerController::Initialize()
{
    // Touches and hits are ignored until a reset or the set-active event gives control.
    _playerIsActive = false;
    if (InputEvents* input = InputEvents::current) {
        input->OnTouchBeganEvent.Subscribe(this, &PlayerController::SetBeganPosition);
        input->OnTouchMovedEvent.Subscribe(this, &PlayerController::SetMoving);
        input->OnTouchEndedEvent.Subscribe(this, &PlayerController::SetIdle);
        input->OnTouchCancelledEvent.Subscribe(this, &PlayerController::SetIdle);
    } else {
        Main().GetLog().Warning("PlayerController: no InputEvents hub; the player cannot be steered");
    }
    if (GameEvents* game = GameEvents::Current) {
        game->OnLevelEnd.Subscribe(this, &PlayerController::PlayerWinningDance);
        game->OnSceneChanged.Subscribe(this, &PlayerController::ResetPlayerState);
        game->OnPlayerGetHit.Subscribe(this, &PlayerController::SetDead);
        game->OnPlayerControllerSetActive.Subscribe(this, &PlayerController::SetState);
    } else {
        Main().GetLog().Warning("PlayerController: no GameEvents hub; the player will not react to the level");
    }
    if (InputEvents* input = InputEvents::current)
        input->OnDoubleTouchEvent.Subscribe(this, &PlayerController::OnDoubleTouchEvent);
    // The pointer is kept because the destructor unsubscribes through it; it stays null when the
    // world has no scene manager.
    if ((_scenes = Main().GetWorld().GetSystem<SceneManager>()))
        _scenes->OnSceneLoaded.Subscribe(this, &PlayerController::OnSceneLoaded);
}

void PlayerController::Execute()
{
    if (!IsActive()) return;
    PlayerView* player = _player.Get();
    if (!player) return;
    // Warping has no model: the previous frame's model runs on.
    PlayerState current = player->State();
    if (current == PlayerState::Dead || current == PlayerState::Moving || current == PlayerState::Idle)
        if (auto it = _stateList.find(current); it != _stateList.end()) state = it->second.get();
    // The model is picked even without control, so CurrentModel follows the state; only running it
    // waits for control. The pointer stays valid because _stateList owns the models for the
    // controller's whole life.
    if (_playerIsActive && state) state->Execute(*this, *player);
}

Transform* PlayerController::PlayerTransform() const
{
    PlayerView* player = _player.Get();
    return player ? &player->GetTransform() : nullptr;
}

void PlayerController::SetPlayer(PlayerView* player)
{
    if (_player || !player) return;
    _player = player;
}

void PlayerController::SetPlayerState(PlayerState playerState)
{
    if (PlayerView* player = _player.Get()) player->SetState(playerState);
}

// ---------------------------------------------------------------- touches

void PlayerController::SetBeganPosition(Vector2 position)
{
    if (!_playerIsActive) return;
    _positionBegan = position;
    const float now = Main().GetTime().GameTime();
    const float elapsed = now - _firstTime;
    // Both limits are exclusive. Touches at 5.0 and 5.2 are 0.2 apart and pair; 5.0 and 5.05 do
    // not. The huge starting value of _firstTime makes the first difference negative, which fails
    // the lower limit.
    if (elapsed < kDoubleTouchMax && elapsed > kDoubleTouchMin && InputEvents::current)
        InputEvents::current->DoubleTouchEvent();
    // Each touch under control restarts the measurement, paired or not, so three touches 0.2 s
    // apart raise the event twice.
    _firstTime = now;
}

void PlayerController::SetMoving(Vector2 delta)
{
    // SetDead drops control, so this check keeps a finger still dragging from turning a dead
    // character back to Moving.
    if (!_playerIsActive) return;
    SetPlayerState(PlayerState::Moving);
    // Used as a position, not a step: the moving model subtracts PositionBegan from it to get the
    // drag.
    _positionDelta = delta;
}

void PlayerController::SetIdle()
{
    // Same guard as in SetMoving: lifting the finger after a fatal hit must not replace Dead with
    // Idle.
    if (!_playerIsActive) return;
    SetPlayerState(PlayerState::Idle);
}

void PlayerController::OnDoubleTouchEvent()
{
    PlayerView* player = _player.Get();
    // CanSlowTime is tested here because ActivateSlowMode does not test it; that call clears the
    // ability, so another double touch does nothing until it is given back.
    if (!_playerIsActive || !player || !player->CanSlowTime()) return;
    player->ActivateSlowMode();
}

// ---------------------------------------------------------------- hit, reset, dance

void PlayerController::SetDead()
{
    PlayerView* player = _player.Get();
    // A second hit before the reset stops here and never reaches AcceptHit, so the body schedules
    // no further failure.
    if (!_playerIsActive || !player) return;
    player->SetState(PlayerState::Dead);
    player->SetRagdoll(true);
    // Tells the body that this hit counts, so it schedules the level failure once.
    player->AcceptHit();
    // Control goes last; from here on touches cannot change the state and Execute runs no model.
    SetState(false);
}

void PlayerController::ResetPlayerAnimatorState()
{
    PlayerView* player = _player.Get();
    if (!player) return;
    if (Animator* animator = player->GetAnimator()) {
        animator->SetTrigger("Reset");
        animator->SetFloat("VectorSpeedMagnitude", 0.0f);
        // The ragdoll switched the animator off in SetDead, so it is enabled before the default
        // state is played.
        animator->SetEnabled(true);
        animator->GetTransform().SetLocalPosition(Vector3(0.0f));
        // The new attempt starts on the ground, in the idle pose at once: the menu may hold game
        // time still (a fall stops it), and a cross-fade out of the fall would never finish.
        animator->SetBool("InFalling", false);
        animator->PlayDefaultState();
    } else {
        Main().GetLog().Warning("PlayerController: the player has no animator to reset");
    }
    // Undoes SetDead's ragdoll: the bodies turn kinematic again and the capsule comes back.
    player->SetRagdoll(false);
}

void PlayerController::ResetPlayerState()
{
    PlayerView* player = _player.Get();
    if (!player) return;
    ResetPlayerAnimatorState();
    // This runs on a scene change, when the new level may not have loaded yet, so waiting is
    // allowed.
    PlaceAtStartMarker(true);
    player->SetRotation(math::Identity());
    player->StopSlowMode();
    player->SetSlowTimeAbilityAvailable(true);
    // A new attempt starts standing, whatever the last one ended in.
    player->SetState(PlayerState::Idle);
    // Control returns at once, even if placement is still waiting for the level.
    _playerIsActive = true;
}

void PlayerController::PlayerWinningDance()
{
    PlayerView* player = _player.Get();
    if (player) {
        player->SetRotation(math::LookRotation(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f)));
        // The result is used directly as an index, so this relies on Range leaving out its upper
        // bound: with six triggers the valid indices are 0 to 5.
        const int dance = Main().GetWorld().GetRandom().Range(0, static_cast<int>(_danceTriggers.size()));
        if (Animator* animator = player->GetAnimator()) animator->SetTrigger(_danceTriggers[static_cast<size_t>(dance)]);
    }
    if (GameEvents::Current) GameEvents::Current->SetActiveCamera(kDancingCamera);
    // Ending control stops the models, so the moving or idle model no longer writes rotation or
    // run blend over the dance. The camera switch above happens even without a character.
    _playerIsActive = false;
}

// ---------------------------------------------------------------- start marker

GameObject* PlayerController::FindStartMarker() const
{
    World& world = Main().GetWorld();
    // Without a scene manager the loaded check is skipped, and the first marker whose scene is not
    // unloading wins.
    auto* scenes = world.GetSystem<SceneManager>();
    std::vector<Scene*> loaded;
    if (scenes) loaded = scenes->LoadedScenes();
    for (PlayerStarterPosition* marker : world.FindObjectsOfType<PlayerStarterPosition>()) {
        GameObject& object = marker->GetGameObject();
        Scene* scene = object.GetScene();
        // A level on its way out still holds its marker for a frame; it is not the new start.
        if (scene && scene->IsUnloading()) continue;
        // With a scene manager, a marker that belongs to no scene is rejected here too, unless the
        // list itself holds null.
        if (scenes && std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) continue;
        return &object;
    }
    return nullptr;
}

void PlayerController::PlaceAtStartMarker(bool mayWait)
{
    PlayerView* player = _player.Get();
    // Cleared first, so every call settles an earlier wait; only the branch below sets it again.
    _placeWhenLoaded = false;
    if (!player) return;
    if (GameObject* marker = FindStartMarker()) {
        player->SetPosition(marker->GetTransform().Position());
        return;
    }
    // The level asked for loads at the start of the next frame: place the player then.
    auto* scenes = Main().GetWorld().GetSystem<SceneManager>();
    if (mayWait && scenes && scenes->IsBusy()) {
        _placeWhenLoaded = true;
        return;
    }
    Main().GetLog().Warning("PlayerController: no PlayerStarterPosition in the loaded scenes; the player stays where it is");
}

void PlayerController::OnSceneLoaded(const std::string&)
{
    // Passing false allows one retry only: the first scene loaded after the wait uses it up, and a
    // missing marker is then logged instead of waited for again.
    if (_placeWhenLoaded) PlaceAtStartMarker(false);
}

PlayerView* PlayerController::GetPlayer() const { return _player.Get(); }

ControllerEntry PlayerControllerEntry()
{
    return {[](ControllerSetup& setup) -> std::unique_ptr<BaseController> {
        auto controller = std::make_unique<PlayerController>(setup.Main());
        // A missing character is no error here: the controller is still returned, and Execute
        // leaves early while _player is empty.
        if (GameObject* player = setup.Player()) {
            if (auto* view = player->GetComponent<PlayerView>())
                controller->SetPlayer(view);
            else
                player->GetWorld().GetLog().Warning("The player object {} has no PlayerView; nobody steers it",
                                                    player->Name());
        }
        return controller;
    }};
}
