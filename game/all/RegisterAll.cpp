#include "game/all/RegisterAll.h"

#include "engine/animation/Animation.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/core/CoreComponents.h"

// One include and one call per room, in folder order.

void RegisterAllComponents(ComponentRegistry& registry)
{
    RegisterAnimationComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUIComponents(registry);
    RegisterCoreComponents(registry);
}

void RegisterAllAssetTypes(Resources& resources)
{
    RegisterAnimationAssetTypes(resources);
    RegisterUIAssetTypes(resources);
}
