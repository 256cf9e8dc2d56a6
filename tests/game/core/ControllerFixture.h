#pragma once
// A world with the three hubs and a main controller whose controller list builds recording
// stand-ins for the eleven controllers, so the framework can be tested without the rooms.

#include "engine/core/Core.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerList.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/UIEvents.h"

#include <memory>
#include <string>
#include <vector>

namespace fixture {

using Journal = std::vector<std::string>;

// Records its calls. It overrides Execute and LateExecute, but that alone does not put it in the
// frame passes.
class Recording : public BaseController {
public:
    Recording(MainController& main, Journal& journal, std::string name)
        : BaseController(main), _journal(journal), _name(std::move(name))
    {
    }
    void Initialize() override { _journal.push_back(_name + ".Initialize"); }
    void Execute() override { _journal.push_back(_name + ".Execute"); }
    void LateExecute() override { _journal.push_back(_name + ".LateExecute"); }
    const std::string& Name() const { return _name; }

private:
    Journal& _journal;
    std::string _name;
};

template <class Tag>
class Plain final : public Recording {
    using Recording::Recording;
};

template <class Tag>
class Executing : public Recording, public IExecute {
public:
    using Recording::Recording;
    void Execute() override { Recording::Execute(); }
};

template <class Tag>
class ExecutingLate final : public Recording, public IExecute, public ILateExecute {
public:
    using Recording::Recording;
    void Execute() override { Recording::Execute(); }
    void LateExecute() override { Recording::LateExecute(); }
};

// The eleven stand-ins, with the frame-pass interfaces of the controllers they stand for.
using FakeSDK = Plain<struct SDKTag>;
using FakeRemoteConfig = Plain<struct RemoteConfigTag>;
using FakeGameMode = Executing<struct GameModeTag>;
using FakeInput = Executing<struct InputTag>;
using FakePlayer = Executing<struct PlayerTag>;
using FakeCamera = ExecutingLate<struct CameraTag>;
using FakeEnemy = Executing<struct EnemyTag>;
using FakeCollectable = Executing<struct CollectableTag>;
using FakeUI = Executing<struct UITag>;
using FakeSpawner = Executing<struct SpawnerTag>;
using FakeSkin = Plain<struct SkinTag>;

// The controller list of the stand-ins, in the game's order, with what each entry was handed.
class FakeControllers {
public:
    Journal journal;
    // Stand-ins to leave out, by name.
    std::vector<std::string> absent;
    GameObject* playerHandedOver = nullptr;
    GameObject* cameraRig = nullptr;
    GameObject* pursued = nullptr;
    GameObject* uiPlayer = nullptr;

    ControllerList list{
        Make<FakeSDK>("SDK"),
        Make<FakeRemoteConfig>("RemoteConfig"),
        {[this](ControllerSetup& s) { return Create<FakeGameMode>(s, "GameMode"); },
         [this](BaseController& made) { journal.push_back(static_cast<Recording&>(made).Name() + ".LoadLevel"); }},
        Make<FakeInput>("Input"),
        {[this](ControllerSetup& s) {
             auto made = Create<FakePlayer>(s, "Player");
             if (GameObject* player = made ? s.Player() : nullptr) {
                 journal.push_back("Player.SetPlayer");
                 playerHandedOver = player;
             }
             return made;
         }},
        {[this](ControllerSetup& s) {
             cameraRig = s.CameraRig();
             pursued = s.Player();
             return Create<FakeCamera>(s, "Camera");
         }},
        Make<FakeEnemy>("Enemy"),
        Make<FakeCollectable>("Collectable"),
        {[this](ControllerSetup& s) {
             uiPlayer = s.Player();
             return Create<FakeUI>(s, "UI");
         }},
        Make<FakeSpawner>("Spawner"),
        Make<FakeSkin>("Skin"),
    };

private:
    template <class T>
    ControllerEntry Make(const char* name)
    {
        return {[this, name](ControllerSetup& s) { return Create<T>(s, name); }};
    }
    template <class T>
    std::unique_ptr<BaseController> Create(ControllerSetup& setup, const char* name)
    {
        for (const auto& a : absent)
            if (a == name) return nullptr;
        journal.push_back(std::string(name) + ".Create");
        return std::make_unique<T>(setup.Main(), journal, name);
    }
};

}  // namespace fixture
