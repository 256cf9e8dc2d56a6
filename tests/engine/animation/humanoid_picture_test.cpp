// Pictures of the shared humanoid running and dancing, drawn off-screen with the real renderer:
// the look's shapes must follow the bones into every frame. The contact sheets are written to
// <build>/animation-pictures/ for a person to look at.

#include "tests/support/PictureTools.h"
#include "engine/animation/Animation.h"
#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>


#include <filesystem>
#include <memory>
#include <string>

namespace {

// Renders the animated humanoid off-screen, saves contact sheets and checks that the shirt is
// visible and, in the run, moves. Setup opens the context, adds the systems, registers the types
// and then builds a small lit scene around the prefab. A test places the camera, sets animator
// parameters and takes one image per time step, so the steps it passes decide which poses land on
// a sheet. Where no context can draw, the tests are skipped.
class HumanoidPictures : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    void SetUp() override
    {
        OpenHeadlessGL(platform, world, kWidth, kHeight);
        scenes = &world->AddSystem<SceneManager>(*world, LEGWORK_CONTENT_DIR);
        world->AddSystem<AnimationSystem>(*world);
        renderer = &AddRenderer(*platform, *world);
        // Skipping returns from SetUp and the test body is not run, so the pointers still null
        // here are not used. TearDown runs all the same.
        if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";
        RegisterRenderComponents(scenes->Registry());
        RegisterAnimationComponents(scenes->Registry());
        RegisterAnimationAssetTypes(scenes->GetResources());

        GameObject& look = world->CreateObject("Look");
        look.AddComponent<RenderSettings>();
        sun = &world->CreateObject("Sun");
        sun->AddComponent<Light>();
        GameObject& ground = world->CreateObject("Ground");
        ground.GetTransform().SetLocalScale({2, 1, 2});
        auto& g = ground.AddComponent<MeshRenderer>();
        g.SetShape(PrimitiveShape::Plane);
        g.SetColor({0.62f, 0.78f, 0.5f, 1});
        g.SetCastShadows(false);
        camera = &world->CreateObject("Camera");
        camera->AddComponent<Camera>().SetFieldOfView(40);

        auto prefab = scenes->GetResources().LoadAsset<Prefab>("Characters/Humanoid");
        model = Instantiate(*world, prefab, {0, 0, 0}, math::Identity());
        // A fatal failure in SetUp also keeps the test body from running, so the tests may use
        // model and animator without checking them.
        ASSERT_NE(model, nullptr);
        animator = model->GetComponent<Animator>();
    }

    void TearDown() override
    {
        CloseHeadlessGL(platform, world);
    }

    // The camera looks at the character from `from`, the sun shines from over its shoulder.
    void Look(Vector3 from)
    {
        // The heading from the camera to the origin, where the model stands. From (3.6, 1.2, 0.4)
        // it is atan2(-3.6, -0.4), about -96 degrees, and the sun then shines along -61, 35 to the
        // side.
        float yaw = std::atan2(-from.x, -from.z) * math::kRad2Deg;
        sun->GetTransform().SetEulerAngles({48, yaw + 35, 0});
        camera->GetTransform().SetPosition(from);
        // Aims at 0.9, about half the character's height, so that the whole body is framed.
        camera->GetTransform().SetRotation(math::LookRotation(Vector3(0, 0.9f, 0) - from));
    }

    Image Frame(double dt)
    {
        // The cast relies on the headless platform running on a ManualClock. Time moves by exactly
        // dt, however long the drawing takes.
        static_cast<ManualClock&>(platform->GetClock()).Advance(dt);
        platform->PumpEvents(*world);
        world->RunFrame();
        // Read before Present, because a buffer need not keep its pixels once it has been swapped.
        Image image = renderer->ReadScreen();
        platform->Present();
        return image;
    }


    void Save(const Image& image, const std::string& name)
    {
        std::filesystem::path folder = std::filesystem::path(LEGWORK_BINARY_DIR) / "animation-pictures";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(SavePng(image, (folder / name).string(), world->GetLog()));
    }

    // Declared before the world, so that left to the destructors the world would go first.
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    // This pointer and those below own nothing. They point into the world, are null until SetUp
    // fills them, and are not valid after TearDown.
    SceneManager* scenes = nullptr;
    Renderer* renderer = nullptr;
    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
};

TEST_F(HumanoidPictures, ARunSeenFromTheSideMovesItsShapesWithTheBones)
{
    Look({3.6f, 1.2f, 0.4f});
    animator->SetFloat("VectorSpeedMagnitude", 1.0f);
    for (int i = 0; i < 20; ++i) Frame(1.0 / 30);
    std::vector<Image> frames;
    // Six steps of 0.11 s add up to the run clip's 0.66 s, so the sheet shows six evenly spaced
    // phases with none repeated.
    for (int i = 0; i < 6; ++i) frames.push_back(Frame(0.66 / 6));  // one stride
    Save(picture::Sheet(frames), "run.png");
    std::vector<Image> walk;
    animator->SetFloat("VectorSpeedMagnitude", 0.25f);
    for (int i = 0; i < 20; ++i) Frame(1.0 / 30);
    for (int i = 0; i < 6; ++i) walk.push_back(Frame(1.0 / 6));
    Save(picture::Sheet(walk), "walk.png");
    std::vector<picture::Blob> blobs;
    for (const Image& f : frames) blobs.push_back(picture::Shirt(f));
    // Checked before the movement below, since the position of a blob of few pixels would mean
    // little.
    for (const picture::Blob& b : blobs) EXPECT_GT(b.count, 150);
    // The shirt (torso and upper arms) moves between the frames of a stride.
    float spread = 0;
    // The largest sideways plus vertical shift from the first frame: 0.7 across and 0.5 down count
    // as 1.2 and pass. Shapes that stay put give 0.
    for (const picture::Blob& b : blobs) spread = std::max(spread, std::abs(b.x - blobs[0].x) + std::abs(b.y - blobs[0].y));
    EXPECT_GT(spread, 1.0f);
}

TEST_F(HumanoidPictures, EachDanceFromTheFront)
{
    Look({2.0f, 1.3f, 3.4f});
    for (int d = 0; d < 6; ++d) {
        // One model dances all six, so the previous dance has to be ended first. Before the first
        // there is none, and the standing state uses the reset up.
        animator->SetTrigger("Reset");
        Frame(0.2);
        animator->SetTrigger(fmt::format("Dance {}", d));
        Frame(0.25);  // through the cross-fade
        std::vector<Image> frames;
        // Two seconds of the dance, in quarter-second steps.
        for (int i = 0; i < 8; ++i) frames.push_back(Frame(0.25));
        Save(picture::Sheet(frames), fmt::format("dance{}.png", d));
        for (const Image& f : frames) EXPECT_GT(picture::Shirt(f).count, 150) << "dance " << d;
    }
}

}  // namespace
