#pragma once
// The public header of game/enemies: the enemy controller and its state machine, the enemy body
// and the finish box.

#include "game/enemies/BaseEnemyStateModel.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyStateModels.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/EnemyView.h"
#include "game/enemies/FinishBoxView.h"
#include "game/enemies/IEnemyState.h"
#include "game/enemies/RegisterEnemies.h"
