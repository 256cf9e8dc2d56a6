#pragma once
// SkinRarity: how rare a skin is; it picks the tile's background and the shop's order.

enum class SkinRarity { Common = 0, Rare = 1, Legendary = 2 };
