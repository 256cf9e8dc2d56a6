#pragma once
// ShopMenuView: the skin shop screen. It lists the player character's skins (every
// PlayerSkinUIView in the character's tree) on its tiles, the selected skin first, then the
// common, rare and legendary ones, and shows the bank. It changes only skin states and their
// stored values (one integer per skin, under the skin's name, and "SelectedSkin"); the price
// leaves the bank through the UI and coin controllers, and the skin controller dresses the player.
//
// Made with the screen set: it registers with the UI controller and subscribes before the
// controller does, so on a buy it has marked the skin before the price is taken, and on a
// selection it has recorded it before the player is dressed. Once the price has been taken it
// refreshes again, so every buy button is judged against the bank that is really left.
//
// Tiles and skins are matched by position: extra skins are not shown, tiles without a skin are
// hidden. States are read from the store once, when the shop is made; afterwards the states in
// memory lead and every change is written through at once.

#include "engine/core/Ref.h"
#include "game/core/SaveDataRepo.h"
#include "game/skins/SkinState.h"
#include "game/ui/BaseMenuView.h"

#include <optional>
#include <string>
#include <vector>

class Button;
class Fields;
class GameObject;
class PlayerSkinUIView;
class ShopItemUIView;
class Text;

class ShopMenuView final : public BaseMenuView {
public:
    static void Describe(Fields& f);

    // Looks the UI controller up once, then registers this screen with it.
    void FindMyController();
    void Show() override { ShowPanel(_panel); }
    void Hide() override { HidePanel(_panel); }

    void Awake() override;

    // The skins in display order and the bank as last shown.
    const std::vector<Ref<PlayerSkinUIView>>& Skins() const { return _skins; }
    int BankShown() const { return _bankUI; }

    // The shop's order: the selected skin first, then the common, rare and legendary ones (three
    // passes of swaps; see the .cpp). Leaves at most one skin Selected. Public for its tests.
    static void SortSkins(std::vector<Ref<PlayerSkinUIView>>& skins);

private:
    void LoadSkins();
    void SortSkins();
    static void Swap(Ref<PlayerSkinUIView>& skin1, Ref<PlayerSkinUIView>& skin2);
    void ForgetVanishedSkins();
    void SetupItems();
    void UpdateMoneyText();
    void BuyingSkin(PlayerSkinUIView& skin);
    void UnlockSkin(PlayerSkinUIView& skin);
    void SelectingSkin(PlayerSkinUIView& skin);
    void SaveSkinState(SkinState state, const std::string& skinName);
    void PriceTaken(int price);
    void CollectSkins();

    Ref<GameObject> _panel;
    Ref<Text> _textMoney;
    Ref<Button> _buttonClose;
    std::vector<Ref<ShopItemUIView>> _shopItems;
    std::vector<Ref<PlayerSkinUIView>> _skins;
    UIController* _controller = nullptr;    // the controller outlives every screen
    std::optional<SaveDataRepo> _saveData;
    int _bankUI = 0;
};
