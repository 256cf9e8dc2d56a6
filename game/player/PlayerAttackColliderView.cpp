/*
 * Filters trigger contacts by the enemy tag and passes the collider itself to the game hub, if one
 * exists.
 */
#include "game/player/PlayerAttackColliderView.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/TagManager.h"

void PlayerAttackColliderView::OnTriggerEnter(Collider& other)
{
    if (!other.GetGameObject().CompareTag(TagManager::Enemy)) return;
    if (GameEvents::Current) GameEvents::Current->PlayerCollideEnemy(other);
}
