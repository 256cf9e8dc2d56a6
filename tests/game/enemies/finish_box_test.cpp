// The finish box: the player's arrival ends and completes the level once, a member's arrival lines
// that member up, and nothing else reacts.

#include "EnemyFixture.h"

namespace enemies_test {
namespace {

class FinishBoxTest : public EnemyFixture {
protected:
    FinishBoxView* box = nullptr;

    void SetUp() override
    {
        GameObject& finish = world.CreateObject("Finish Box");
        finish.GetTransform().SetPosition(Vector3(0, 0.5f, 20));
        finish.AddComponent<BoxCollider>().SetSize(Vector3(8, 1, 2));
        finish.GetComponent<BoxCollider>()->SetTrigger(true);
        box = &finish.AddComponent<FinishBoxView>();
    }

    // A kinematic character stand-in with two colliders on two objects of the given tag.
    GameObject& Character(const std::string& tag, const Vector3& at)
    {
        GameObject& root = world.CreateObject("Character " + tag);
        root.SetTag(tag);
        root.GetTransform().SetPosition(at);
        root.AddComponent<Rigidbody>().SetKinematic(true);
        root.AddComponent<CapsuleCollider>().SetCenter(Vector3(0, 1, 0));
        GameObject& foot = world.CreateObject("Foot", &root);
        foot.SetTag(tag);
        foot.GetTransform().SetLocalPosition(Vector3(0, 0.1f, 0.6f));
        foot.AddComponent<SphereCollider>().SetRadius(0.1f);
        return root;
    }

    void WalkIn(GameObject& who, int frames = 30)
    {
        for (int i = 0; i < frames; ++i) {
            who.GetTransform().Translate(Vector3(0, 0, 0.2f));
            Frame();
        }
    }
};

TEST_F(FinishBoxTest, ThePlayerEndsThenCompletesTheLevelOnceWhateverItsCollidersDo)
{
    Begin();
    GameObject& player = Character("Player", {0, 0, 14});
    WalkIn(player);
    EXPECT_EQ(journal.raised, (std::vector<std::string>{"LevelEnd", "LevelComplete"}));
    EXPECT_TRUE(box->LevelFinished());
    // Out and back in: still the same attempt.
    player.GetTransform().SetPosition(Vector3(0, 0, 14));
    WalkIn(player);
    box->OnTriggerEnter(*player.GetComponent<Collider>());
    EXPECT_EQ(journal.raised, (std::vector<std::string>{"LevelEnd", "LevelComplete"}));
}

TEST_F(FinishBoxTest, AMemberRunningInLinesUpOnceAndDances)
{
    EnemyView& member = Enemy({.position = {2, 0, 10}, .finish = {2, 0, 40}, .tag = "Member", .speed = 8});
    Begin();
    game->LevelStart();
    Vector3 before{0.0f};
    for (int i = 0; i < 200 && member.State() == EnemyStates::Moving; ++i) {
        before = member.Position();
        Frame();
    }
    ASSERT_EQ(member.State(), EnemyStates::Finishing);
    EXPECT_EQ(journal.raised, std::vector<std::string>{"MemberFinish"});
    // The crossing is seen in the physics step, before that frame's run: the line-up moved the
    // member one left and one forward of where the previous frame left it.
    EXPECT_NEAR(glm::distance(member.Position(), before + Vector3(-1, 0, 1)), 0.0f, 1e-4f);
    EXPECT_EQ(DancesSet(member).size(), 1u);

    box->OnTriggerEnter(*member.GetGameObject().GetComponent<Collider>());
    EXPECT_EQ(journal.raised, std::vector<std::string>{"MemberFinish"});
    EXPECT_EQ(controller->PositionIndex(), 1);
}

TEST_F(FinishBoxTest, OtherTagsAndMembersWithoutABodyDoNothing)
{
    Begin();
    std::vector<GameObject*> walkers;
    const char* tags[] = {"Enemy", "DeadEnemy", "Untagged", "Member"};  // the last one has no EnemyView
    for (size_t i = 0; i < std::size(tags); ++i)
        walkers.push_back(&Character(tags[i], {-3.0f + 2.0f * static_cast<float>(i), 0, 14}));
    for (int i = 0; i < 30; ++i) {
        for (GameObject* w : walkers) w->GetTransform().Translate(Vector3(0, 0, 0.2f));
        Frame();
    }
    EXPECT_TRUE(journal.raised.empty());
    EXPECT_FALSE(box->LevelFinished());
}

}  // namespace
}  // namespace enemies_test
