// The hazards in the running game: the shipped start scene and Level2 with the shipped player,
// steered through the input hub the way the touch input steers it. A double tap while running
// slows the falling crates for three seconds of real time, and the player keeps its pace. The
// same run, drawn off-screen, gives pictures of the crates coming down and the saw at work.

#include "HazardsFixture.h"

#include "engine/animation/Animation.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Render.h"
#include "game/input/InputController.h"
#include "game/level/GameModeController.h"
#include "game/player/Player.h"

#include <filesystem>

namespace {

using namespace hazards_test;

class WholeGameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = Time::kFixedDeltaTime;

    // The controllers this run needs, made the way the game makes them.
    ControllerList controllers{GameModeControllerEntry(), Construct<InputController>(), PlayerControllerEntry(),
                               Construct<ObjectSpawnerController>()};
    std::unique_ptr<GameWorld> game;
    World* world = nullptr;
    Renderer* renderer = nullptr;
    MainController* main = nullptr;

    void Build(bool pictures)
    {
        game = std::make_unique<GameWorld>(GameWorldOptions{.frameTime = kFrame, .headless = true, .graphics = pictures});
        world = &game->world;
        SceneManager& scenes = game->AddScenes();
        world->AddSystem<PointerInput>(*world);
        world->AddSystem<PhysicsWorld>();
        world->AddSystem<AnimationSystem>(*world);
        if (pictures) renderer = &game->AddRenderer();
        game->store.SetInt(SaveKeyManager::LevelNumber, 2);
        game->store.SetInt(SaveKeyManager::Difficulty, 3);
        world->SetService<ControllerList>(&controllers);
        ASSERT_NE(scenes.LoadSceneNow("Start"), nullptr);
        main = world->FindObjectOfType<MainController>();
        ASSERT_NE(main, nullptr);
        Frames(3);  // controllers initialise, Level2 is requested and built
        ASSERT_TRUE(scenes.IsLoaded("Level2"));
    }

    // The headless platform steps its clock by one frame as each frame is shown.
    void Frames(int n = 1) { game->Frames(n); }
    double Now() const { return world->GetTime().RealTimeExact(); }

    // What the start button does: the player gets control and the level starts.
    void StartLevel()
    {
        GameEvents::Current->PlayerControllerSetActive(true);
        GameEvents::Current->LevelStart();
    }

    // A finger resting 20 pixels ahead of where it went down: a run at a fifth of full speed,
    // slow enough to stay clear of the saw for the whole test.
    static constexpr Vector2 kDown{540.0f, 600.0f};
    static constexpr Vector2 kAhead{540.0f, 620.0f};
    void Hold(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            InputEvents::current->TouchMovedEvent(kAhead);
            Frames(1);
        }
    }
    void Tap()
    {
        InputEvents::current->TouchEndedEvent();
        InputEvents::current->TouchBeganEvent(kDown);
    }

    ObjectSpawnerController& Spawners() { return *main->GetController<ObjectSpawnerController>(); }
    GameObject& Player() { return *main->PlayerObject(); }
    // The spawner's crates that are still in the air.
    std::vector<Rigidbody*> FallingCrates()
    {
        std::vector<Rigidbody*> out;
        GameObject* spawner = world->FindObject("Crate Spawner");
        if (!spawner) return out;
        // Copies still waiting to be dropped are switched off.
        for (GameObject* c : spawner->Children())
            if (auto* body = c->GetComponent<Rigidbody>();
                body && c->ActiveInHierarchy() && c->GetTransform().Position().y > 1.5f)
                out.push_back(body);
        return out;
    }
    // Horizontal distance the player covers in `frames` frames of holding.
    float PlayerRun(int frames)
    {
        Vector3 from = Player().GetTransform().Position();
        Hold(frames);
        Vector3 d = Player().GetTransform().Position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(WholeGameTest, ADoubleTapWhileRunningSlowsTheFallingObjectsForThreeSecondsButNotThePlayer)
{
    Build(/*pictures=*/false);
    ASSERT_NE(main->PlayerObject(), nullptr);
    // The spawner raised high above the course, so that the hardest pack (six crates, 0.44 s
    // apart) still has crates in the air when slow time is there (once the player has been about
    // for three seconds) and after its three seconds.
    GameObject* spawner = world->FindObject("Crate Spawner");
    ASSERT_NE(spawner, nullptr);
    spawner->GetTransform().SetPosition(spawner->GetTransform().Position() + Vector3(0.0f, 30.0f, 0.0f));
    StartLevel();
    while (Now() < 3.2) Frames(1);
    InputEvents::current->TouchBeganEvent(kDown);
    Hold(10);
    const float normalRun = PlayerRun(10);
    ASSERT_GT(normalRun, 0.1f) << "the player runs";
    ASSERT_FALSE(FallingCrates().empty());

    // Double tap: two presses 0.2 s apart, then keep running.
    Tap();
    Hold(10);
    Tap();
    const double slowStart = Now();
    ASSERT_TRUE(Spawners().SlowTime()) << "the double tap started slow time";
    Hold(1);

    std::vector<Rigidbody*> crates = FallingCrates();
    ASSERT_FALSE(crates.empty());
    for (Rigidbody* body : crates) {
        const BodyInfo* info = Spawners().Tracked(*body);
        ASSERT_NE(info, nullptr);
        EXPECT_THAT(body->Velocity(), IsNear(info->UnscaledVelocity * 0.15f, 0.05f)) << "crates move at 15 %";
    }
    const float slowRun = PlayerRun(10);
    EXPECT_NEAR(slowRun, normalRun, normalRun * 0.02f) << "the player keeps full speed";
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);

    // A crate in slow time falls visibly slower: a tenth of a second covers a fraction of the
    // height it would at full speed.
    Rigidbody* watched = FallingCrates().front();
    const float y0 = watched->GetTransform().Position().y;
    const float fullSpeed = std::abs(Spawners().Tracked(*watched)->UnscaledVelocity.y);
    ASSERT_GT(fullSpeed, 1.0f);
    Hold(5);
    EXPECT_LT(y0 - watched->GetTransform().Position().y, 0.3f * fullSpeed * 0.1f);

    // Three seconds of real time, then everything is back at full speed.
    while (Now() - slowStart < 3.0 - 0.5 * kFrame) {
        ASSERT_TRUE(Spawners().SlowTime()) << "at " << Now() - slowStart << " s";
        Hold(1);
    }
    Hold(1);
    EXPECT_FALSE(Spawners().SlowTime());
    crates = FallingCrates();
    ASSERT_FALSE(crates.empty()) << "crates still coming down after slow time";
    for (Rigidbody* body : crates) {
        const BodyInfo* info = Spawners().Tracked(*body);
        ASSERT_NE(info, nullptr);
        EXPECT_THAT(body->Velocity(), IsNear(info->UnscaledVelocity, 0.01f)) << "full speed again";
    }
    EXPECT_NE(main->PlayerObject(), nullptr);
    EXPECT_FALSE(game->log.Contains("LevelFailed"));
}

TEST_F(WholeGameTest, PicturesOfTheCratesComingDownAndTheSawAtWork)
{
    Build(/*pictures=*/true);
    if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";
    // A view from behind the start that takes in the saw and the whole drop of the crates, from
    // a virtual camera that outranks the game's own.
    const Vector3 eye(0, 5, -2), target(0, 4.5f, 14);
    GameObject& view = world->CreateObject("Hazards View");
    view.GetTransform().SetPosition(eye);
    view.GetTransform().SetRotation(math::LookRotation(target - eye));
    auto& shot = view.AddComponent<VirtualCamera>();
    shot.SetBlendTime(0.0f);
    shot.SetPriority(1000);
    Camera* camera = world->FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    StartLevel();
    std::filesystem::path dir = std::filesystem::path(LEGWORK_BINARY_DIR) / "hazards-pictures";
    std::filesystem::create_directories(dir);

    auto pixelOf = [&](const Image& image, const Vector3& at) {
        Vector3 p = camera->WorldToScreenPoint(at, float(image.width), float(image.height));
        return image.At(int(p.x), image.height - 1 - int(p.y));
    };
    // Lit or in shade, a crate is orange to brown: red over green over blue, far from grey.
    auto crateColoured = [](Rgba8 p) { return p.r > p.g + 25 && p.g > p.b && p.r > p.b + 60; };
    auto steel = [](Rgba8 p) { return p.r > 120 && std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 18; };

    int picture = 0;
    for (double at : {1.5, 2.3}) {
        while (Now() < at) Frames(1);
        Frames(1);
        Image image = renderer->ReadScreen();
        ASSERT_FALSE(image.Empty());
        std::string path = (dir / ("level2-" + std::to_string(picture++) + ".png")).string();
        EXPECT_TRUE(SavePng(image, path, world->GetLog()));

        int inTheAir = 0;
        for (Rigidbody* crate : FallingCrates()) {
            ++inTheAir;
            EXPECT_TRUE(crateColoured(pixelOf(image, crate->GetTransform().Position())))
                << "a crate shows where it is, in " << path;
        }
        EXPECT_GE(inTheAir, 2) << path;
        PilaView* saw = world->FindObjectOfType<PilaView>();
        ASSERT_NE(saw, nullptr);
        EXPECT_TRUE(steel(pixelOf(image, saw->GetTransform().TransformPoint(Vector3(0.55f, 0, 0)))))
            << "the blade shows where it is, in " << path;
    }
}

}  // namespace
