#pragma once
// Registers the UI's content types: the components Canvas, RectTransform, SafeArea, Image (the
// UIImage type), Text and Button, and the asset type Sprite (PNG pictures under resources/).

class ComponentRegistry;
class Resources;

void RegisterUIComponents(ComponentRegistry& registry);
void RegisterUIAssetTypes(Resources& resources);
