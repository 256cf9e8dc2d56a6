#pragma once
// FallingObjectsCSO: a pack of falling objects, a data asset ("asset": "FallingObjectsCSO") that
// holds the object templates a spawner drops, in dropping order:
//
//     { "asset": "FallingObjectsCSO", "_objects": ["FallingObjects/Crate", "FallingObjects/Ball"] }
//
// Packs are shared through Resources like every asset and never change once loaded: whoever needs
// another order (the challenge mode's shuffles) reorders a copy. Main thread only.

#include "engine/scene/Asset.h"
#include "game/core/Utilits.h"

#include <memory>

class Resources;

class FallingObjectsCSO {
public:
    FallingObjectsCSO() = default;
    explicit FallingObjectsCSO(FallingObjectTemplates objects) : _objects(std::move(objects)) {}

    const FallingObjectTemplates& Objects() const { return _objects; }

    // The pack's array, kept alive by the pack it belongs to; null for a null pack.
    static std::shared_ptr<const FallingObjectTemplates> SharedObjects(const std::shared_ptr<const FallingObjectsCSO>& pack);

    // Registers the asset type under "FallingObjectsCSO".
    static void RegisterAssetType(Resources& resources);

private:
    FallingObjectTemplates _objects;
};
