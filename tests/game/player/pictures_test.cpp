// Pictures of the player drawn off-screen with the real renderer: a run, a fall off an edge, the
// collapse after a hit and the victory dance. The contact sheets are written to
// <build>/player-pictures/ for a person to look at; the checks here only make sure the character is
// drawn and moves as each scene says.

#include "PlayerFixture.h"

#include "engine/render/Render.h"
#include "tests/support/GameWorld.h"
#include "tests/support/PictureTools.h"

#include <filesystem>

using namespace playertest;

namespace {

class PlayerPictures : public ::testing::Test, protected GameWorld {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    PlayerPictures() : GameWorld({.graphics = true, .width = kWidth, .height = kHeight}) {}

    void SetUp() override
    {
        AddScenes();
        physics = &world.AddSystem<PhysicsWorld>();
        world.AddSystem<AnimationSystem>(world);
        AddRenderer();
        if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";
        controllers = {Construct<PlayerController>()};
        OpenStartScene();
        CreateHubs();
        controller = CreateMainController().GetController<PlayerController>();

        world.CreateObject("Look").AddComponent<RenderSettings>();
        sun = &world.CreateObject("Sun");
        sun->AddComponent<Light>();
        camera = &world.CreateObject("Camera");
        camera->AddComponent<Camera>().SetFieldOfView(45);

        // A strip of ground 4 wide and 12 long, ending at z = 6.
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.GetTransform().SetLocalScale({4, 1, 12});
        auto& look = ground.AddComponent<MeshRenderer>();
        look.SetShape(PrimitiveShape::Box);
        look.SetColor({0.56f, 0.76f, 0.44f, 1});
        ground.AddComponent<BoxCollider>();

        auto prefab = scenes->GetResources().LoadPrefab("Characters/Player");
        ASSERT_TRUE(prefab);
        player = Instantiate(world, *prefab, Vector3(0, 0, -4), math::Identity()).GetComponent<PlayerView>();
        controller->SetPlayer(player);
        Frame(1.0 / 60);
        game->PlayerControllerSetActive(true);
    }

    // The camera looks at `target` from `from`; the sun shines from over its shoulder.
    void Look(Vector3 from, Vector3 target)
    {
        Vector3 d = target - from;
        float yaw = std::atan2(d.x, d.z) * math::kRad2Deg;
        sun->GetTransform().SetEulerAngles({50, yaw + 35, 0});
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().SetRotation(math::LookRotation(d));
    }
    // Follows the player at an offset.
    void Follow(Vector3 offset) { Look(player->Position() + offset, player->Position() + Vector3(0, 0.9f, 0)); }

    // The test's own step of `dt`, then the platform's frame, whose Present steps the clock by a
    // further 1/60 s.
    Image Frame(double dt)
    {
        clock.Advance(dt);
        platform->PumpEvents(world);
        world.RunFrame();
        Image image = renderer->ReadScreen();
        platform->Present();
        return image;
    }


    void Save(const std::vector<Image>& frames, const std::string& name)
    {
        std::filesystem::path folder = std::filesystem::path(LEGWORK_BINARY_DIR) / "player-pictures";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(SavePng(picture::Sheet(frames), (folder / name).string(), world.GetLog()));
    }

    void Drag(Vector2 from, Vector2 to)
    {
        input->TouchBeganEvent(from);
        input->TouchMovedEvent(to);
    }

    PhysicsWorld* physics = nullptr;
    PlayerController* controller = nullptr;
    PlayerView* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
};

}  // namespace

TEST_F(PlayerPictures, ARunFollowedFromBehindAndFromTheSide)
{
    Drag({100, 100}, {100, 300});
    std::vector<Image> frames;
    for (int i = 0; i < 30; ++i) Frame(1.0 / 60);
    for (int i = 0; i < 4; ++i) {
        Follow({0, 2.4f, -4.5f});
        frames.push_back(Frame(0.1));
    }
    for (int i = 0; i < 4; ++i) {
        Follow({4.0f, 1.4f, 0.5f});
        frames.push_back(Frame(0.1));
    }
    Save(frames, "run.png");
    for (const Image& f : frames) EXPECT_GT(picture::Shirt(f).count, 150);
    EXPECT_GT(player->Position().z, -3.0f) << "it ran";
    EXPECT_NEAR(player->Position().y, 0.0f, 1e-3f);
}

TEST_F(PlayerPictures, AFallOffTheEnd)
{
    Drag({100, 100}, {100, 300});
    while (player->Position().z < 5.8f) Frame(1.0 / 60);
    Look({9.0f, -0.4f, 8.3f}, {0, -1.2f, 8.3f});
    std::vector<Image> frames;
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 4; ++j) Frame(1.0 / 60);
        frames.push_back(Frame(1.0 / 60));
        heights.push_back(player->Position().y);
    }
    Save(frames, "fall.png");
    EXPECT_TRUE(player->GetAnimator()->GetBool("InFalling"));
    EXPECT_LT(heights.back(), heights.front() - 0.5f);
    EXPECT_GT(picture::Shirt(frames.back()).y, picture::Shirt(frames[1]).y) << "the shirt goes down the picture";
}

TEST_F(PlayerPictures, TheCollapseAfterAHit)
{
    for (int i = 0; i < 30; ++i) Frame(1.0 / 60);
    Look({3.0f, 1.6f, -1.0f}, player->Position() + Vector3(0, 0.6f, 0));
    game->PlayerGetHit();
    std::vector<Image> frames;
    for (int i = 0; i < 6; ++i) frames.push_back(Frame(0.12));
    Save(frames, "hit.png");
    EXPECT_GT(picture::Shirt(frames.back()).y, picture::Shirt(frames.front()).y + 5) << "the body sank";
    EXPECT_GT(picture::Shirt(frames.back()).count, 100) << "the look follows the loose bones";
}

TEST_F(PlayerPictures, TheDanceFacesTheCameraBehind)
{
    Drag({100, 100}, {100, 300});
    for (int i = 0; i < 40; ++i) Frame(1.0 / 60);
    input->TouchEndedEvent();
    game->LevelEnd();
    // The dance faces world -z: the camera that followed from behind now sees the front.
    std::vector<Image> frames;
    Frame(0.3);
    for (int i = 0; i < 8; ++i) {
        Look(player->Position() + Vector3(1.2f, 1.4f, -3.6f), player->Position() + Vector3(0, 0.9f, 0));
        frames.push_back(Frame(0.25));
    }
    Save(frames, "dance.png");
    for (const Image& f : frames) EXPECT_GT(picture::Shirt(f).count, 150);
    float spread = 0;
    for (const Image& f : frames) {
        picture::Blob b = picture::Shirt(f), first = picture::Shirt(frames[0]);
        spread = std::max(spread, std::abs(b.x - first.x) + std::abs(b.y - first.y));
    }
    EXPECT_GT(spread, 1.0f) << "it moves";
}
