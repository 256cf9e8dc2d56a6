#pragma once
// ObjectSpawnerView: a spawner of falling objects in a level scene. It holds one pack per
// difficulty (slots 0 to 3; an empty slot drops nothing) and registers with the scene's
// ObjectSpawnerController when it is created, leaving the list again when it is destroyed. The
// dropping itself is done by the ObjectSpawner of the start scene.
//
// The copies a pack will drop are made when the level starts and wait, switched off, under the
// spawner: a drop in play only puts one in place and switches it on, so it allocates nothing.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "game/core/BaseObjectView.h"
#include "game/core/Utilits.h"

#include <vector>

class Fields;
class FallingObjectsCSO;
class GameObject;
class Prefab;
class MainController;
class ObjectSpawnerController;

class ObjectSpawnerView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    // The single pack of the one-argument SpawnObjectsPool.
    const Asset<FallingObjectsCSO>& ObjectList() const { return _objects; }
    // The packs by difficulty.
    const std::vector<Asset<FallingObjectsCSO>>& ObjectsPacks() const { return _objectsPacks; }
    // The controller found when the spawner was created, or null.
    ObjectSpawnerController* Controller() const;

    // Makes sure a waiting copy is there for every template of `objects` (empty slots need none).
    void FillPool(const FallingObjectTemplates& objects);
    // A waiting copy of `example` put at `position` with no rotation and switched on; a new copy
    // when none waits; null (with a warning) when the template is missing.
    GameObject* Drop(const Asset<Prefab>& example, const Vector3& position);

    void Awake() override;
    void OnDestroy() override;

private:
    void FindMyController();

    struct WaitingCopy {
        const Prefab* example;
        Ref<GameObject> copy;
    };
    std::vector<WaitingCopy> _pool;

    Asset<FallingObjectsCSO> _objects;
    std::vector<Asset<FallingObjectsCSO>> _objectsPacks = std::vector<Asset<FallingObjectsCSO>>(4);
    ObjectSpawnerController* _controller = nullptr;
    // The controller belongs to the main controller; this says whether it is still there.
    Ref<MainController> _main;
};
