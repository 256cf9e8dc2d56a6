/*
 * Ties the player's component classes to the names that content files use for them.
 */
#include "game/player/RegisterPlayer.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/player/AnimatorIKView.h"
#include "game/player/BombShieldView.h"
#include "game/player/LeftLegAttackCollider.h"
#include "game/player/PlayerAnimatorEvents.h"
#include "game/player/PlayerAttackColliderView.h"
#include "game/player/PlayerView.h"
#include "game/player/WarpZoneColliderView.h"

void RegisterPlayerComponents(ComponentRegistry& registry)
{
    // The string is the key content files refer to, so it must stay the same when a class is
    // renamed, or existing content no longer finds its component.
    registry.Register<PlayerView>("PlayerView");
    registry.Register<PlayerAnimatorEvents>("PlayerAnimatorEvents");
    registry.Register<PlayerAttackColliderView>("PlayerAttackColliderView");
    registry.Register<LeftLegAttackCollider>("LeftLegAttackCollider");
    registry.Register<WarpZoneColliderView>("WarpZoneColliderView");
    registry.Register<BombShieldView>("BombShieldView");
    registry.Register<AnimatorIKView>("AnimatorIKView");
}
