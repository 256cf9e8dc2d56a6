#include "game/player/LeftLegAttackCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/TagManager.h"
#include "game/enemies/EnemyView.h"

void LeftLegAttackCollider::OnTriggerEnter(Collider& other)
{
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(TagManager::Enemy)) return;
    // Falling objects and saw blades are tagged "Enemy" too, so that they hurt; a kick does nothing
    // to them.
    EnemyView* enemy = object.GetComponent<EnemyView>();
    if (enemy && GameEvents::Current) GameEvents::Current->EnemyGetDamage(*enemy);
}
