/*
 * Ties names to the UI's component types and to the Sprite loader. The names are separate from the
 * C++ names: UIImage is registered as "Image".
 */
#include "engine/ui/RegisterUIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

void RegisterUIComponents(ComponentRegistry& registry)
{
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<SafeArea>("SafeArea");
    registry.Register<UIImage>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
}

// The loader passes on what Sprite::FromPngFile returns, so a picture that cannot be read yields
// nullptr, with the log taken from the Resources that owns the source.
void RegisterUIAssetTypes(Resources& resources)
{
    // "Sprites/Coin" names resources/Sprites/Coin.png.
    resources.RegisterAssetType<Sprite>(
        "Sprite", [](AssetSource& source) { return Sprite::FromPngFile(source.File(), source.GetResources().GetLog()); },
        ".png");
}
