/*
 * Binds the skin holder and the shop's skin description to their content names in the registry the
 * caller passes in.
 */
#include "game/skins/SkinsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/skins/PlayerSkinUIView.h"
#include "game/skins/SkinView.h"

void RegisterSkinsComponents(ComponentRegistry& registry)
{
    registry.Register<SkinView>("SkinView");
    registry.Register<PlayerSkinUIView>("PlayerSkinUIView");
}
