#pragma once
// ObjectSpawner: the one object of the start scene that makes the copies of falling objects and
// runs the spawning routines, so the routines of every level's spawners live on one long-lived
// owner and stop with it. `current` is the instance created last (null once it is gone).
//
// In challenge mode (the main controller's IsDermische) every spawner drops the whole challenge
// pack "AllObjectChallenge" instead of its own, in the order of a fresh shuffle. Each shuffle goes
// on from the order the previous one left; that running order is kept here, beside the pack,
// which itself stays as loaded.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "game/core/Utilits.h"

#include <memory>

class FallingObjectsCSO;
class Fields;
class GameObject;
class ObjectSpawnerView;
class Prefab;
class Random;

class ObjectSpawner final : public Component {
public:
    static ObjectSpawner* current;
    static inline const char* const kChallengePack = "AllObjectChallenge";

    static void Describe(Fields& f);

    // Starts dropping `objects` (null: nothing) around the spawner, `deltaTime` seconds of real
    // time apart. In challenge mode the challenge pack is shuffled and dropped instead.
    void CreateObjectsInTime(std::shared_ptr<const FallingObjectTemplates> objects, ObjectSpawnerView& spawnerView,
                             float deltaTime);

    // A copy of the coin template, or of `example`, at `position` with no rotation; null (with a
    // warning) when the template is missing.
    GameObject* CreateCoin(const Vector3& position);
    GameObject* CreateObject(const Vector3& position, const Asset<Prefab>& example);

    // Reorders the array into a random cyclic permutation (no entry keeps its place once there
    // are two or more), in place.
    static void Shuffle(FallingObjectTemplates& objects, Random& random);

    ~ObjectSpawner() override;
    void Awake() override;
    void OnDestroy() override;

private:
    Asset<Prefab> _coinObject;

    // The challenge pack the running order was taken from, and that order.
    std::shared_ptr<const FallingObjectsCSO> _challengePack;
    FallingObjectTemplates _challengeOrder;

    // The slots the shuffle swaps through.
    static Asset<Prefab> _temporalGameObject;
    static int _temporalInt;
};
