#include "game/ui/ShopMenuView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/UIEvents.h"
#include "game/skins/PlayerSkinUIView.h"
#include "game/ui/ShopItemUIView.h"
#include "game/ui/ButtonWiring.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

void ShopMenuView::Describe(Fields& f)
{
    f.Add("_panel", &ShopMenuView::_panel);
    f.Add("_textMoney", &ShopMenuView::_textMoney);
    f.Add("_buttonClose", &ShopMenuView::_buttonClose);
    f.Add("_shopItems", &ShopMenuView::_shopItems);
}

void ShopMenuView::FindMyController()
{
    if (!_controller) _controller = LookUpController();
    if (_controller) _controller->AddView(*this);
}

void ShopMenuView::Awake()
{
    _saveData.emplace(GetWorld());
    _bankUI = _saveData->LoadInt(SaveKeyManager::Bank);
    FindMyController();
    Expect(_panel.IsSet(), "_panel");
    Expect(_textMoney.IsSet(), "_textMoney");

    ButtonWiring hub(*this);
    hub.Raise(_buttonClose, "_buttonClose", &UIEvents::ButtonMainMenu);

    CollectSkins();
    LoadSkins();
    SortSkins();
    SetupItems();

    if (UIEvents* ui = UIEvents::Current) {
        ui->OnButtonBuySkin.Subscribe(this, &ShopMenuView::BuyingSkin);
        ui->OnButtonSelectSkin.Subscribe(this, &ShopMenuView::SelectingSkin);
        ui->OnButtonShop.Subscribe(this, &ShopMenuView::SetupItems);
    }
    if (GameEvents* game = GameEvents::Current) {
        game->OnUnlockSkinEvent.Subscribe(this, &ShopMenuView::UnlockSkin);
        // The coin controller subscribed earlier (controllers initialise before the screen set is
        // made), so this runs once the price has left the bank.
        game->OnRemoveMoney.Subscribe(this, &ShopMenuView::PriceTaken);
    }
}

// Every skin description in the player's tree, inactive ones included, parents before children.
// A skin named like one of the game's own keys would overwrite that value when its state is
// stored, so such a skin is left out of the shop.
void ShopMenuView::CollectSkins()
{
    _skins.clear();
    GameObject* player = _controller ? _controller->Player() : nullptr;
    if (!player) {
        GetLog().Warning("Shop: no player character; the shop shows no skins");
        return;
    }
    static const std::array<const std::string*, 6> kReserved = {
        &SaveKeyManager::LevelNumber, &SaveKeyManager::ComplitedLevelValue, &SaveKeyManager::Difficulty,
        &SaveKeyManager::Bank,        &SaveKeyManager::DayNumber,           &SaveKeyManager::SelectedSkin};
    std::vector<PlayerSkinUIView*> found;
    player->GetComponentsInChildren(found, true);
    for (PlayerSkinUIView* skin : found) {
        const std::string& name = skin->GetGameObject().Name();
        bool reserved = name == "notfirst";
        for (const std::string* key : kReserved) reserved = reserved || name == *key;
        if (reserved) {
            GetLog().Warning("Shop: the skin \"{}\" is named like a stored game value; it is left out of the shop",
                             name);
            continue;
        }
        _skins.emplace_back(skin);
    }
    if (_skins.empty()) GetLog().Warning("Shop: the player character {} carries no skins", player->Name());
}

void ShopMenuView::LoadSkins()
{
    for (const Ref<PlayerSkinUIView>& skin : _skins) {
        switch (_saveData->LoadInt(skin->GetGameObject().Name())) {
        case 2: skin->ChangeState(SkinState::Selected); break;
        case 1: skin->ChangeState(SkinState::Unlocked); break;
        default: skin->ChangeState(SkinState::Locked); break;
        }
    }
    // The first skin is the free default until another one has been selected once; not stored.
    if (!_skins.empty() && _skins.front()->State() == SkinState::Locked) _skins.front()->ChangeState(SkinState::Selected);
}

void ShopMenuView::SortSkins()
{
    ForgetVanishedSkins();
    SortSkins(_skins);
}

// The skins live in the player's tree, which lasts the whole run; should one go anyway, the shop
// drops it rather than show a tile for nothing.
void ShopMenuView::ForgetVanishedSkins()
{
    std::erase_if(_skins, [](const Ref<PlayerSkinUIView>& skin) { return !skin; });
}

// Three passes, in place. 1: every Selected skin is swapped to the front in turn. 2: behind the
// front entry, Selected skins become Unlocked (in memory) and the common skins are gathered in
// their order right after the front. 3: the rare ones are gathered after the commons; what is left
// (legendary) ends up last. The front entry stays put when nothing is selected.
void ShopMenuView::SortSkins(std::vector<Ref<PlayerSkinUIView>>& skins)
{
    const size_t n = skins.size();
    for (size_t i = 0; i < n; ++i)
        if (skins[i]->State() == SkinState::Selected) Swap(skins[i], skins[0]);

    size_t c = 0;
    for (size_t j = 1; j < n; ++j) {
        if (skins[j]->State() == SkinState::Selected) skins[j]->ChangeState(SkinState::Unlocked);
        if (skins[j]->Rarity() == SkinRarity::Common) {
            ++c;
            if (c < j) Swap(skins[c], skins[j]);
        }
    }

    size_t p = c;
    for (size_t k = c + 1; k < n; ++k) {
        if (skins[k]->Rarity() == SkinRarity::Rare) {
            ++p;
            if (p < k) Swap(skins[p], skins[k]);
        }
    }
}

void ShopMenuView::Swap(Ref<PlayerSkinUIView>& skin1, Ref<PlayerSkinUIView>& skin2)
{
    std::swap(skin1, skin2);
}

void ShopMenuView::SetupItems()
{
    ForgetVanishedSkins();
    for (size_t i = 0; i < _shopItems.size(); ++i) {
        ShopItemUIView* tile = _shopItems[i].Get();
        if (!tile) continue;
        const bool hasSkin = i < _skins.size();
        tile->GetGameObject().SetActive(hasSkin);
        if (hasSkin) tile->SetupItem(*_skins[i]);
    }
    UpdateMoneyText();
}

void ShopMenuView::UpdateMoneyText()
{
    _bankUI = _saveData->LoadInt(SaveKeyManager::Bank);
    ShowNumber(_textMoney.Get(), _bankUI);
}

void ShopMenuView::BuyingSkin(PlayerSkinUIView& skin)
{
    skin.ChangeState(SkinState::Unlocked);
    SaveSkinState(SkinState::Unlocked, skin.GetGameObject().Name());
    SetupItems();
}

// Only a locked skin is unlocked: a reward that arrives for a skin the player has since selected
// must not take the selection away.
void ShopMenuView::UnlockSkin(PlayerSkinUIView& skin)
{
    if (skin.State() != SkinState::Locked) return;
    skin.ChangeState(SkinState::Unlocked);
    SaveSkinState(SkinState::Unlocked, skin.GetGameObject().Name());
    SetupItems();
}

void ShopMenuView::SelectingSkin(PlayerSkinUIView& skin)
{
    ForgetVanishedSkins();
    for (const Ref<PlayerSkinUIView>& other : _skins) {
        if (other->State() != SkinState::Selected) continue;
        other->ChangeState(SkinState::Unlocked);
        _saveData->SaveData(static_cast<int>(SkinState::Unlocked), other->GetGameObject().Name());
    }
    skin.ChangeState(SkinState::Selected);
    SaveSkinState(SkinState::Selected, skin.GetGameObject().Name());
    SortSkins();
    SetupItems();
}

void ShopMenuView::SaveSkinState(SkinState state, const std::string& skinName)
{
    _saveData->SaveData(static_cast<int>(state), skinName);
    if (state == SkinState::Selected) _saveData->SaveData(std::string_view(skinName), SaveKeyManager::SelectedSkin);
}

void ShopMenuView::PriceTaken(int /*price*/)
{
    SetupItems();
}
