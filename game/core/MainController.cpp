/*
 * Builds the game's controllers, then drives them frame by frame. A controller made from the
 * ControllerList is owned through _owned, while _controllers holds the order in which controllers
 * run. _executing and _lateExecuting are views derived from that order, rebuilt when the list has
 * grown. Awake must come first, since it makes the controllers and the player that Start and the
 * two update passes rely on.
 */
#include "game/core/MainController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "game/core/ControllerList.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerStarterPosition.h"

#include <algorithm>

void MainController::Describe(Fields& f)
{
    f.Add("IsDermische", &MainController::IsDermische);
    f.Add("_playerStarterPoint", &MainController::_playerStarterPoint);
    f.Add("_playerPrefab", &MainController::_playerPrefab);
    f.Add("_playerView", &MainController::_playerView);
    f.Add("_mainCameraPrefab", &MainController::_mainCameraPrefab);
    f.Add("_useMouse", &MainController::_useMouse);
}

void MainController::AddController(BaseController* controller)
{
    if (!controller) return;
    if (std::find(_controllers.begin(), _controllers.end(), controller) != _controllers.end()) return;
    _controllers.push_back(controller);
    _passesStale = true;  // it is still being constructed: what it implements shows later
}

// Erasing keeps the order of what remains, so the passes are trimmed in place and need no rebuild.
void MainController::RemoveController(BaseController* controller)
{
    auto it = std::find(_controllers.begin(), _controllers.end(), controller);
    if (it != _controllers.end()) _controllers.erase(it);
    // By owner: a controller on its way out no longer casts to what it implemented.
    std::erase_if(_executing, [&](const auto& e) { return e.first == controller; });
    std::erase_if(_lateExecuting, [&](const auto& e) { return e.first == controller; });
}

// Casts once per change of the list instead of every frame. Walking _controllers gives both passes
// the list's order, and a controller that implements both interfaces lands in both.
void MainController::RefreshPasses()
{
    if (!_passesStale) return;
    _passesStale = false;
    _executing.clear();
    _lateExecuting.clear();
    for (BaseController* c : _controllers) {
        if (auto* e = dynamic_cast<IExecute*>(c)) _executing.emplace_back(c, e);
        if (auto* e = dynamic_cast<ILateExecute*>(c)) _lateExecuting.emplace_back(c, e);
    }
}

BaseController* MainController::Adopt(std::unique_ptr<BaseController> controller)
{
    if (!controller) return nullptr;
    // Taken before the move, which leaves the unique_ptr empty.
    BaseController* raw = controller.get();
    _owned.push_back(std::move(controller));
    return raw;
}

// ---------------------------------------------------------------- creation

void MainController::Awake()
{
    GetWorld().DontDestroyOnLoad(GetGameObject());
    CreateControllers();
}

void MainController::CreateControllers()
{
    // One setup serves the whole list, so its _playerCreated flag carries over from entry to entry
    // and they all share one player.
    ControllerSetup setup(*this);
    if (const ControllerList* list = GetWorld().GetService<ControllerList>()) {
        for (const ControllerEntry& entry : list->Entries()) {
            // An entry without a maker, or whose maker returns null, is skipped together with its
            // hook.
            BaseController* made = entry.make ? Adopt(entry.make(setup)) : nullptr;
            if (made && entry.firstFrame) _firstFrameHooks.emplace_back(made, entry.firstFrame);
        }
    } else {
        GetLog().Warning("MainController: no controller list is installed; the game runs without controllers");
    }
    setup.Player();
}

GameObject* ControllerSetup::CameraRig() const { return _main._mainCameraPrefab.Get(); }

GameObject* ControllerSetup::Player()
{
    // The flag decides, not the pointer: a creation that failed leaves the view null and is not
    // tried again by later entries.
    if (!_playerCreated) {
        _playerCreated = true;
        _main.CreatePlayer();
    }
    return _main._playerView.Get();
}

// Tries the scene's reference first, then searches for a marker and remembers it, and falls back
// to the origin.
Vector3 MainController::PlayerStartPosition()
{
    if (GameObject* point = _playerStarterPoint.Get()) return point->GetTransform().Position();
    if (auto* marker = GetWorld().FindObjectOfType<PlayerStarterPosition>()) {
        _playerStarterPoint = &marker->GetGameObject();
        return marker->GetTransform().Position();
    }
    GetLog().Warning("MainController: the scene has no player start point; the player starts at the origin");
    return Vector3(0.0f);
}

// ---------------------------------------------------------------- frame

void MainController::Start()
{
    // The size is read again on each turn, so a controller appended by an Initialize is
    // initialised too. The hooks wait for a loop of their own because they may use any controller.
    for (size_t i = 0; i < _controllers.size(); ++i) _controllers[i]->Initialize();
    for (auto& [controller, hook] : _firstFrameHooks) hook(*controller);
}

// The passes index the list instead of iterating it, so a controller that breaks the rule and
// changes the list mid-pass cannot leave the walk on freed memory.
void MainController::Update()
{
    RefreshPasses();
    for (size_t i = 0; i < _executing.size(); ++i) _executing[i].second->Execute();
}

void MainController::LateUpdate()
{
    // Refreshed here as well, so a controller added since Update already takes part in this
    // frame's late pass.
    RefreshPasses();
    for (size_t i = 0; i < _lateExecuting.size(); ++i) _lateExecuting[i].second->LateExecute();
}

void MainController::OnApplicationPause(bool paused)
{
    if (GameEvents::Current) GameEvents::Current->GeneralApplicationPause(paused);
}

// The start point's own rotation is ignored: the player always starts facing world +z.
void MainController::CreatePlayer()
{
    Vector3 start = PlayerStartPosition();
    // Cleared first, so that the early return below leaves no reference from the scene data
    // behind.
    _playerView = nullptr;
    // Only an empty path counts as "not set"; a path whose template is missing goes on to
    // Instantiate.
    if (!_playerPrefab && _playerPrefab.Path().empty()) {
        GetLog().Warning("MainController: no player template is set; the game runs without a player");
        return;
    }
    // A template that did not load has been reported by Instantiate.
    _playerView = Instantiate(GetWorld(), _playerPrefab, start, math::Identity());
    if (!_playerView) GetLog().Warning("MainController: the game runs without a player");
}
