#pragma once
// The shipped Level0 with the shipped Enemy and Member characters, run with the engine systems the
// enemies use (scenes, physics, animation), every component type of the game and the game hub, with
// a main controller whose controller list builds only the enemy controller. Optionally drawn off-screen with a camera and a sun, for
// pictures. One Frame() is one fixed step of 0.02 s.

#include "EnemyFixture.h"

#include "engine/app/Platform.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneManager.h"
#include "game/all/RegisterAll.h"

#include <filesystem>


namespace enemies_test {

class ShippedLevel : public ::testing::Test {
protected:
    static constexpr double kFrame = Time::kFixedDeltaTime;

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    SceneManager* scenes = nullptr;
    Renderer* renderer = nullptr;
    std::unique_ptr<LogCapture> log;
    ControllerList controllers{Construct<EnemyController>()};
    GameEvents* events = nullptr;
    MainController* main = nullptr;
    EnemyController* controller = nullptr;
    EventLog journal;
    GameObject* camera = nullptr;

    void Build(bool pictures, int width = 360, int height = 640)
    {
        PlatformOptions options;
        options.width = width;
        options.height = height;
        options.frameStep = kFrame;
        options.graphics = pictures;
        platform = CreateHeadlessPlatform(options);
        world = std::make_unique<World>(platform->GetClock());
        world->GetLog().SetConsole(false);
        log = std::make_unique<LogCapture>(world->GetLog());
        platform->Open(*world);
        scenes = &world->AddSystem<SceneManager>(*world, LEGWORK_CONTENT_DIR);
        world->AddSystem<PhysicsWorld>();
        world->AddSystem<AnimationSystem>(*world);
        if (pictures) {
            renderer = &world->AddSystem<Renderer>(*world);
            renderer->SetDisplay(platform->GetDisplay());
        }
        // Every component of the game: the shipped characters and levels use other rooms' too.
        RegisterAllComponents(scenes->Registry());
        RegisterAllAssetTypes(scenes->GetResources());
        world->SetService<ControllerList>(&controllers);

        events = &world->CreateObject("GameEvents").AddComponent<GameEvents>();
        main = &world->CreateObject("MainController").AddComponent<MainController>();
        controller = main->GetController<EnemyController>();
        journal.Listen(*events);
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

    void TearDown() override
    {
        log.reset();
        world.reset();
        platform.reset();
    }

    Scene* LoadLevel0()
    {
        Scene* scene = scenes->LoadSceneNow("Level0");
        EXPECT_NE(scene, nullptr);
        return scene;
    }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            static_cast<ManualClock&>(platform->GetClock()).Advance(kFrame);
            platform->PumpEvents(*world);
            world->RunFrame();
            platform->Present();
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
        static_cast<ManualClock&>(platform->GetClock()).Advance(kFrame);
        platform->PumpEvents(*world);
        world->RunFrame();
        Image image = renderer->ReadScreen();
        platform->Present();
        EXPECT_FALSE(image.Empty());
        std::filesystem::path dir = std::filesystem::path(LEGWORK_BINARY_DIR) / "enemies-pictures";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(SavePng(image, path, world->GetLog()));
        return image;
    }
};

}  // namespace enemies_test
