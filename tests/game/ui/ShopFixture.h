#pragma once
// A start scene for the shop: a scratch content folder holding a screen set with only the shop
// screen (its number of tiles chosen by the test) and one small picture per button state and
// rarity; a game world with a store in memory and the hubs; and a main controller whose controller list builds the coin, UI and
// skin controllers, the UI controller being handed a player character made from a skin list.

#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"
#include "game/core/GameCore.h"
#include "game/economy/Economy.h"
#include "game/skins/Skins.h"
#include "game/ui/GameUI.h"
#include "game/ui/UIController.h"
#include "tests/support/GameWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// One skin of the test player: its object name and description.
struct SkinSpec {
    std::string name;
    const char* rarity = "Common";
    const char* type = "VorinDollar";
    int price = 0;
};

class ShopFixture : public GameWorld {
public:
    static constexpr const char* kPictures[] = {"Locked", "Buy", "Get", "Select", "Selected", "Common", "Rare", "Legendary"};

    std::filesystem::path content;
    GameObject* uiPlayer = nullptr;  // the player the UI controller is given
    ShopMenuView* shop = nullptr;
    std::vector<std::string> journal;  // game events raised, in order

    ShopFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-shop-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch folder";
        content = pattern;
        std::filesystem::create_directories(content / "resources" / "UIPrefabs");
        std::filesystem::create_directories(content / "resources" / "Shop");
        for (const char* name : kPictures) {
            Image picture{4, 4, std::vector<uint8_t>(64, 200)};
            SavePng(picture, (content / "resources" / "Shop" / (std::string(name) + ".png")).string(), world.GetLog());
        }
        AddScenes(content.string());
        world.AddSystem<UISystem>(world).SetScreenSize({540.0f, 960.0f});
        // The coin, UI and skin controllers.
        controllers = {Construct<CollectableController>(),
                       {[this](ControllerSetup& setup) -> std::unique_ptr<BaseController> {
                           return std::make_unique<UIController>(setup.Main(), uiPlayer);
                       }},
                       Construct<SkinController>()};
    }

    ~ShopFixture() override
    {
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    // The screen set: the shop panel with the money label, the close button and `tiles` tiles.
    void WriteScreenSet(int tiles)
    {
        std::string items, tileObjects;
        for (int i = 0; i < tiles; ++i) {
            items += fmt::format("{}\"Ui/Shop/Tile{}\"", i ? ", " : "", i);
            tileObjects += fmt::format(R"(,
            {{ "name": "Tile{0}", "components": [
                {{ "type": "RectTransform", "_anchoredPosition": [0, {1}], "_sizeDelta": [300, 300] }},
                {{ "type": "Image" }},
                {{ "type": "ShopItemUIView", "_button": "Ui/Shop/Tile{0}/Button", "_skinImage": "Ui/Shop/Tile{0}/Picture",
                  "_advertiseIcon": "Ui/Shop/Tile{0}/Button/Ad",
                  "_spriteLocked": "Shop/Locked", "_spriteBuy": "Shop/Buy", "_spriteGetForReward": "Shop/Get",
                  "_spriteSelect": "Shop/Select", "_spriteSelected": "Shop/Selected",
                  "_commonBG": "Shop/Common", "_rareBG": "Shop/Rare", "_legendaryBG": "Shop/Legendary" }}
              ],
              "children": [
                {{ "name": "Picture", "components": [{{ "type": "RectTransform" }}, {{ "type": "Image", "_raycastTarget": false }}] }},
                {{ "name": "Button", "components": [
                    {{ "type": "RectTransform", "_sizeDelta": [200, 80] }}, {{ "type": "Image" }}, {{ "type": "Button" }}
                  ],
                  "children": [
                    {{ "name": "Ad", "components": [{{ "type": "RectTransform" }}, {{ "type": "Image", "_raycastTarget": false }}] }},
                    {{ "name": "Label", "components": [{{ "type": "RectTransform" }}, {{ "type": "Text", "_text": "?" }}] }}
                  ]
                }}
              ]
            }})",
                                       i, -320 * i);
        }
        std::ofstream(content / "resources" / "UIPrefabs" / "Ui.json") << fmt::format(R"({{
          "name": "Ui",
          "components": [{{ "type": "Canvas" }}],
          "children": [
            {{ "name": "Shop", "active": false,
              "components": [
                {{ "type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1] }},
                {{ "type": "ShopMenuView", "_panel": "Ui/Shop", "_textMoney": "Ui/Shop/Money",
                  "_buttonClose": "Ui/Shop/Close", "_shopItems": [{0}] }}
              ],
              "children": [
                {{ "name": "Money", "components": [{{ "type": "RectTransform" }}, {{ "type": "Text" }}] }},
                {{ "name": "Close", "components": [{{ "type": "RectTransform" }}, {{ "type": "Image" }}, {{ "type": "Button" }}] }}{1}
              ]
            }}
          ]
        }})",
                                                                                       items, tileObjects);
    }

    // The player character: one child per skin under "Skins", each with its description, and a
    // skin holder over them. `shown` is the skin its data shows.
    GameObject& MakePlayer(const std::vector<SkinSpec>& skins, const std::string& shown = "")
    {
        std::string children, refs;
        for (size_t i = 0; i < skins.size(); ++i) {
            const SkinSpec& s = skins[i];
            children += fmt::format(R"({}{{ "name": "{}", "active": {}, "components": [
                {{ "type": "PlayerSkinUIView", "_rarity": "{}", "_type": "{}", "_price": {}, "_screenShot": "Shop/Common" }}]}})",
                                    i ? ", " : "", s.name, s.name == shown ? "true" : "false", s.rarity, s.type, s.price);
            refs += fmt::format("{}\"Player/Skins/{}\"", i ? ", " : "", s.name);
        }
        std::string json = fmt::format(R"({{ "name": "Player", "tag": "Player",
            "components": [{{ "type": "SkinView", "_skins": [{}] }}],
            "children": [{{ "name": "Skins", "children": [{}] }}] }})",
                                       refs, children);
        ObjectData data = ParseObject(Json::parse(json, nullptr, true, true), "",
                                      [](const std::string& path, const std::string& message) {
                                          ADD_FAILURE() << path << ": " << message;
                                      });
        GameObject& player = Instantiate(world, Prefab("Characters/TestPlayer", "test", std::move(data)));
        world.DontDestroyOnLoad(player);
        uiPlayer = &player;
        return player;
    }

    // The start scene's objects; on the first frame the controllers initialise and the screen
    // set (with the shop) is made.
    void StartGame(const std::vector<SkinSpec>& skins, int tiles, int bank = 0)
    {
        if (bank != 0) store.SetInt(SaveKeyManager::Bank, bank);
        WriteScreenSet(tiles);
        OpenStartScene();
        CreateHubs();
        MakePlayer(skins, skins.empty() ? "" : skins.front().name);
        CreateMainController();
        Frames(1);
        shop = world.FindObjectOfType<ShopMenuView>(true);
        ASSERT_NE(shop, nullptr);
        game->OnRemoveMoney.Subscribe(this, &ShopFixture::NoteRemoveMoney);
        game->OnSelectSkin.Subscribe(this, &ShopFixture::NoteSelectSkin);
        game->OnAskingRewardedVideo.Subscribe(this, &ShopFixture::NoteReward);
    }

    CollectableController& Coins() { return *main->GetController<CollectableController>(); }

    // The main menu's shop button (there is no main menu here: the event it raises).
    void OpenShop() { uiEvents->ButtonShop(); }

    GameObject& Tile(int i) { return *world.FindObject("Ui")->FindChild(fmt::format("Shop/Tile{}", i)); }
    Button& TileButton(int i) { return *Tile(i).FindChild("Button")->GetComponent<Button>(); }
    std::string Caption(int i) { return Tile(i).FindChild("Button/Label")->GetComponent<Text>()->GetText(); }
    bool Clickable(int i) { return TileButton(i).Interactable(); }
    bool Mark(int i) { return Tile(i).FindChild("Button/Ad")->ActiveSelf(); }
    std::shared_ptr<const Sprite> ButtonPicture(int i)
    {
        return Tile(i).FindChild("Button")->GetComponent<UIImage>()->GetSprite();
    }
    std::shared_ptr<const Sprite> Background(int i) { return Tile(i).GetComponent<UIImage>()->GetSprite(); }
    std::shared_ptr<const Sprite> Picture(const char* name)
    {
        return scenes->GetResources().Load<Sprite>(std::string("Shop/") + name);
    }
    std::string MoneyLabel() { return world.FindObject("Ui")->FindChild("Shop/Money")->GetComponent<Text>()->GetText(); }

    // The skins in the shop's order, by name.
    std::vector<std::string> Order()
    {
        std::vector<std::string> out;
        for (const Ref<PlayerSkinUIView>& s : shop->Skins()) out.push_back(s->GetGameObject().Name());
        return out;
    }
    PlayerSkinUIView& Skin(const std::string& name)
    {
        for (const Ref<PlayerSkinUIView>& s : shop->Skins())
            if (s->GetGameObject().Name() == name) return *s;
        ADD_FAILURE() << "no skin " << name;
        return *shop->Skins().front();
    }
    std::optional<int> Stored(const std::string& key) const { return store.GetInt(key); }

    // The player's visible skins.
    std::vector<std::string> Worn()
    {
        std::vector<std::string> out;
        for (GameObject* s : uiPlayer->FindChild("Skins")->Children())
            if (s->ActiveSelf()) out.push_back(s->Name());
        return out;
    }

private:
    void NoteRemoveMoney(int price) { journal.push_back(fmt::format("RemoveMoney({})", price)); }
    void NoteSelectSkin(const std::string& name) { journal.push_back("SelectSkin(" + name + ")"); }
    void NoteReward(const std::shared_ptr<IGetReward>& reward)
    {
        journal.push_back("AskingRewardedVideo(" + reward->ToString() + ")");
        rewards.push_back(reward);
    }

public:
    std::vector<std::shared_ptr<IGetReward>> rewards;
};

// Each test is one shop; a test of several cases makes one ShopFixture per case.
class ShopTest : public ::testing::Test, public ShopFixture {};
