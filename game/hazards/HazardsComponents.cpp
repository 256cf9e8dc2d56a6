/*
 * Ties the hazards' component names to their types and, through a separate call, registers the
 * asset type for packs of falling objects.
 */
#include "game/hazards/HazardsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/HazardMarker.h"
#include "game/hazards/ObjectSpawner.h"
#include "game/hazards/ObjectSpawnerView.h"
#include "game/hazards/PilaView.h"

void RegisterHazardsComponents(ComponentRegistry& registry)
{
    registry.Register<ObjectSpawnerView>("ObjectSpawnerView");
    registry.Register<ObjectSpawner>("ObjectSpawner");
    registry.Register<PilaView>("PilaView");
    registry.Register<HazardMarker>("HazardMarker");
}

// The pack class does the work itself because its loader fills a private member.
void RegisterHazardsAssetTypes(Resources& resources)
{
    FallingObjectsCSO::RegisterAssetType(resources);
}
