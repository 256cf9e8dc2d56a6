/*
 * Turns animation events, matched by exact name, into calls on the game hub, and drops them when
 * no hub exists.
 */
#include "game/player/PlayerAnimatorEvents.h"

#include "game/core/GameEvents.h"

void PlayerAnimatorEvents::OnPlayerAttackStart()
{
    if (GameEvents::Current) GameEvents::Current->PlayerAttackStart();
}

void PlayerAnimatorEvents::OnPlayerAttackEnd()
{
    if (GameEvents::Current) GameEvents::Current->PlayerAttackEnd();
}

bool PlayerAnimatorEvents::OnAnimationEvent(std::string_view function)
{
    // The comma runs the handler, then yields true.
    if (function == "OnPlayerAttackStart") return OnPlayerAttackStart(), true;
    if (function == "OnPlayerAttackEnd") return OnPlayerAttackEnd(), true;
    return false;
}
