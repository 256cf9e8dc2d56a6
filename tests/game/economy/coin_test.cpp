// Coins in a level: placement, registration, pick-up by the player only, and the spin in game
// time.

#include "EconomyFixture.h"

#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/Scenes.h"

#include <cmath>

namespace {

// Walks a body in steps of 0.25 along z through `target`, from 2 units before it to 2 after.
void WalkThrough(EconomyFixture& t, GameObject& body, const Vector3& target)
{
    // The body is moved in small steps with a frame after each, so that the physics sees it enter
    // the coin rather than jump past it. With a coin radius of 0.5 and a body reaching 0.3 along
    // z, they overlap within 0.8 of the target, which covers the seven steps from -0.75 to 0.75.
    auto& rb = *body.GetComponent<Rigidbody>();
    for (int i = 0; i <= 16; ++i) {
        rb.MovePosition(target + Vector3(0.0f, 0.0f, -2.0f + 0.25f * static_cast<float>(i)));
        t.Frames(1);
    }
}

float AngleBetween(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation, so the sign of the dot product is dropped. For rotations 100
    // degrees apart the dot is cos 50, about 0.643, and doubling the arc cosine gives 100 again.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // Rounding can push the dot slightly above 1, where acos gives NaN, so it is capped first.
    return glm::degrees(2.0f * std::acos(std::fmin(1.0f, d)));
}

}  // namespace

TEST_F(EconomyTest, CoinIsPickedUpByThePlayerOnly)
{
    struct Case {
        const char* toucher;
        bool pays;
    };
    const Case cases[] = {{"Player", true}, {"Enemy", false}, {"Member", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toucher);
        // Each toucher gets a new world and an empty store, so no money carries over from the case
        // before.
        MakeWorld();
        // The bank is read when the controller is constructed, so it must be stored before the
        // game starts.
        store->SetInt(SaveKeyManager::Bank, 500);
        StartGame();
        game->AddMoney(200);  // bank 700, level money 200
        GameObject& coin = Coin(100, Vector3(0, 0.5f, 10));
        // On its first frame the coin registers and shifts sideways. The walk must therefore take
        // its target from the coin's position after this frame, not from where it was created.
        Frames(1);
        ASSERT_EQ(Coins().CoinCount(), 1u);
        // A paid coin is destroyed during the walk. The Ref turns false then, while the plain
        // reference could no longer be used.
        Ref<GameObject> coinRef(&coin);
        WalkThrough(*this, Body(c.toucher, Vector3(0, 0.9f, 0)), coin.GetTransform().Position());

        EXPECT_EQ(static_cast<bool>(coinRef), !c.pays);
        EXPECT_EQ(Coins().Bank(), c.pays ? 800 : 700);
        EXPECT_EQ(Coins().Money(), c.pays ? 300 : 200);
        EXPECT_EQ(StoredBank(), c.pays ? 800 : 700);
        EXPECT_EQ(Coins().CoinCount(), c.pays ? 0u : 1u);
    }
}

TEST_F(EconomyTest, CoinPaysOnceWhenSeveralPlayerCollidersEnterTogether)
{
    StartGame();
    GameObject& coin = Coin(25, Vector3(0, 0.5f, 10));
    Frames(1);
    GameObject& player = Body("Player", Vector3(0, 0.9f, 0));
    // A second collider of the character, a child tagged the same way (a limb).
    GameObject& limb = world->CreateObject("Limb", &player);
    limb.SetTag("Player");
    limb.AddComponent<SphereCollider>().SetRadius(0.4f);
    WalkThrough(*this, player, coin.GetTransform().Position());
    // Paying once for each collider would give 50 here.
    EXPECT_EQ(Coins().Bank(), 25);
    EXPECT_EQ(Coins().Money(), 25);
}

TEST_F(EconomyTest, CoinMovesSidewaysOnItsFirstFrameOnly)
{
    StartGame();
    std::vector<GameObject*> coins;
    // All coins start at x = 1 and may shift by up to 3 either way, so they must end between -2
    // and 4. Using forty of them makes it very unlikely that none lands near either side.
    for (int i = 0; i < 40; ++i) coins.push_back(&Coin(100, Vector3(1.0f, 0.5f, static_cast<float>(i))));
    Frames(1);
    // Both start values lie outside the allowed range, so the first coin replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (size_t i = 0; i < coins.size(); ++i) {
        Vector3 p = coins[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_FLOAT_EQ(p.z, static_cast<float>(i));
        EXPECT_GE(p.x, 1.0f - 3.0f);
        EXPECT_LE(p.x, 1.0f + 3.0f);
        lowest = std::fmin(lowest, p.x);
        highest = std::fmax(highest, p.x);
    }
    EXPECT_LT(lowest, 0.0f) << "each coin draws its own offset";
    EXPECT_GT(highest, 2.0f);

    Vector3 settled = coins[0]->GetTransform().Position();
    Frames(10);
    // Compared exactly: spinning turns the coin but must not move it, and no second offset may be
    // drawn.
    EXPECT_EQ(coins[0]->GetTransform().Position(), settled);
}

TEST_F(EconomyTest, CoinsJoinOnTheirFirstFrameAndLeaveWhenDestroyed)
{
    StartGame();
    Scene& level = world->CreateScene("Level0");
    // The coins go into a scene of their own, so that destroying its objects later takes the coins
    // and leaves the controller running.
    world->SetActiveScene(level);
    GameObject& a = Coin(100, Vector3(0));
    Coin(100, Vector3(0, 0, 5));
    EXPECT_EQ(Coins().CoinCount(), 0u);
    Frames(1);
    EXPECT_EQ(Coins().CoinCount(), 2u);
    // The fixture adds a plain collider, so the coin itself must have made it a trigger.
    EXPECT_TRUE(a.GetComponent<SphereCollider>()->IsTrigger());

    auto& coinA = *a.GetComponent<CollectableView>();
    // Registration already happened on the first frame. Calling it again must not list the coin
    // twice.
    coinA.FindMyController();
    EXPECT_EQ(Coins().CoinCount(), 2u) << "a second registration is ignored";

    world->DestroySceneObjects(level);
    Frames(1);
    EXPECT_EQ(Coins().CoinCount(), 0u);
    Frames(1);  // spinning an empty list
}

TEST_F(EconomyTest, CoinWithoutColliderIsReportedAndStillSpins)
{
    StartGame();
    LogCapture log(world->GetLog());
    GameObject& coin = world->CreateObject("Bare coin");
    coin.AddComponent<CollectableView>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Bare coin"));
    EXPECT_EQ(log.Warnings(), 1);
    // A missing collider costs the coin its pick-up but not its place in the controller's list.
    EXPECT_EQ(Coins().CoinCount(), 1u);
}

TEST_F(EconomyTest, CoinsSpinAboutTheirOwnUpAxisInGameTime)
{
    StartGame();
    GameObject& upright = Coin(100, Vector3(0));
    GameObject& tilted = Coin(100, Vector3(0, 0, 4));
    // Turned by 90 degrees about x, this coin's up axis lies flat, so spinning about the world's
    // up would give a clearly different rotation.
    const Quaternion tilt = math::Euler(Vector3(90.0f, 0.0f, 0.0f));
    tilted.GetTransform().SetRotation(tilt);
    Frames(1);
    // The start rotations are read after the first frame, so only the frames that follow count
    // towards the angle.
    const Quaternion uprightStart = upright.GetTransform().Rotation();
    const Quaternion tiltedStart = tilted.GetTransform().Rotation();

    Frames(25);  // half a second: 100 degrees at 200 degrees per second
    // Multiplying on the right applies the turn in the coin's own space. The 25 frames of 0.02
    // seconds at 200 degrees per second make 100 degrees.
    EXPECT_NEAR(AngleBetween(upright.GetTransform().Rotation(), uprightStart * math::Euler(Vector3(0, 100, 0))), 0.0f, 0.1f);
    EXPECT_NEAR(AngleBetween(tilted.GetTransform().Rotation(), tiltedStart * math::Euler(Vector3(0, 100, 0))), 0.0f, 0.1f)
        << "about the coin's own up axis, not the world's";

    // Paused game: time scale 0 stops them; they go on when the game resumes.
    world->GetTime().SetTimeScale(0.0f);
    const Quaternion paused = upright.GetTransform().Rotation();
    Frames(30);
    EXPECT_EQ(upright.GetTransform().Rotation(), paused);
    world->GetTime().SetTimeScale(1.0f);
    // Five frames at full speed are 0.1 seconds, or 20 degrees from the paused rotation. Any
    // catching up on the 30 paused frames would show here.
    Frames(5);
    EXPECT_NEAR(AngleBetween(upright.GetTransform().Rotation(), paused * math::Euler(Vector3(0, 20, 0))), 0.0f, 0.1f);

    // Slow time scales the spin with it.
    world->GetTime().SetTimeScale(0.5f);
    const Quaternion slow = upright.GetTransform().Rotation();
    // Ten frames at half speed are again 0.1 seconds of game time, so 20 degrees and not 40.
    Frames(10);
    EXPECT_NEAR(AngleBetween(upright.GetTransform().Rotation(), slow * math::Euler(Vector3(0, 20, 0))), 0.0f, 0.1f);
}

TEST_F(EconomyTest, CoinsOfALaterRunFindThatRunsController)
{
    // The coins share one controller reference; a new main controller (a test, a second world)
    // must not leave them with the one of a world that is gone.
    StartGame();
    Coin(100, Vector3(0));
    Frames(1);
    ASSERT_EQ(Coins().CoinCount(), 1u);

    // Destroys the first world together with its controller before the second is built. A coin
    // still holding the old reference would never reach the new count.
    MakeWorld();
    StartGame();
    Coin(100, Vector3(0));
    Frames(1);
    EXPECT_EQ(Coins().CoinCount(), 1u);
}

TEST_F(EconomyTest, CoinPrefabPaysAHundredToThePlayer)
{
    auto& scenes = world->AddSystem<SceneManager>(*world, LEGWORK_CONTENT_DIR);
    // The prefab names its components by type, so physics, render and economy types must all be
    // registered before it is loaded.
    RegisterPhysicsComponents(scenes.Registry());
    RegisterRenderComponents(scenes.Registry());
    RegisterEconomyComponents(scenes.Registry());
    StartGame();
    auto prefab = scenes.GetResources().LoadPrefab("Collectables/Coin");
    ASSERT_NE(prefab, nullptr);
    GameObject& coin = Instantiate(*world, *prefab, Vector3(0, 1, 10), math::Identity());
    Frames(1);
    ASSERT_EQ(Coins().CoinCount(), 1u);
    // The value comes from the prefab file here, as the test sets none.
    EXPECT_EQ(coin.GetComponent<CollectableView>()->Value(), 100);
    // The coin is at height 1, and lowering the target by 0.1 keeps the centre of the 1.8 high
    // body at 0.9, its height when standing on the ground.
    WalkThrough(*this, Body("Player", Vector3(0, 0.9f, 0)), coin.GetTransform().Position() - Vector3(0, 0.1f, 0));
    EXPECT_EQ(Coins().Bank(), 100);
    EXPECT_EQ(Coins().CoinCount(), 0u);
}
