// Pictures of Level0 drawn off-screen: enemies standing, running, flying and lying as ragdolls after
// the kick, and the members lined up dancing at the finish. They are written to
// <build>/enemies-pictures/ for a person to look at; the test checks that each shows the
// characters' colours where they should be.

#include "ShippedLevelFixture.h"

namespace enemies_test {
namespace {

class Level0Pictures : public ShippedLevelFixture {
protected:
    void SetUp() override
    {
        Build(true);
        if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";
    }

    // Pixels close to a shirt colour.
    static int Count(const Image& image, Rgba8 colour)
    {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                Rgba8 p = image.At(x, y);
                int d = std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b);
                n += d < 90;
            }
        return n;
    }

    Image Shot(const std::string& name) { return Picture(name); }

    // Pixels that changed clearly between two pictures of the same view.
    static int Changed(const Image& a, const Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Rgba8 p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return n;
    }
};

const Rgba8 kEnemyShirt{0xb3, 0x24, 0x2c, 255};

TEST_F(Level0Pictures, EnemiesStandRunDieAsRagdollsAndMembersLineUp)
{
    LoadLevel0();
    // The finish before anyone is there; members wear random skins, so the line-up is told by
    // what changed in this view.
    const Vector3 finishView(0, 3, 106.5f), finishMiddle(0, 1, 113.5f);
    Look(finishView, finishMiddle);
    Frame(10);
    Image empty = Shot("level0-0-finish-empty");
    Look({0, 5.5f, -7}, {0, 0.5f, 10});
    Image standing = Shot("level0-1-standing");
    EXPECT_GT(Count(standing, kEnemyShirt), 30);

    game->LevelStart();
    Frame(70);
    Image running = Shot("level0-2-running");
    EXPECT_GT(Count(running, kEnemyShirt), 30);

    // The kick: both opponents at once, the camera beside them.
    EnemyView& enemy1 = Body("Enemy 1");
    EnemyView& enemy2 = Body("Enemy 2");
    Frame(60);
    Vector3 middle = (enemy1.Position() + enemy2.Position()) * 0.5f;
    camera->GetComponent<Camera>()->SetFieldOfView(60);
    Look(middle + Vector3(0, 4.5f, -9), middle + Vector3(0, 0.5f, 2.5f));
    game->EnemyGetDamage(enemy1);
    game->EnemyGetDamage(enemy2);
    Frame(12);
    Image flying = Shot("level0-3-flying");
    EXPECT_GT(Count(flying, kEnemyShirt), 30);
    Frame(150);
    Image lying = Shot("level0-4-lying");
    EXPECT_GT(Count(lying, kEnemyShirt), 30);

    for (int i = 0; i < 3000 && controller->PositionIndex() < 3; ++i) Frame();
    ASSERT_EQ(controller->PositionIndex(), 3);
    camera->GetComponent<Camera>()->SetFieldOfView(50);
    Look(finishView, finishMiddle);
    Frame(60);
    Image lineup = Shot("level0-5-lineup");
    EXPECT_GT(Changed(empty, lineup), 6000);  // three dancers fill a good part of the view
}

}  // namespace
}  // namespace enemies_test
