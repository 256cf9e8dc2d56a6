/*
 * Binds the component names that content uses to the enemy and finish box types.
 */
#include "game/enemies/RegisterEnemies.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/enemies/EnemyView.h"
#include "game/enemies/FinishBoxView.h"

void RegisterEnemiesComponents(ComponentRegistry& registry)
{
    registry.Register<EnemyView>("EnemyView");
    registry.Register<FinishBoxView>("FinishBoxView");
}
