#pragma once
// ObjectSpawnerController: the hazards' controller. It keeps the level's spawners and, at every
// level start, has each of them drop the pack of the current difficulty at the difficulty's pace
// (0.8 s between objects at 0, 0.12 s less per step). The difficulty (0 to 3) is stored under
// "Difficulty": a won level raises it by one, a lost one lowers it by two.
//
// It also runs slow motion for the falling objects: every spawned object with a rigid body on its
// root is tracked, and while slow motion is on each tracked body is moved at 15 % of the velocity
// it would have at normal speed, which the controller carries along itself (the time scale is
// not touched). When slow motion ends the bodies get their full velocities back. The level's end
// forgets the tracked bodies first, so they keep their slowed velocities.
//
// Lives for the whole run; the spawners and bodies belong to their level scene and are held
// weakly. Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/SaveDataRepo.h"
#include "game/hazards/BodyInfo.h"

#include <utility>
#include <vector>

class FallingObjectsCSO;
class GameObject;
class ObjectSpawnerView;
class Rigidbody;

class ObjectSpawnerController final : public BaseController, public IExecute {
public:
    explicit ObjectSpawnerController(MainController& main);

    void Initialize() override;
    void Execute() override;

    // The level-start pass: slow motion off, tracked bodies forgotten, every spawner dropping.
    void CallSpawners();
    void SpawnObjectsPool(ObjectSpawnerView& view, const Asset<FallingObjectsCSO>& objects, float deltaTime);
    // The view's single pack with no pause between objects.
    void SpawnObjectsPool(ObjectSpawnerView& view);

    void AddSpawnerToList(ObjectSpawnerView& view);
    void RemoveSpawnerFromList(ObjectSpawnerView& view);

    void IncreaseDifficulty();
    void ReduceDifficulty();
    void OnLevelEnd();

    int Difficulty() const { return _difficulty; }
    // Seconds of real time between two objects at a difficulty.
    static float SpawnInterval(int difficulty) { return 0.8f - 0.12f * static_cast<float>(difficulty); }
    const std::vector<Ref<ObjectSpawnerView>>& Spawners() const { return _spawners; }
    bool SlowTime() const { return _slowTime; }
    float SlowTimeFactor() const { return _slowTimeFactor; }
    size_t TrackedBodies() const { return _currentSceneObjects.size(); }
    // The record of a tracked body, or null.
    const BodyInfo* Tracked(const Rigidbody& body) const;

private:
    struct TrackedBody {
        Ref<Rigidbody> body;
        BodyInfo info;
    };

    void AddFallingObjectToDict(GameObject& obj);
    void ClearFallingObjectsList();
    void OnSlowModeStart();
    void OnSlowModeEnd();
    void SlowObjects();

    // Spawning and difficulty.
    std::vector<Ref<ObjectSpawnerView>> _spawners;
    SaveDataRepo _saveData;
    int _difficulty = 0;
    int _maxDifficulty = 3;
    int _minDifficulty = 0;

    // Slow motion. The table keeps spawning order; records are made once per object.
    std::vector<TrackedBody> _currentSceneObjects;
    bool _slowTime = false;
    float _slowTimeFactor = 0.15f;
    Vector3 _acceleration{0.0f};
    Vector3 _angularAcceleration{0.0f};
    Rigidbody* _temporalRig = nullptr;
};
