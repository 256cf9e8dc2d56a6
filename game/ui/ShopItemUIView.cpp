/*
 * Maps a skin's state and, while it is locked, its type to the look and click action of the tile's
 * button. SetupItem strips the old listeners, then runs one case that sets picture, caption,
 * clickability and mark; background and skin picture follow in every case. A click changes nothing
 * here, as RaiseWith only hands the skin to UIEvents. The tile keeps no copy of the skin's state,
 * so it has to be set up again after a change.
 */
#include "game/ui/ShopItemUIView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/SaveDataRepo.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/UIEvents.h"
#include "game/skins/PlayerSkinUIView.h"

#include <fmt/format.h>

#include <string_view>

void ShopItemUIView::Describe(Fields& f)
{
    f.Add("_button", &ShopItemUIView::_button);
    f.Add("_skinImage", &ShopItemUIView::_skinImage);
    f.Add("_advertiseIcon", &ShopItemUIView::_advertiseIcon);
    f.Add("_spriteLocked", &ShopItemUIView::_spriteLocked);
    f.Add("_spriteBuy", &ShopItemUIView::_spriteBuy);
    f.Add("_spriteGetForReward", &ShopItemUIView::_spriteGetForReward);
    f.Add("_spriteSelect", &ShopItemUIView::_spriteSelect);
    f.Add("_spriteSelected", &ShopItemUIView::_spriteSelected);
    f.Add("_commonBG", &ShopItemUIView::_commonBG);
    f.Add("_rareBG", &ShopItemUIView::_rareBG);
    f.Add("_legendaryBG", &ShopItemUIView::_legendaryBG);
}

namespace {

// A click listener that raises one of the skin events with the skin the tile was set up for; a
// skin that is gone by then (it never is: the player lives for the run) raises nothing.
Button::Listener RaiseWith(PlayerSkinUIView& skin, void (UIEvents::*raise)(PlayerSkinUIView&))
{
    // Holds a Ref instead of the reference passed in and reads UIEvents::Current at click time, so
    // both are checked when the click comes.
    return [skinRef = Ref<PlayerSkinUIView>(&skin), raise] {
        PlayerSkinUIView* target = skinRef.Get();
        if (target && UIEvents::Current) (UIEvents::Current->*raise)(*target);
    };
}

}  // namespace

Button* ShopItemUIView::GetButton() const { return _button.Get(); }

void ShopItemUIView::SetupItem(PlayerSkinUIView& skin)
{
    Button* button = _button.Get();
    if (!button) {
        GetLog().Warning("Shop tile {}: _button is not set in the screen set", GetGameObject().Name());
        return;
    }
    // The same tile is dressed many times; without this, old listeners would pile up and one click
    // could raise several events, some for an earlier skin.
    button->RemoveAllListeners();

    switch (skin.State()) {
    case SkinState::Locked:
        switch (skin.Type()) {
        case SkinType::VorinDollar: {
            // No caption is passed, since the price is written just below.
            DressButton(_spriteBuy, nullptr);
            char price[16];
            // format_to_n adds no terminator, so one byte is held back for it: at most 15
            // characters are written, and end.out still points inside the array.
            auto end = fmt::format_to_n(price, sizeof price - 1, "{0}", skin.Price());
            *end.out = '\0';
            Caption(price);
            ShowMark(false);
            // The store, not a copy of the bank, decides: the bank may have changed since.
            SaveDataRepo saveData(GetWorld());
            // An exact match is enough: a bank of 500 can buy a skin priced 500, while 499 leaves
            // the button unclickable.
            button->SetInteractable(saveData.LoadInt(SaveKeyManager::Bank) >= skin.Price());
            button->AddListener(RaiseWith(skin, &UIEvents::ButtonBuySkin));
            break;
        }
        case SkinType::ShopReward:
            DressButton(_spriteGetForReward, "GET");
            button->SetInteractable(true);
            button->AddListener(RaiseWith(skin, &UIEvents::ButtonGetSkinByReward));
            ShowMark(true);
            break;
        case SkinType::DailyReward:
        // A type without a case of its own is shown as locked and gets no listener.
        default:
            DressButton(_spriteLocked, "LOCKED");
            button->SetInteractable(false);
            ShowMark(false);
            break;
        }
        break;
    case SkinState::Unlocked:
        DressButton(_spriteSelect, "SELECT");
        button->SetInteractable(true);
        button->AddListener(RaiseWith(skin, &UIEvents::ButtonSelectSkin));
        ShowMark(false);
        break;
    case SkinState::Selected:
    default:
        DressButton(_spriteSelected, "SELECTED");
        button->SetInteractable(false);
        ShowMark(false);
        break;
    }

    // The background is the image on the tile's own object, not the one on the button.
    if (auto* background = GetGameObject().GetComponent<UIImage>()) {
        switch (skin.Rarity()) {
        case SkinRarity::Common: background->SetSprite(_commonBG); break;
        case SkinRarity::Rare: background->SetSprite(_rareBG); break;
        case SkinRarity::Legendary:
        default: background->SetSprite(_legendaryBG); break;
        }
    }
    if (UIImage* picture = _skinImage.Get()) picture->SetSprite(skin.ScreenShot());
}

// Uses _button unchecked, as Caption does, so both may be called only once SetupItem has found it
// set. A null caption leaves the label as it was.
void ShopItemUIView::DressButton(const Asset<Sprite>& picture, const char* caption)
{
    if (auto* image = _button->GetGameObject().GetComponent<UIImage>()) image->SetSprite(picture);
    if (caption) Caption(caption);
}

void ShopItemUIView::Caption(const char* text)
{
    if (auto* label = _button->GetGameObject().GetComponentInChildren<Text>(true)) label->SetText(text);
}

void ShopItemUIView::ShowMark(bool shown)
{
    if (UIImage* mark = _advertiseIcon.Get()) mark->GetGameObject().SetActive(shown);
}
