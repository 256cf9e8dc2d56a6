#pragma once
// Registers the hazards' content types: the spawner view, the object spawner and the saw, and the
// pack asset type "FallingObjectsCSO".

class ComponentRegistry;
class Resources;

void RegisterHazardsComponents(ComponentRegistry& registry);
void RegisterHazardsAssetTypes(Resources& resources);
