#pragma once
// ShopItemUIView: one tile of the skin shop. SetupItem dresses it for one skin: the tile's own
// image shows the skin's rarity background, _skinImage the skin's picture, and the tile's one
// button (its own image and the first label under it) says what can be done with the skin:
//
//   Locked, bought from the bank  buy picture, the price; clickable when the stored bank covers it
//   Locked, unlocked by a video   reward picture, "GET", with the advertisement mark
//   Locked, daily reward          locked picture, "LOCKED", not clickable
//   Unlocked                      select picture, "SELECT"
//   Selected                      selected picture, "SELECTED", not clickable
//
// A click raises the matching UIEvents event with the skin the tile showed when it was set up.

#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "game/core/BaseObjectView.h"

class Button;
class Fields;
class PlayerSkinUIView;
class Sprite;
class UIImage;

class ShopItemUIView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    void SetupItem(PlayerSkinUIView& skin);

    Button* GetButton() const;

private:
    void DressButton(const Asset<Sprite>& picture, const char* caption);
    void Caption(const char* text);
    void ShowMark(bool shown);

    Ref<Button> _button;
    Ref<UIImage> _skinImage;
    Ref<UIImage> _advertiseIcon;
    Asset<Sprite> _spriteLocked;
    Asset<Sprite> _spriteBuy;
    Asset<Sprite> _spriteGetForReward;
    Asset<Sprite> _spriteSelect;
    Asset<Sprite> _spriteSelected;
    Asset<Sprite> _commonBG;
    Asset<Sprite> _rareBG;
    Asset<Sprite> _legendaryBG;
};
