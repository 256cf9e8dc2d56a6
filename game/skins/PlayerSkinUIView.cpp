/*
 * Exposes a skin's shop data to content files and lets a rendered picture replace the loaded one.
 */
#include "game/skins/PlayerSkinUIView.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"

void PlayerSkinUIView::Describe(Fields& f)
{
    f.Add("_screenShot", &PlayerSkinUIView::_screenShot);
    // The names in these lists follow the numeric order of their enums, here Common 0, Rare 1,
    // Legendary 2.
    f.Add("_rarity", &PlayerSkinUIView::_rarity, {"Common", "Rare", "Legendary"});
    f.Add("_type", &PlayerSkinUIView::_type, {"VorinDollar", "ShopReward", "DailyReward"});
    f.Add("_state", &PlayerSkinUIView::_state, {"Locked", "Unlocked", "Selected"});
    f.Add("_price", &PlayerSkinUIView::_price);
}

void PlayerSkinUIView::SetScreenShot(std::shared_ptr<const Sprite> picture)
{
    // Only the picture changes; the asset keeps its path.
    _screenShot = Asset<Sprite>(_screenShot.Path(), std::move(picture));
}
