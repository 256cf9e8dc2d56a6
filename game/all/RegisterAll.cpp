#include "game/all/RegisterAll.h"

#include "engine/scene/ComponentRegistry.h"

// Add one include and one call per room, keeping them in folder order.

void RegisterAllComponents(ComponentRegistry& registry)
{
    (void)registry;
}
