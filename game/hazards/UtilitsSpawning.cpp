// The spawning and moving routines of Utilits.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameEvents.h"
#include "game/core/Utilits.h"
#include "game/hazards/ObjectSpawnerView.h"
#include "game/hazards/VectorEquality.h"

// The pack is shared so that it outlives the waits; the spawner is held weakly and looked up again
// after each one, so the routine ends when the spawner is gone.
Routine Utilits::CreatingObjects(std::shared_ptr<const FallingObjectTemplates> objects, Ref<GameObject> transform,
                                 float deltaTime)
{
    if (!objects) co_return;
    for (size_t i = 0; i < objects->size(); ++i) {
        GameObject* spawner = transform.Get();
        if (!spawner) co_return;
        // Spreads the drops along x in a cycle of four: 0, -1.6, 3.2, -4.8, then 0 again. Odd
        // slots go to the negative side.
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(i % 4) * 1.6f;
        _temp = spawner->GetTransform().Position() + Vector3(side, 0.0f, 0.0f);
        // An empty slot (a template that did not load) drops nothing but keeps the rhythm.
        auto* view = spawner->GetComponent<ObjectSpawnerView>();
        GameObject* made = view ? view->Drop((*objects)[i], _temp)
                                : Instantiate(spawner->GetWorld(), (*objects)[i], _temp, math::Identity(), spawner);
        if (made && GameEvents::Current) GameEvents::Current->AddFallingObject(*made);
        co_await WaitRealSeconds{deltaTime};
    }
}

Routine Utilits::MoveToTarget(Ref<GameObject> obj, Vector3 target, float speed)
{
    while (GameObject* o = obj.Get()) {
        Transform& t = o->GetTransform();
        // Tested before moving, so an object already on the target is not touched, and one that
        // arrives ends the routine on the following frame.
        if (hazards::SamePoint(t.Position(), target)) co_return;
        t.SetPosition(math::MoveTowards(t.Position(), target, speed * o->GetWorld().GetTime().DeltaTime()));
        co_await NextFrame{};
    }
}
