#pragma once
// The public header of game/player: the player controller with its state models, the player
// character's components, and their registration for content files.

#include "game/player/AnimatorIKView.h"
#include "game/player/BombShieldView.h"
#include "game/player/LeftLegAttackCollider.h"
#include "game/player/PlayerAnimatorEvents.h"
#include "game/player/PlayerAttackColliderView.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerState.h"
#include "game/player/PlayerStateModels.h"
#include "game/player/PlayerView.h"
#include "game/player/RegisterPlayer.h"
#include "game/player/WarpZoneColliderView.h"
