#pragma once
// Registers the shop's content types: "ShopMenuView" (the screen) and "ShopItemUIView" (a tile).

class ComponentRegistry;

void RegisterShopComponents(ComponentRegistry& registry);
