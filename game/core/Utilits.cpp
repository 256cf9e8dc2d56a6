// The player's two timed abilities: the growing shield and the slow-time period.

#include "game/core/Utilits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameEvents.h"

namespace {
constexpr int kShieldSteps = 500;
constexpr float kShieldGrowthPerStep = 0.1f;
}  // namespace

Routine Utilits::BombShieldBehavior(Ref<GameObject> shield)
{
    for (int i = 0; i < kShieldSteps; ++i) {
        // Looked up anew each step, since the shield may be destroyed while the routine waits.
        GameObject* object = shield.Get();
        if (!object) co_return;
        object->GetTransform().SetLocalScale(Vector3(kShieldGrowthPerStep * static_cast<float>(i)));
        co_await NextFrame{};
    }
    // Reached after 500 waits; the last scale set was 0.1 x 499 = 49.9.
    if (GameObject* object = shield.Get()) object->SetActive(false);
}

Routine Utilits::CountSlowMode(float duration)
{
    if (GameEvents::Current) GameEvents::Current->StartSlowMode();
    co_await WaitRealSeconds{duration};
    // Current is read again because the hub may have gone or been replaced during the wait.
    if (GameEvents::Current) GameEvents::Current->EndingSlowMode();
}
