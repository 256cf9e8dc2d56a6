#pragma once
// The shipped Level0 with the shipped Enemy and Member characters, on the headless platform, run with
// the engine systems the enemies use (scenes, physics, animation), every component type of the game
// and the hubs, with a main controller whose controller list builds only the enemy controller.
// Optionally drawn off-screen with a camera and a sun, for pictures. One Frame() is two fixed steps
// of 0.02 s.

#include "EnemyFixture.h"

#include "engine/render/Render.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/GameWorld.h"

#include <filesystem>


namespace enemies_test {

class ShippedLevelFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = Time::kFixedDeltaTime;

    ControllerList controllers{Construct<EnemyController>()};
    std::unique_ptr<GameWorld> gameWorld;
    World* world = nullptr;
    SceneManager* scenes = nullptr;
    Renderer* renderer = nullptr;
    LogCapture* log = nullptr;
    GameEvents* game = nullptr;
    MainController* main = nullptr;
    EnemyController* controller = nullptr;
    EventLog journal;
    GameObject* camera = nullptr;

    void Build(bool pictures, int width = 360, int height = 640)
    {
        gameWorld = std::make_unique<GameWorld>(
            GameWorldOptions{.frameTime = kFrame, .headless = true, .graphics = pictures, .width = width, .height = height});
        world = &gameWorld->world;
        log = &gameWorld->log;
        scenes = &gameWorld->AddScenes();
        world->AddSystem<PhysicsWorld>();
        world->AddSystem<AnimationSystem>(*world);
        if (pictures) renderer = &gameWorld->AddRenderer();
        world->SetService<ControllerList>(&controllers);

        gameWorld->CreateHubs();
        game = gameWorld->game;
        main = &gameWorld->CreateMainController();
        controller = main->GetController<EnemyController>();
        journal.Listen(*game);
        if (pictures) {
            world->CreateObject("Render Settings").AddComponent<RenderSettings>();
            GameObject& sun = world->CreateObject("Sun");
            sun.GetTransform().SetEulerAngles({50, -30, 0});
            sun.AddComponent<Light>();
            camera = &world->CreateObject("Camera");
            camera->AddComponent<Camera>().SetFieldOfView(50);
        }
        log->Clear();
    }

    Scene* LoadLevel0()
    {
        Scene* scene = scenes->LoadSceneNow("Level0");
        EXPECT_NE(scene, nullptr);
        return scene;
    }

    // The test's own step of kFrame, then the platform's frame, whose Present steps the clock
    // once more: each Frame() moves the clock on by two fixed steps.
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            gameWorld->clock.Advance(kFrame);
            RunPlatformFrame(*gameWorld->platform, *world);
        }
    }

    EnemyView& Body(const std::string& name)
    {
        GameObject* o = world->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<EnemyView>();
    }

    Vector3 BonePosition(EnemyView& enemy, const char* path)
    {
        return enemy.GetGameObject().FindChild(path)->GetTransform().Position();
    }

    void Look(const Vector3& from, const Vector3& at)
    {
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().SetRotation(math::LookRotation(at - from));
    }

    // Runs one more frame, draws it and writes it under <build>/enemies-pictures/.
    Image Picture(const std::string& name)
    {
        gameWorld->clock.Advance(kFrame);
        gameWorld->platform->PumpEvents(*world);
        world->RunFrame();
        Image image = renderer->ReadScreen();
        gameWorld->platform->Present();
        EXPECT_FALSE(image.Empty());
        std::filesystem::path dir = std::filesystem::path(LEGWORK_BINARY_DIR) / "enemies-pictures";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(SavePng(image, path, world->GetLog()));
        return image;
    }
};

// The suite name of the tests that use it as it is.
using ShippedLevel = ShippedLevelFixture;

}  // namespace enemies_test
