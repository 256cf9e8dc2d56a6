#pragma once
// A world with the three hubs and a main controller whose factory builds recording stand-ins for
// the eleven controllers, so the framework can be tested without the rooms.

#include "engine/core/Core.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerFactory.h"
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

class FakeFactory final : public ControllerFactory {
public:
    Journal journal;
    // Slots to leave empty, by stand-in name.
    std::vector<std::string> absent;
    GameObject* playerHandedOver = nullptr;
    GameObject* cameraRig = nullptr;
    GameObject* pursued = nullptr;
    GameObject* uiPlayer = nullptr;

    Made CreateSDKController(MainController& m) override { return Make<FakeSDK>(m, "SDK"); }
    Made CreateRemoteConfigController(MainController& m) override { return Make<FakeRemoteConfig>(m, "RemoteConfig"); }
    Made CreateGameModeController(MainController& m) override { return Make<FakeGameMode>(m, "GameMode"); }
    Made CreateInputController(MainController& m) override { return Make<FakeInput>(m, "Input"); }
    Made CreatePlayerController(MainController& m) override { return Make<FakePlayer>(m, "Player"); }
    void SetPlayer(BaseController& controller, GameObject& player) override
    {
        journal.push_back(static_cast<Recording&>(controller).Name() + ".SetPlayer");
        playerHandedOver = &player;
    }
    Made CreateCameraController(MainController& m, GameObject* rig, GameObject* target) override
    {
        cameraRig = rig;
        pursued = target;
        return Make<FakeCamera>(m, "Camera");
    }
    Made CreateEnemyController(MainController& m) override { return Make<FakeEnemy>(m, "Enemy"); }
    Made CreateCollectableController(MainController& m) override { return Make<FakeCollectable>(m, "Collectable"); }
    Made CreateUIController(MainController& m, GameObject* player) override
    {
        uiPlayer = player;
        return Make<FakeUI>(m, "UI");
    }
    Made CreateObjectSpawnerController(MainController& m) override { return Make<FakeSpawner>(m, "Spawner"); }
    Made CreateSkinController(MainController& m) override { return Make<FakeSkin>(m, "Skin"); }
    void LoadLevel(BaseController& controller) override
    {
        journal.push_back(static_cast<Recording&>(controller).Name() + ".LoadLevel");
    }

private:
    template <class T>
    Made Make(MainController& main, const char* name)
    {
        for (const auto& a : absent)
            if (a == name) return nullptr;
        journal.push_back(std::string(name) + ".Create");
        return std::make_unique<T>(main, journal, name);
    }
};

}  // namespace fixture
