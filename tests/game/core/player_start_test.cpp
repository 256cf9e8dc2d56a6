// Creating the player character when the main controller wakes: where it starts, which way it
// faces, who is handed it, and what happens without a start point or a template.

#include "ControllerFixture.h"

#include "engine/scene/SceneManager.h"
#include "game/core/CoreComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace fixture;

namespace {

// One row of the table, with both the scene to write and the outcome to expect. The position is
// read only when a player is expected, so the rows without one leave it as {}. A null warning is
// itself an expectation: the run must log no warnings.
struct Case {
    const char* name;
    bool startPoint;      // the main controller's _playerStarterPoint is set (to a rotated object)
    bool marker;          // a PlayerStarterPosition is in the scene
    const char* prefab;   // the _playerPrefab path ("" for none)
    bool playerExpected;
    Vector3 position;
    const char* warning;  // a warning that must be logged, or nullptr
};

// Each case writes its own scene file into a temporary content folder and loads it through the
// real scene manager. The clock is declared before the world because members are built in
// declaration order and the world is constructed from it.
class PlayerStartTest : public ::testing::TestWithParam<Case> {
protected:
    ManualClock clock;
    World world{clock};
    FakeControllers fakes;
    std::filesystem::path content;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-start-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's path is known only after the call. A fatal failure here keeps the test body
        // from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        content = pattern;
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "resources/Characters");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(content / "resources/Characters/Runner.json")
            << R"({"name": "Runner", "tag": "Player", "children": [{"name": "Body", "position": [0, 1, 0]}]})";
        world.GetLog().SetConsole(false);
        // The main controller wakes while the scene loads, so the list of fakes has to be in the
        // world before then.
        world.SetService<ControllerList>(&fakes.list);
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    void WriteStartScene(const Case& c)
    {
        // The start point object is in the scene in every case, even when the main controller
        // doesn't refer to it. It therefore counts only through the reference, not by its name or
        // presence.
        std::string objects = R"({"name": "GameEvents", "components": [{"type": "GameEvents"}]},
            {"name": "Camera Rig", "id": "rig"},
            {"name": "Start Point", "id": "start", "position": [3, 0.5, -2], "rotation": [0, 90, 0]})";
        if (c.marker)
            objects += R"(, {"name": "Marker", "position": [-4, 0, 7], "rotation": [0, 45, 0],
                "components": [{"type": "PlayerStarterPosition"}]})";
        // The main controller's JSON is left open here so that the optional fields can be
        // appended. Its closing brace follows once they are in.
        std::string main = R"({"type": "MainController", "_mainCameraPrefab": "#rig")";
        if (c.startPoint) main += R"(, "_playerStarterPoint": "#start")";
        // With no path the field is left out altogether rather than written without a value.
        if (*c.prefab) main += std::string(R"(, "_playerPrefab": ")") + c.prefab + "\"";
        main += "}";
        objects += R"(, {"name": "MainController", "components": [)" + main + "]}";
        std::ofstream(content / "scenes/Start.json") << R"({"objects": [)" << objects << "]}";
    }
};

TEST_P(PlayerStartTest, PlacesThePlayerAndHandsItOver)
{
    const Case& c = GetParam();
    WriteStartScene(c);
    // The capture starts before the scene loads, because the warnings under test are logged while
    // the main controller wakes.
    LogCapture log(world.GetLog());
    auto& scenes = world.AddSystem<SceneManager>(world, content.string());
    // The scene file names its components by type, so the types must be registered before the
    // load.
    RegisterCoreComponents(scenes.Registry());
    ASSERT_NE(scenes.LoadSceneNow("Start"), nullptr);

    auto* main = world.FindObjectOfType<MainController>();
    ASSERT_NE(main, nullptr);
    GameObject* player = main->PlayerObject();
    EXPECT_EQ(fakes.cameraRig, world.FindObject("Camera Rig"));
    if (!c.playerExpected) {
        EXPECT_EQ(player, nullptr);
        EXPECT_EQ(fakes.playerHandedOver, nullptr);
        EXPECT_EQ(fakes.pursued, nullptr);
        EXPECT_EQ(fakes.uiPlayer, nullptr);
    } else {
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->Name(), "Runner");
        EXPECT_EQ(player->Tag(), "Player");
        const Vector3 p = player->GetTransform().Position();
        EXPECT_NEAR(p.x, c.position.x, 1e-5f);
        EXPECT_NEAR(p.y, c.position.y, 1e-5f);
        EXPECT_NEAR(p.z, c.position.z, 1e-5f);
        // The start point is turned by 90 degrees and the marker by 45, so a player that copied
        // either rotation would fail here. In the case with neither, this holds trivially.
        EXPECT_NEAR(math::Angle(player->GetTransform().Rotation(), math::Identity()), 0.0f, 1e-3f)
            << "the start point's rotation is ignored";
        EXPECT_EQ(fakes.playerHandedOver, player);
        EXPECT_EQ(fakes.pursued, player);
        EXPECT_EQ(fakes.uiPlayer, player);
        // The player is handed to the player controller before the camera controller exists.
        auto setPlayer = std::find(fakes.journal.begin(), fakes.journal.end(), "Player.SetPlayer");
        // If the player was never handed over, its search gives end(), which is less than no
        // iterator of the journal, so the comparison fails then too.
        auto camera = std::find(fakes.journal.begin(), fakes.journal.end(), "Camera.Create");
        EXPECT_LT(setPlayer, camera);
    }
    // A row with a text asks only that this text appears, while a row without one tolerates no
    // warning.
    if (c.warning)
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    else
        EXPECT_EQ(log.Warnings(), 0);

    // The game goes on either way.
    clock.Advance(0.02);
    world.RunFrame();
    world.RunFrame();
}

// The last argument names each test after its row, so the names must be unique and made of
// letters, digits or underscores. The expected positions repeat those in WriteStartScene: (3, 0.5,
// -2) for the start point and (-4, 0, 7) for the marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerStartTest,
    ::testing::Values(
        Case{"StartPointWinsOverTheMarker", true, true, "Characters/Runner", true, {3, 0.5f, -2}, nullptr},
        Case{"MarkerWhenNoStartPoint", false, true, "Characters/Runner", true, {-4, 0, 7}, nullptr},
        Case{"OriginWithoutEither", false, false, "Characters/Runner", true, {0, 0, 0}, "no player start point"},
        Case{"NoTemplate", true, false, "", false, {}, "no player template is set"},
        Case{"TemplateThatDoesNotLoad", true, false, "Characters/Nobody", false, {}, "runs without a player"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
