/*
 * Ties the shop's two component classes to the names content knows them by, so changing a string
 * here would cut content off from its class.
 */
#include "game/skins/shop/ShopComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/skins/PlayerSkinUIView.h"
#include "game/skins/shop/ShopItemUIView.h"
#include "game/skins/shop/ShopMenuView.h"

void RegisterShopComponents(ComponentRegistry& registry)
{
    registry.Register<ShopMenuView>("ShopMenuView");
    registry.Register<ShopItemUIView>("ShopItemUIView");
}
