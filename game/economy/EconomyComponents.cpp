/*
 * Binds the coin class to its registered type name, "CollectableView", in the given registry.
 */
#include "game/economy/EconomyComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/economy/CollectableView.h"

void RegisterEconomyComponents(ComponentRegistry& registry)
{
    registry.Register<CollectableView>("CollectableView");
}
