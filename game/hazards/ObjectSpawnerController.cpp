// ObjectSpawnerController: construction, subscriptions, the spawner list, the level-start pass
// and the difficulty. The slow-motion half is in ObjectSpawnerSlowMotion.cpp.

#include "game/hazards/ObjectSpawnerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/SaveKeyManager.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/ObjectSpawner.h"
#include "game/hazards/ObjectSpawnerView.h"

#include <algorithm>

ObjectSpawnerController::ObjectSpawnerController(MainController& main)
    : BaseController(main), _saveData(main.GetWorld())
{
    _maxDifficulty = 3;
    _slowTimeFactor = 0.15f;
    const int stored = LoadIntOrWarn(_saveData, SaveKeyManager::Difficulty, main.GetLog());
    // A stored 7 is played as 3. The corrected value is not written back here; it reaches the save
    // only when a level is completed or failed.
    _difficulty = std::clamp(stored, _minDifficulty, _maxDifficulty);
    // More than 64 drops still work, at the cost of the list growing during play.
    _currentSceneObjects.reserve(64);  // a level's drops, so announcing one in play allocates nothing
    if (_difficulty != stored)
        main.GetLog().Warning("Stored difficulty {} is out of range {}..{}; playing at {}", stored, _minDifficulty,
                              _maxDifficulty, _difficulty);
}

void ObjectSpawnerController::Initialize()
{
    GameEvents* events = GameEvents::Current;
    if (!events) {
        Main().GetLog().Warning("ObjectSpawnerController: no GameEvents hub; spawners and slow motion stay idle");
        return;
    }
    // A level start leads to CallSpawners, which drops the packs for the current difficulty. The
    // finish box raises the level's end before its completion, so slow motion is over by the time
    // the difficulty goes up.
    events->OnLevelStart.Subscribe(this, &ObjectSpawnerController::CallSpawners);
    events->OnAddFallingObject.Subscribe(this, &ObjectSpawnerController::AddFallingObjectToDict);
    events->OnStartSlowMode.Subscribe(this, &ObjectSpawnerController::OnSlowModeStart);
    events->OnEndingSlowMode.Subscribe(this, &ObjectSpawnerController::OnSlowModeEnd);
    events->OnLevelEnd.Subscribe(this, &ObjectSpawnerController::OnLevelEnd);
    events->OnLevelComplete.Subscribe(this, &ObjectSpawnerController::IncreaseDifficulty);
    events->OnLevelFailed.Subscribe(this, &ObjectSpawnerController::ReduceDifficulty);
}

// ---------------------------------------------------------------- spawners

void ObjectSpawnerController::AddSpawnerToList(ObjectSpawnerView& view)
{
    Ref<ObjectSpawnerView> ref(&view);
    // A spawner listed twice would drop its pack twice at every level start, so a repeated add
    // only warns.
    if (std::find(_spawners.begin(), _spawners.end(), ref) != _spawners.end()) {
        Main().GetLog().Warning(view.GetGameObject().Name() + " already in list");
        return;
    }
    _spawners.push_back(ref);
}

void ObjectSpawnerController::RemoveSpawnerFromList(ObjectSpawnerView& view)
{
    auto it = std::find(_spawners.begin(), _spawners.end(), Ref<ObjectSpawnerView>(&view));
    if (it == _spawners.end()) {
        Main().GetLog().Warning(view.GetGameObject().Name() + " already not in list");
        return;
    }
    _spawners.erase(it);
}

void ObjectSpawnerController::CallSpawners()
{
    // Slow motion left over from the previous attempt is cancelled by dropping the flag and the
    // list of bodies, before any new object is made.
    _slowTime = false;
    ClearFallingObjectsList();
    if (_spawners.empty()) return;

    // Worked out once, so all spawners of this pass drop at the same pace.
    const float interval = SpawnInterval(_difficulty);
    // Indexed, so that dropping a vanished spawner (or a spawner appearing while the first objects
    // are made) never upsets the walk.
    for (size_t i = 0; i < _spawners.size();) {
        ObjectSpawnerView* view = _spawners[i].Get();
        if (!view) {
            // Erasing moves the next spawner into slot i, so the index must not advance here.
            _spawners.erase(_spawners.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto& packs = view->ObjectsPacks();
        // The difficulty is used directly as an index into the spawner's packs: difficulty 3 needs
        // at least four slots.
        if (static_cast<size_t>(_difficulty) < packs.size()) {
            SpawnObjectsPool(*view, packs[static_cast<size_t>(_difficulty)], interval);
        } else {
            Main().GetLog().Warning("{} has no pack slot for difficulty {}", view->GetGameObject().Name(), _difficulty);
            // Challenge mode drops its common pack whatever the spawner holds.
            SpawnObjectsPool(*view, Asset<FallingObjectsCSO>(), interval);
        }
        ++i;
    }
}

void ObjectSpawnerController::SpawnObjectsPool(ObjectSpawnerView& view, const Asset<FallingObjectsCSO>& objects,
                                               float deltaTime)
{
    // The spawning routines run on the ObjectSpawner, so without a current one there is nothing to
    // start them on.
    if (!ObjectSpawner::current) {
        Main().GetLog().Warning("No ObjectSpawner in the scene; {} drops nothing", view.GetGameObject().Name());
        return;
    }
    // The shared array keeps its whole pack alive while a routine still drops from it. An empty
    // asset turns into null, which drops nothing outside challenge mode. Here deltaTime is the
    // pause between drops, not a frame's length.
    ObjectSpawner::current->CreateObjectsInTime(FallingObjectsCSO::SharedObjects(objects.Shared()), view, deltaTime);
}

void ObjectSpawnerController::SpawnObjectsPool(ObjectSpawnerView& view)
{
    // Uses the view's own object list in place of a pack chosen by difficulty, with no pause
    // between drops.
    SpawnObjectsPool(view, view.ObjectList(), 0.0f);
}

// ---------------------------------------------------------------- difficulty

void ObjectSpawnerController::IncreaseDifficulty()
{
    // At the maximum the value stays as it is and is still saved.
    _difficulty = std::min(_difficulty + 1, _maxDifficulty);
    _saveData.SaveData(_difficulty, SaveKeyManager::Difficulty);
}

void ObjectSpawnerController::ReduceDifficulty()
{
    // A failure costs two steps where a completion gains one: failing at 3 leads to 1 if the
    // minimum allows it, and two completions are then needed to get back.
    _difficulty = std::max(_difficulty - 2, _minDifficulty);
    _saveData.SaveData(_difficulty, SaveKeyManager::Difficulty);
}

void ObjectSpawnerController::OnLevelEnd()
{
    // Forgetting the bodies first means none of them gets its speed back: only the flag goes.
    ClearFallingObjectsList();
    OnSlowModeEnd();
}
