#include "game/hazards/FallingObjectsCSO.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"

std::shared_ptr<const FallingObjectTemplates> FallingObjectsCSO::SharedObjects(
    const std::shared_ptr<const FallingObjectsCSO>& pack)
{
    if (!pack) return nullptr;
    return std::shared_ptr<const FallingObjectTemplates>(pack, &pack->_objects);
}

void FallingObjectsCSO::RegisterAssetType(Resources& resources)
{
    resources.RegisterAssetType<FallingObjectsCSO>("FallingObjectsCSO", [](AssetSource& source) {
        auto pack = std::make_shared<FallingObjectsCSO>();
        // A template that does not load has been reported by its codec and stays in the list as
        // an empty slot: the spawner skips it and keeps the pack's rhythm.
        source.Read("_objects", pack->_objects);
        return pack;
    });
}
