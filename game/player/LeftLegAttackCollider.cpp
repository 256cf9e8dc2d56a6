#include "game/player/LeftLegAttackCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/TagManager.h"
#include "game/enemies/EnemyView.h"

void LeftLegAttackCollider::OnTriggerEnter(Collider& other)
{
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(TagManager::Enemy)) return;
    EnemyView* enemy = object.GetComponent<EnemyView>();
    if (!enemy) {
        GetLog().Warning("LeftLegAttackCollider: {} is tagged Enemy but has no EnemyView", object.Name());
        return;
    }
    if (GameEvents::Current) GameEvents::Current->EnemyGetDamage(*enemy);
}
