#include "engine/core/Core.h"
#include "engine/render/Render.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A Renderer without a display: the camera system runs the same in headless runs.
class VirtualCameras : public ::testing::Test {
protected:
    VirtualCamera& Add(const std::string& name, int priority, Vector3 position, float blend = 0.0f)
    {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& v = o.AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        v.SetBlendTime(blend);
        return v;
    }
    // One frame of `dt` seconds.
    void Frame(double dt = 0.25)
    {
        clock.Advance(dt);
        world.RunFrame();
    }
    Vector3 Eye() const { return camera.GetTransform().Position(); }

    ManualClock clock;
    World world{clock};
    Renderer& renderer = world.AddSystem<Renderer>(world);
    Camera& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
};

TEST_F(VirtualCameras, TheHighestPriorityIsLiveAndATieGoesToTheOneRaisedLast)
{
    VirtualCamera& low = Add("low", 5, {1, 0, 0});
    VirtualCamera& high = Add("high", 20, {2, 0, 0});
    VirtualCamera& twin = Add("twin", 20, {3, 0, 0});  // enabled after `high`: it wins the tie
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &twin);
    EXPECT_EQ(Eye(), Vector3(3, 0, 0));

    high.SetPriority(21);
    high.SetPriority(20);  // lowered back: still counts as raised last
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &high);

    twin.GetGameObject().SetActive(false);
    twin.GetGameObject().SetActive(true);  // enabling again is a raise too
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &twin);

    low.SetPriority(50);
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &low);
    EXPECT_EQ(Eye(), Vector3(1, 0, 0));
}

TEST_F(VirtualCameras, APriorityWrittenTakesEffectAtTheNextCameraUpdate)
{
    VirtualCamera& a = Add("a", 10, {1, 0, 0});
    VirtualCamera& b = Add("b", 0, {2, 0, 0});
    Frame();
    b.SetPriority(30);  // between frames
    EXPECT_EQ(renderer.Brain().Live(), &a);
    EXPECT_EQ(Eye(), Vector3(1, 0, 0));
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &b);

    // Written during a frame's Update: read by that frame's camera update, after LateUpdate.
    struct Writer : Component {
        VirtualCamera* target = nullptr;
        void Update() override { target->SetPriority(99); }
    };
    world.CreateObject("writer").AddComponent<Writer>().target = &a;
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &a);
}

TEST_F(VirtualCameras, AChangeOfLiveCameraBlendsFromTheCurrentViewOverTheNewCamerasBlendTime)
{
    Add("from", 10, {0, 0, 0});
    Frame();
    EXPECT_EQ(Eye(), Vector3(0, 0, 0));  // the first camera cuts

    VirtualCamera& to = Add("to", 20, {8, 0, 0}, 1.0f);
    Frame();  // the blend starts at the view as it is
    EXPECT_TRUE(renderer.Brain().IsBlending());
    EXPECT_FLOAT_EQ(Eye().x, 0.0f);
    Frame();
    float quarter = Eye().x;
    Frame();
    EXPECT_NEAR(Eye().x, 4.0f, 1e-4f);  // halfway in time, halfway in space (eased)
    EXPECT_GT(quarter, 0.0f);
    EXPECT_LT(quarter, 2.0f);  // eased in: slower than linear at the start
    Frame();
    Frame();
    EXPECT_FALSE(renderer.Brain().IsBlending());
    EXPECT_EQ(Eye(), Vector3(8, 0, 0));

    // A new change mid-blend starts from wherever the view is then.
    VirtualCamera& back = Add("back", 30, {-8, 0, 0}, 1.0f);
    Frame();
    Frame();
    Frame();  // half of that blend
    Vector3 midway = Eye();
    EXPECT_NEAR(midway.x, 0.0f, 1e-4f);
    back.SetPriority(0);  // `to` is live again: blend from the midway point, not from -8
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &to);
    EXPECT_NEAR(Eye().x, midway.x, 1e-4f);
}

TEST_F(VirtualCameras, FollowWithAnOffsetLookAtAndFieldOfView)
{
    GameObject& player = world.CreateObject("player");
    player.GetTransform().SetPosition({0, 0, 10});
    VirtualCamera& v = Add("follow", 10, {100, 100, 100});
    v.SetFollow(&player);
    v.SetFollowOffset({0, 5, -10});
    v.SetLookAt(&player);
    v.SetFieldOfView(40.0f);
    Frame();
    EXPECT_EQ(Eye(), Vector3(0, 5, 0));
    Vector3 forward = camera.GetTransform().Forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(Vector3(0, -5, 10))), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 40.0f);

    player.GetTransform().SetPosition({3, 0, 10});
    Frame();
    EXPECT_EQ(Eye(), Vector3(3, 5, 0));

    // A follow target that is gone leaves the camera at its own place.
    world.Destroy(player);
    Frame();
    Frame();
    EXPECT_EQ(Eye(), Vector3(100, 100, 100));
}

TEST_F(VirtualCameras, ADestroyedLiveCameraHandsOverAndWithNoneTheCameraKeepsItsPose)
{
    Add("stays", 10, {1, 0, 0});
    VirtualCamera& top = Add("top", 20, {2, 0, 0});
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), &top);
    world.Destroy(top.GetGameObject());
    Frame();
    Frame();
    EXPECT_EQ(Eye(), Vector3(1, 0, 0));
    for (VirtualCamera* v : renderer.Brain().Cameras()) world.Destroy(v->GetGameObject());
    Frame();
    Frame();
    EXPECT_EQ(renderer.Brain().Live(), nullptr);
    EXPECT_EQ(Eye(), Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), camera.BaseFieldOfView());
}

TEST(RendererLateArrival, TakesInTheComponentsThatWereThereBeforeIt)
{
    ManualClock clock;
    World world(clock);
    world.CreateObject("box").AddComponent<MeshRenderer>();
    GameObject& hidden = world.CreateObject("hidden");
    hidden.AddComponent<MeshRenderer>();
    hidden.SetActive(false);
    auto& cam = world.CreateObject("camera").AddComponent<Camera>();
    auto& vcam = world.CreateObject("vcam").AddComponent<VirtualCamera>();
    auto& renderer = world.AddSystem<Renderer>(world);
    EXPECT_EQ(renderer.MeshRenderers().size(), 1u);
    EXPECT_EQ(renderer.MainCamera(), &cam);
    world.RunFrame();
    EXPECT_EQ(renderer.Brain().Live(), &vcam);
}

}  // namespace
