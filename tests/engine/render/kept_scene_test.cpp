// A scene that does not change between frames is shown again from the picture kept of it; any
// change that shows on screen is drawn at once.

#include "RenderFixture.h"

#include "tests/support/PictureTools.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using picture::MaxDifference;

class KeptScene : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        camera = &MakeCamera({0, 2, -6}, {10, 0, 0});
        sun = &MakeSun({50, 30, 0});
        Shape(PrimitiveShape::Plane, {0, 0, 0}, Vector3(2.0f), {0.4f, 0.6f, 0.4f, 1});
        box = &Shape(PrimitiveShape::Box, {0, 1, 0}, Vector3(1.5f), {0.9f, 0.2f, 0.2f, 1});
    }

    Camera* camera = nullptr;
    Light* sun = nullptr;
    GameObject* box = nullptr;
};

TEST_F(KeptScene, AStillSceneIsShownFromItsPictureAndLooksTheSame)
{
    // An overlay that never says it repeats: the frame is never kept whole, only its scene.
    struct Busy : RenderOverlay {
        void DrawOverlay(int, int) override {}
    } busy;
    renderer->AddOverlay(&busy);
    Frame();
    EXPECT_EQ(renderer->KeptSceneFrames(), 0) << "the first frame has nothing to repeat";
    Frame();
    EXPECT_EQ(renderer->KeptSceneFrames(), 1) << "the second alike is kept";
    // A frame drawn directly in the same state: the box recoloured for a frame and back.
    MeshRenderer& paint = *box->GetComponent<MeshRenderer>();
    paint.SetColor({0.2f, 0.9f, 0.2f, 1});
    Frame();
    paint.SetColor({0.9f, 0.2f, 0.2f, 1});
    Image drawn = Frame();
    const RenderStats drawnStats = renderer->Stats();
    EXPECT_EQ(renderer->KeptSceneFrames(), 1);
    Frame();
    Image kept = Frame();
    EXPECT_EQ(renderer->KeptSceneFrames(), 3);
    EXPECT_LE(MaxDifference(drawn, kept), 1);
    EXPECT_EQ(renderer->Stats().drawCalls, drawnStats.drawCalls) << "the figures of the scene shown";
    EXPECT_EQ(renderer->Stats().triangles, drawnStats.triangles);
    EXPECT_EQ(renderer->KeptWholeFrames(), 0);
    renderer->RemoveOverlay(&busy);
}

TEST_F(KeptScene, EveryChangeThatShowsIsDrawnAtOnce)
{
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a shape moved", [&] { box->GetTransform().SetLocalPosition({0.6f, 1, 0}); }},
        {"a shape turned", [&] { box->GetTransform().SetLocalEulerAngles({0, 30, 0}); }},
        {"a shape recoloured", [&] { box->GetComponent<MeshRenderer>()->SetColor({0.2f, 0.2f, 0.9f, 1}); }},
        {"a shape glows", [&] { box->GetComponent<MeshRenderer>()->SetEmissive({0.8f, 0.8f, 0.0f, 1}); }},
        {"a shape gone", [&] { box->SetActive(false); }},
        {"a shape back", [&] { box->SetActive(true); }},
        {"the camera moved", [&] { camera->GetTransform().SetPosition({0.5f, 2, -6}); }},
        {"the light turned", [&] { sun->GetTransform().SetEulerAngles({30, -40, 0}); }},
        {"the light dimmed", [&] { sun->SetIntensity(0.3f); }},
        {"specks flying", [&] { renderer->Particles().Emit(ParticleBurst{{0, 1, -2}, 40}); }},
    };
    Frame();
    Image before = Frame();  // kept from here on
    for (const Change& change : changes) {
        change.apply();
        const int64_t kept = renderer->KeptSceneFrames();
        Image after = Frame();
        EXPECT_EQ(renderer->KeptSceneFrames(), kept) << change.what << ": drawn, not shown from the picture";
        EXPECT_GT(MaxDifference(before, after), 8) << change.what << ": not on screen";
        // Let the specks die out and the scene settle into a kept picture again.
        for (int i = 0; i < 120 && renderer->Particles().Count() > 0; ++i) Frame();
        Frame();
        before = Frame();
        EXPECT_GT(renderer->KeptSceneFrames(), kept) << change.what << ": kept again once still";
    }
}

TEST_F(KeptScene, AScissorLeftOnByAnOverlayDoesNotClipThePicture)
{
    Frame();
    Image kept = Frame();
    // An overlay that leaves a scissor behind must not clip the picture shown next frame.
    struct Scissors : RenderOverlay {
        void DrawOverlay(int, int) override
        {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 4, 4);
        }
    } scissors;
    renderer->AddOverlay(&scissors);
    Frame();
    Image again = Frame();
    renderer->RemoveOverlay(&scissors);
    EXPECT_GT(renderer->KeptSceneFrames(), 2);
    EXPECT_LE(MaxDifference(kept, again), 1);
}

TEST_F(KeptScene, AFrameWhoseSceneAndOverlaysRepeatIsShownWholeWithoutDrawingThem)
{
    // Paints a corner; says whether it would paint the same as the frame before.
    struct Corner : RenderOverlay {
        bool repeats = true;
        int draws = 0;
        void DrawOverlay(int, int) override
        {
            ++draws;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 30, 30);
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        bool RepeatsLastFrame(int, int) override { return repeats; }
    } corner;
    renderer->AddOverlay(&corner);
    Frame();
    Image drawn = Frame();  // the scene repeats: drawn into its picture, and the frame kept
    EXPECT_EQ(corner.draws, 2);
    EXPECT_EQ(renderer->KeptWholeFrames(), 0);
    Image whole = Frame();
    EXPECT_EQ(corner.draws, 2) << "the overlay is not drawn again";
    EXPECT_EQ(renderer->KeptWholeFrames(), 1);
    EXPECT_LE(MaxDifference(drawn, whole), 1);
    EXPECT_EQ(whole.At(5, kHeight - 5), (Rgba8{0, 0, 255, 255}));

    corner.repeats = false;
    Frame();
    EXPECT_EQ(corner.draws, 3) << "an overlay that changed is drawn";
    corner.repeats = true;
    Frame();
    Frame();
    EXPECT_EQ(corner.draws, 4);
    box->GetTransform().SetLocalPosition({0.6f, 1, 0});
    const int64_t kept = renderer->KeptWholeFrames();
    Image moved = Frame();
    EXPECT_EQ(corner.draws, 5) << "a scene that changed is drawn with its overlays";
    EXPECT_EQ(renderer->KeptWholeFrames(), kept);
    EXPECT_GT(MaxDifference(whole, moved), 8);
    renderer->RemoveOverlay(&corner);
}

TEST_F(KeptScene, SpecksStandingStillInAPausedGameAreKeptWithTheScene)
{
    // An overlay that never says it repeats: the frame is never kept whole, only its scene.
    struct Busy : RenderOverlay {
        void DrawOverlay(int, int) override {}
    } busy;
    renderer->AddOverlay(&busy);
    renderer->Particles().Emit(ParticleBurst{{0, 1, -2}, 40});
    Frame();
    world->GetTime().SetTimeScale(0.0f);
    Frame();
    const int64_t kept = renderer->KeptSceneFrames();
    Image paused = Frame();
    Image later = Frame();
    EXPECT_GT(renderer->Particles().Count(), 0);
    EXPECT_EQ(renderer->KeptSceneFrames(), kept + 2);
    EXPECT_LE(MaxDifference(paused, later), 1);

    world->GetTime().SetTimeScale(1.0f);
    Frame();
    EXPECT_EQ(renderer->KeptSceneFrames(), kept + 2) << "moving again";
    renderer->RemoveOverlay(&busy);
}

}  // namespace
