#pragma once
// Registers the skins' content types: "SkinView" (a character's skin holder) and
// "PlayerSkinUIView" (the shop's description of one skin).

class ComponentRegistry;

void RegisterSkinsComponents(ComponentRegistry& registry);
