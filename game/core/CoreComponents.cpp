/*
 * Binds the core component classes to registry strings that match their C++ names; renaming a
 * class alone leaves its string, and whatever looks it up, unchanged.
 */
#include "game/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/PlayerStarterPosition.h"
#include "game/core/UIEvents.h"

void RegisterCoreComponents(ComponentRegistry& registry)
{
    registry.Register<MainController>("MainController");
    registry.Register<GameEvents>("GameEvents");
    registry.Register<InputEvents>("InputEvents");
    registry.Register<UIEvents>("UIEvents");
    registry.Register<PlayerStarterPosition>("PlayerStarterPosition");
}
