/*
 * Makes the ad component available to content files by name.
 */
#include "game/services/ServicesComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/ADS.h"

void RegisterServicesComponents(ComponentRegistry& registry)
{
    registry.Register<ADS>("ADS");
}
