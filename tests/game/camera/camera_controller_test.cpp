/*
 * Runs a world with a player, a camera rig and virtual cameras frame by frame, and checks where
 * the rig stands and which virtual camera is live. The camera controller places the rig on the
 * object its view pursues, while camera names raised on the game hub change the priorities of the
 * virtual cameras. The renderer's brain reads those priorities at its next camera update, so a
 * raised name shows in the picture one frame later. Most tests run one frame after the start
 * before raising a name, because a virtual camera begins listening in its first frame.
 */
#include "CameraFixture.h"

#include <vector>

namespace {

TEST_F(CameraTest, TheRigStandsOnThePlayerInTheFrameThePlayerMoved)
{
    player->AddComponent<Runner>();
    VirtualCamera& base = AddVirtualCamera("BaseVirtualCamera", 10, {0.0f, 6.0f, -8.0f});
    StartMainController();
    // No frame has run yet: starting the main controller already gives the rig its target and sets
    // the changing state.
    EXPECT_EQ(rigView->PursuedObject(), player);
    EXPECT_TRUE(rigView->ObjectChanging());

    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        Vector3 at = player->GetTransform().Position();
        // The player starts at z = 1 and gains 0.5 a frame, so after frame 3 it stands at (2, 0,
        // 2.5). A rig that followed one frame late would still be at z = 2.
        EXPECT_EQ(at, Vector3(2.0f, 0.0f, 1.0f + 0.5f * float(frame)));
        EXPECT_EQ(rig->GetTransform().Position(), at) << "frame " << frame;  // exactly: no smoothing
        // The virtual camera frames the scene from the rig in the same frame.
        EXPECT_EQ(renderer->Brain().Live(), &base);
        // With the offset added, the camera of frame 3 is at (2, 6, -5.5).
        EXPECT_EQ(camera->GetTransform().Position(), at + Vector3(0.0f, 6.0f, -8.0f));
    }
}

TEST_F(CameraTest, LevelStartAsksForTheBaseCameraNextLevelAndRestartForTheStartPosition)
{
    VirtualCamera& base = AddVirtualCamera("BaseVirtualCamera", 10);
    VirtualCamera& start = AddVirtualCamera("Start Position Camera", 0);
    VirtualCamera& upToUp = AddVirtualCamera("Up-to-up Virtual Camera", 0);
    StartMainController();
    Frame();  // first frame: the controllers subscribe, the virtual cameras start listening

    std::vector<std::string> names;
    struct Listener {
        std::vector<std::string>* names;
        void Heard(const std::string& n) { names->push_back(n); }
    } listener{&names};
    // Subscribed after the first frame, so the recorded names begin with the one that LevelStart
    // raises below.
    game->OnSettingActiveCamera.Subscribe(&listener, &Listener::Heard);

    game->LevelStart();
    // The named camera is lifted from its scene priority of 10 to 100; the others stay at 0.
    EXPECT_EQ(base.Priority(), 100);
    EXPECT_EQ(start.Priority(), 0);

    // The level loader asks for the top camera first, in the same dispatch; the start position
    // camera is the one left live.
    game->SetActiveCamera("Up-to-up Virtual Camera");
    EXPECT_EQ(upToUp.Priority(), 100);
    game->NextLevel();
    // Each new name also sends the cameras it does not match back to their own scene priority:
    // base returns to 10, not to 0.
    EXPECT_EQ(base.Priority(), 10);
    EXPECT_EQ(start.Priority(), 100);
    EXPECT_EQ(upToUp.Priority(), 0);
    Frame();
    EXPECT_EQ(renderer->Brain().Live(), &start);

    game->LevelStart();
    game->LevelRestart();
    EXPECT_EQ(start.Priority(), 100);
    EXPECT_EQ(base.Priority(), 10);
    // One name for each of the five requests, in call order: LevelStart, the direct request,
    // NextLevel, LevelStart, LevelRestart.
    EXPECT_EQ(names, (std::vector<std::string>{"BaseVirtualCamera", "Up-to-up Virtual Camera",
                                               "Start Position Camera", "BaseVirtualCamera",
                                               "Start Position Camera"}));
}

TEST_F(CameraTest, DancingCameraLiftsOnlyItselfAndGoesLiveAtTheNextCameraUpdate)
{
    VirtualCamera& base = AddVirtualCamera("BaseVirtualCamera", 10);
    VirtualCamera& dancing = AddVirtualCamera("Dancing Camera", 0);
    VirtualCamera& start = AddVirtualCamera("Start Position Camera", 0);
    StartMainController();
    Frame();
    EXPECT_EQ(renderer->Brain().Live(), &base);

    game->SetActiveCamera("Dancing Camera");
    // Base is not lowered; the dancing camera wins because 100 is above 10.
    EXPECT_EQ(base.Priority(), 10);
    EXPECT_EQ(dancing.Priority(), 100);
    EXPECT_EQ(start.Priority(), 0);
    EXPECT_EQ(renderer->Brain().Live(), &base);  // written now, read at the next camera update
    Frame();
    EXPECT_EQ(renderer->Brain().Live(), &dancing);

    // A name nobody has puts everyone back to the scene's priorities.
    game->SetActiveCamera("No Such Camera");
    // Dancing falls from 100 to 0, which leaves base with the highest priority again.
    EXPECT_EQ(base.Priority(), 10);
    EXPECT_EQ(dancing.Priority(), 0);
    EXPECT_EQ(start.Priority(), 0);
    game->SetActiveCamera("dancing camera");  // names are compared exactly
    EXPECT_EQ(dancing.Priority(), 0);
}

TEST_F(CameraTest, ADestroyedVirtualCameraNoLongerReacts)
{
    VirtualCamera& base = AddVirtualCamera("BaseVirtualCamera", 10);
    VirtualCamera& dancing = AddVirtualCamera("Dancing Camera", 0);
    StartMainController();
    Frame();
    // Counted after the first frame, when both virtual cameras have subscribed, so the loss of one
    // must show as exactly one less.
    size_t listening = game->OnSettingActiveCamera.Count();

    world.Destroy(dancing.GetGameObject());  // as with its level scene
    // Destruction is completed by running a frame, so the count is read after it.
    Frame();
    EXPECT_EQ(game->OnSettingActiveCamera.Count(), listening - 1);
    game->SetActiveCamera("Dancing Camera");
    EXPECT_EQ(base.Priority(), 10);
    Frame();
    EXPECT_EQ(renderer->Brain().Live(), &base);
}

TEST_F(CameraTest, ANameRaisedBeforeAVirtualCamerasFirstFrameDoesNotReachIt)
{
    StartMainController();
    // Added without a frame in between, so it is not listening when the name is raised and keeps
    // its 5.
    VirtualCamera& late = AddVirtualCamera("Dancing Camera", 5);
    game->SetActiveCamera("Dancing Camera");
    EXPECT_EQ(late.Priority(), 5);
    Frame();
    auto* view = late.GetGameObject().GetComponent<VirtualCameraView>();
    // The view has now taken 5 as the priority to fall back to, and the last check relies on it:
    // 5, then 100, then 5 again.
    EXPECT_EQ(view->BasePriority(), 5);
    game->SetActiveCamera("Dancing Camera");
    EXPECT_EQ(late.Priority(), 100);
    game->SetActiveCamera("BaseVirtualCamera");
    EXPECT_EQ(late.Priority(), 5);
}

TEST_F(CameraTest, TheControllerKeepsItsFirstRigAndCopesWithoutOne)
{
    StartMainController();
    GameObject& other = world.CreateObject("Other Rig");
    auto& otherView = other.AddComponent<CameraView>();
    controller->SetCamera(&otherView);
    // A second rig is refused while the controller already has one.
    EXPECT_EQ(controller->Camera(), rigView);

    // Cleared first, so that the check below can only pass if SetCameraChanging sets it again.
    rigView->SetObjectChangingState(false);
    controller->SetCameraChanging();
    EXPECT_TRUE(rigView->ObjectChanging());

    controller->SetPursuedObject(nullptr);
    Frame();  // nothing to follow: the rig stays where it is
    EXPECT_EQ(rig->GetTransform().Position(), Vector3(0.0f));
    // The refused rig was never given a target either.
    EXPECT_EQ(otherView.PursuedObject(), nullptr);
}

TEST_F(CameraTest, ARigWithoutACameraViewIsReported)
{
    LogCapture log(world.GetLog());
    GameObject& bare = world.CreateObject("Bare Rig");
    // The rig must be swapped before the start, because the controller takes it while it is being
    // set up.
    onlyCamera.rig = &bare;
    StartMainController();
    EXPECT_EQ(controller->Camera(), nullptr);
    EXPECT_TRUE(log.Contains("the camera rig 'Bare Rig' has no CameraView"));
    Frame();  // and the follow does nothing
}

TEST_F(CameraTest, AVirtualCameraWithoutAHubOrACameraSaysSo)
{
    StartMainController();
    LogCapture log(world.GetLog());
    GameObject& bare = world.CreateObject("Bare View");
    bare.AddComponent<VirtualCameraView>();
    // The hub is still there when the bare view starts, so that view reports its missing camera.
    // The late object starts one frame later, has a camera, and finds no hub. Swapping these steps
    // would mix up the two messages.
    world.Destroy(game->GetGameObject());
    Frame();  // the hub goes at the end of this frame, the bare view starts in it
    GameObject& late = world.CreateObject("Late Camera");
    late.AddComponent<VirtualCamera>();
    late.AddComponent<VirtualCameraView>();
    Frame();
    EXPECT_TRUE(log.Contains("VirtualCameraView on 'Bare View': the object has no VirtualCamera"));
    EXPECT_TRUE(log.Contains("VirtualCameraView on 'Late Camera': there is no GameEvents hub"));
}

}  // namespace
