#pragma once
// A game world with the hubs, a Renderer without a display (virtual cameras work headless), a camera
// rig, a player to follow and a main controller whose controller list builds the real camera controller
// and nothing else.

#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "game/camera/GameCamera.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CameraFixture : public ::testing::Test, protected GameWorld {
protected:
    // The real camera controller alone, given this rig and this object to follow.
    struct OnlyCamera {
        GameObject* rig = nullptr;
        GameObject* pursued = nullptr;
        ControllerList list{{[this](ControllerSetup& setup) -> std::unique_ptr<BaseController> {
            return MakeCameraController(setup.Main(), rig, pursued);
        }}};
    };

    // Moves its object along +z in Update, as the player does in the per-frame pass.
    struct Runner : Component {
        float step = 0.5f;
        void Update() override { GetTransform().Translate({0.0f, 0.0f, step}); }
    };

    void SetUp() override
    {
        AddRenderer();
        CreateHubs();
        rig = &world.CreateObject("Camera Rig");
        rigView = &rig->AddComponent<CameraView>();
        player = &world.CreateObject("Player");
        player->GetTransform().SetPosition({2.0f, 0.0f, 1.0f});
        GameObject& eye = world.CreateObject("Main Camera");
        camera = &eye.AddComponent<Camera>();
        onlyCamera.rig = rig;
        onlyCamera.pursued = player;
        world.SetService<ControllerList>(&onlyCamera.list);
    }

    // The main controller comes last, as its creation step needs the rest in place.
    void StartMainController()
    {
        controller = CreateMainController().GetController<CameraController>();
        ASSERT_NE(controller, nullptr);
    }

    // A virtual camera object under the rig, named as the scene names it.
    VirtualCamera& AddVirtualCamera(const std::string& name, int priority, Vector3 offset = Vector3(0.0f))
    {
        GameObject& o = world.CreateObject(name, rig);
        o.GetTransform().SetLocalPosition(offset);
        auto& vcam = o.AddComponent<VirtualCamera>();
        vcam.SetPriority(priority);
        vcam.SetBlendTime(0.0f);
        o.AddComponent<VirtualCameraView>();
        return vcam;
    }

    void Frame() { Frames(1); }

    OnlyCamera onlyCamera;
    GameObject* rig = nullptr;
    CameraView* rigView = nullptr;
    GameObject* player = nullptr;
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

// The suite name of the tests that use it as it is.
using CameraTest = CameraFixture;
