// The saw: travel and spin per physics step, the turns at the two ends, paths that move or
// collapse, a stopped game, and the saw prefab touching characters.

#include "HazardsFixture.h"

#include "engine/render/RegisterRenderComponents.h"

#include <algorithm>
#include <cmath>

using namespace hazards_test;

namespace {

// A saw between two marker objects, from a scene file, so its fields are read like the game's.
class SawTest : public HazardsFixture {
protected:
    PilaView* saw = nullptr;
    GameObject* start = nullptr;
    GameObject* end = nullptr;

    void MakeSaw(const Vector3& from, const Vector3& to, const std::string& extra = "")
    {
        WriteFile("scenes/Track.json", R"({"objects": [
            {"name": "Start", "id": "start", "position": [)" + Vec(from) + R"(]},
            {"name": "End", "id": "end", "position": [)" + Vec(to) + R"(]},
            {"name": "Blade", "position": [0, 5, 0], "components": [{"type": "PilaView",
                "_startPosition": "#start", "_endPosition": "#end")" + extra + "}]}]}");
        ASSERT_NE(scenes->LoadSceneNow("Track"), nullptr);
        saw = Find("Blade")->GetComponent<PilaView>();
        start = Find("Start");
        end = Find("End");
        Frames(1);  // Start runs; physics steps begin on the next frame
    }
    float X() const { return saw->GetTransform().Position().x; }
    // The blade's turn about its own up axis, in degrees 0..360.
    float Spin() const
    {
        Vector3 side = saw->GetTransform().Rotation() * Vector3(1, 0, 0);
        float degrees = std::atan2(-side.z, side.x) * math::kRad2Deg;
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }

    static std::string Vec(const Vector3& v)
    {
        return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
    }
};

TEST_F(SawTest, StartsOnItsStartPointAndStepsAPointOneUnitAndFiveDegrees)
{
    MakeSaw(Vector3(0, 1, 0), Vector3(10, 1, 0));
    EXPECT_EQ(saw->GetTransform().Position(), Vector3(0, 1, 0)) << "moved to the start when created";
    for (int step = 1; step <= 5; ++step) {
        Frames(1);
        EXPECT_NEAR(X(), 0.1f * step, 1e-5f) << "step " << step;
        EXPECT_NEAR(Spin(), 5.0f * step, 1e-3f) << "step " << step;
    }
    Frames(45);  // one second in all
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(Spin(), 250.0f, 1e-2f);
}

TEST_F(SawTest, TurnsBackInTheStepThatReachesTheEndButWaitsOnTheStartPoint)
{
    MakeSaw(Vector3(0, 1, 0), Vector3(1, 1, 0));
    // Step: where the saw stands after it, and whether it is heading for the end.
    struct Expected {
        int step;
        float x;
        bool toEnd;
    };
    const Expected timeline[] = {
        {9, 0.9f, true},    {10, 0.9f, false},  // reached the end and already went 0.1 back
        {11, 0.8f, false},  {18, 0.1f, false},
        {19, 0.0f, true},   // reached the start and stays on it
        {20, 0.1f, true},   {29, 0.9f, false},
    };
    int done = 0;
    for (const Expected& e : timeline) {
        Frames(e.step - done);
        done = e.step;
        EXPECT_NEAR(X(), e.x, 1e-5f) << "after step " << e.step;
        EXPECT_EQ(saw->MovingToEnd(), e.toEnd) << "after step " << e.step;
    }
}

TEST_F(SawTest, ReadsItsPointsEveryStep)
{
    MakeSaw(Vector3(0, 1, 0), Vector3(10, 1, 0));
    Frames(10);
    EXPECT_NEAR(X(), 1.0f, 1e-5f);
    end->GetTransform().SetPosition(Vector3(1.2f, 1, 0));
    Frames(2);
    EXPECT_NEAR(X(), 1.1f, 1e-5f) << "the end came to meet it, so it turned";
    EXPECT_FALSE(saw->MovingToEnd());
}

TEST_F(SawTest, OnCoincidingPointsItOnlySpins)
{
    MakeSaw(Vector3(2, 1, 3), Vector3(2, 1, 3));
    Frames(7);
    EXPECT_EQ(saw->GetTransform().Position(), Vector3(2, 1, 3));
    EXPECT_NEAR(Spin(), 35.0f, 1e-3f);
    EXPECT_TRUE(saw->MovingToEnd());
}

TEST_F(SawTest, StandsStillWhileTheGameIsStopped)
{
    MakeSaw(Vector3(0, 1, 0), Vector3(10, 1, 0), R"(, "_speed": 2, "_rotatingSpeed": 10)");
    Frames(3);
    EXPECT_NEAR(X(), 0.12f, 1e-5f) << "the scene's own speed";
    EXPECT_NEAR(Spin(), 30.0f, 1e-3f);
    world.GetTime().SetTimeScale(0.0f);
    Frames(20);
    EXPECT_NEAR(X(), 0.12f, 1e-5f);
    EXPECT_NEAR(Spin(), 30.0f, 1e-3f);
}

TEST_F(SawTest, WithoutItsPointsItWarnsAndSpinsWhereItStands)
{
    WriteFile("scenes/Broken.json", R"({"objects": [{"name": "Lost saw", "position": [1, 2, 3],
        "components": [{"type": "PilaView"}]}]})");
    ASSERT_NE(scenes->LoadSceneNow("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Saw Lost saw lacks its start point; it spins where it stands"));
    Frames(4);
    GameObject* lost = Find("Lost saw");
    EXPECT_EQ(lost->GetTransform().Position(), Vector3(1, 2, 3));
}

// The saw prefab of the game's content, against characters of both kinds: a player-like body
// that collides, and an enemy-like trigger volume.
class SawPrefabTest : public HazardsFixture {
protected:
    void SetUp() override
    {
        HazardsFixture::SetUp();
        scenes->GetResources().SetContentRoot(LEGWORK_CONTENT_DIR);
        RegisterRenderComponents(scenes->Registry());
        Frames(1);
    }
};

struct TagRecorder final : Component {
    std::vector<std::string> collisions;
    std::vector<std::string> triggers;
    void OnCollisionEnter(Collision& c) override { collisions.push_back(c.gameObject->Tag()); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.GetGameObject().Tag()); }
};

TEST_F(SawPrefabTest, TheBladeIsASolidEnemyThatCharactersFeel)
{
    log.Clear();
    GameObject* saw = Instantiate(world, scenes->GetResources().LoadAsset<Prefab>("Hazards/Saw"), Vector3(0, 0, 0),
                                  math::Identity());
    ASSERT_NE(saw, nullptr);
    EXPECT_EQ(log.Warnings(), 0);
    GameObject* blade = saw->FindChild("Blade");
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->Tag(), TagManager::Enemy);
    auto* body = blade->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic()) << "moved by its path, pushed by nothing";
    auto* collider = blade->GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->IsTrigger());

    // On the blade's path: a kinematic capsule (like a character moved by position), then a
    // trigger volume (like an enemy's).
    const Vector3 from = saw->FindChild("Start")->GetTransform().Position();
    GameObject& runner = world.CreateObject("Runner");
    runner.GetTransform().SetPosition(from + Vector3(2.0f, 0, 0));
    runner.AddComponent<CapsuleCollider>();
    runner.AddComponent<Rigidbody>().SetKinematic(true);
    auto& runnerTags = runner.AddComponent<TagRecorder>();
    GameObject& sensor = world.CreateObject("Sensor");
    sensor.GetTransform().SetPosition(from + Vector3(4.5f, 0, 0));
    sensor.AddComponent<SphereCollider>().SetTrigger(true);
    sensor.AddComponent<Rigidbody>().SetKinematic(true);
    auto& sensorTags = sensor.AddComponent<TagRecorder>();

    Frames(60);
    auto enemy = [](const std::vector<std::string>& tags) {
        return std::find(tags.begin(), tags.end(), TagManager::Enemy) != tags.end();
    };
    EXPECT_TRUE(enemy(runnerTags.collisions)) << "the runner was hit by something tagged Enemy";
    EXPECT_TRUE(enemy(sensorTags.triggers)) << "the trigger volume felt something tagged Enemy";
    EXPECT_EQ(runner.GetTransform().Position(), from + Vector3(2.0f, 0, 0)) << "a kinematic character is not pushed";
}

}  // namespace
