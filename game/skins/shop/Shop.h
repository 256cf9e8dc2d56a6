#pragma once
// The public header of game/skins/shop: the skin shop screen and its tiles.

#include "game/skins/shop/ShopComponents.h"
#include "game/skins/shop/ShopItemUIView.h"
#include "game/skins/shop/ShopMenuView.h"
