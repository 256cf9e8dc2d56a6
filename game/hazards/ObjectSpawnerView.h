#pragma once
// ObjectSpawnerView: a spawner of falling objects in a level scene. It holds one pack per
// difficulty (slots 0 to 3; an empty slot drops nothing) and registers with the scene's
// ObjectSpawnerController when it is created, leaving the list again when it is destroyed. The
// dropping itself is done by the ObjectSpawner of the start scene.

#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "game/core/BaseObjectView.h"

#include <vector>

class Fields;
class FallingObjectsCSO;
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

    void Awake() override;
    void OnDestroy() override;

private:
    void FindMyController();

    Asset<FallingObjectsCSO> _objects;
    std::vector<Asset<FallingObjectsCSO>> _objectsPacks = std::vector<Asset<FallingObjectsCSO>>(4);
    ObjectSpawnerController* _controller = nullptr;
    // The controller belongs to the main controller; this says whether it is still there.
    Ref<MainController> _main;
};
