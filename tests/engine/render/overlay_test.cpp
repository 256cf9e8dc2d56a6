/*
 * Checks how the renderer runs registered overlays: after the scene, in the order they were added,
 * with the frame's size. Painters append to one list that a test owns, so comparing that list
 * shows which overlays ran and in what order, while pixels and draw counts show what became of the
 * scene. Painters leave GL state changed, so drawing a second frame also tests how the renderer
 * recovers. The last test runs a scene without any GL context.
 */
#include "RenderFixture.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace {

// Paints a rectangle of one colour with a scissored clear, and notes what it was given.
struct Painter : RenderOverlay {
    Painter(std::vector<std::string>& calls, std::string name, PixelRect rect, Vector4 color)
        : calls(calls), name(std::move(name)), rect(rect), color(color)
    {
    }
    void DrawOverlay(int width, int height) override
    {
        calls.push_back(name + " " + std::to_string(width) + "x" + std::to_string(height));
        // Both flags have to be read before the lines below enable the same states, or the painter
        // would see its own changes.
        GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND);
        // Overwritten on each draw, so after several frames it speaks for the latest one only.
        sawCleanState = !depthTest && !blend;
        // The scissor limits glClear as well as drawing, which is how a clear paints just the
        // rectangle. It also stays on afterwards, so leftover state could cut the next frame's
        // clear down to this rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.width, rect.height);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);  // left dirty on purpose: the renderer must cope
        glEnable(GL_BLEND);
    }
    // A reference, so several painters write to the same list and their relative order shows; the
    // list must outlive them.
    std::vector<std::string>& calls;
    std::string name;
    PixelRect rect;
    Vector4 color;
    bool sawCleanState = false;
};

using Overlays = RenderFixture;

TEST_F(Overlays, DrawOnTopOfTheSceneInRegistrationOrderWithTheFramebufferSize)
{
    MakeCamera({0, 1, -5}, {0, 0, 0});
    MakeSun({50, 30, 0});
    Shape(PrimitiveShape::Box, {0, 1, 0}, Vector3(3.0f), {1, 1, 1, 1});
    std::vector<std::string> calls;
    Painter red(calls, "red", {0, 0, 100, 100}, {1, 0, 0, 1});
    Painter blue(calls, "blue", {50, 50, 100, 100}, {0, 0, 1, 1});
    renderer->AddOverlay(&red);
    renderer->AddOverlay(&blue);
    renderer->AddOverlay(&red);  // once is enough
    EXPECT_EQ(renderer->OverlayCount(), 2u);

    Image image = Frame();
    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    // Adding red again after blue neither draws it twice nor moves it behind blue.
    EXPECT_EQ(calls, (std::vector<std::string>{"red " + size, "blue " + size}));
    EXPECT_TRUE(red.sawCleanState);
    // Rows count from the top in the picture; the overlays' rectangles from the bottom.
    EXPECT_EQ(image.At(10, kHeight - 10), (Rgba8{255, 0, 0, 255}));
    // 75 columns in and about 75 rows up lies in both rectangles, since red covers 0 to 99 and
    // blue 50 to 149 on each axis. The pixel above, at 10, lies in red alone.
    EXPECT_EQ(image.At(75, kHeight - 75), (Rgba8{0, 0, 255, 255}));  // blue came second, on top
    EXPECT_NE(image.At(kWidth / 2, kHeight / 2 - 60), (Rgba8{255, 0, 0, 255}));  // the scene elsewhere

    // The scene still draws right after an overlay left its state behind.
    calls.clear();
    Image again = Frame();
    EXPECT_EQ(again.At(kWidth / 2, kHeight / 4), image.At(kWidth / 2, kHeight / 4));
    EXPECT_TRUE(red.sawCleanState);

    renderer->RemoveOverlay(&red);
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"blue " + size}));
}

TEST_F(Overlays, OneThatHidesEverythingUnderItSparesTheSceneAndTheOverlaysBefore)
{
    struct Curtain : Painter {
        using Painter::Painter;
        // Asked again for each frame, so flipping it between frames brings the scene and the
        // earlier overlay back without registering anything anew.
        bool closed = true;
        bool HidesWhatIsBelow(int, int) override { return closed; }
    };
    MakeCamera({0, 1, -5}, {0, 0, 0});
    MakeSun({50, 30, 0});
    Shape(PrimitiveShape::Box, {0, 1, 0}, Vector3(3.0f), {1, 1, 1, 1});
    std::vector<std::string> calls;
    Painter under(calls, "under", {0, 0, 10, 10}, {1, 0, 0, 1});
    Curtain curtain(calls, "curtain", {0, 0, kWidth, kHeight}, {0, 1, 0, 1});
    Painter over(calls, "over", {0, 0, 10, 10}, {0, 0, 1, 1});
    renderer->AddOverlay(&under);
    renderer->AddOverlay(&curtain);
    renderer->AddOverlay(&over);

    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"curtain " + size, "over " + size}));
    // The painters clear through GL directly and do not add to this count, so zero means the scene
    // itself was skipped.
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    EXPECT_TRUE(curtain.sawCleanState);

    curtain.closed = false;
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"under " + size, "curtain " + size, "over " + size}));
    EXPECT_GT(renderer->Stats().drawCalls, 0);
}

TEST_F(Overlays, AComponentOverlayIsDroppedWhenItIsDestroyed)
{
    struct CanvasLike : Component, RenderOverlay {
        // Points at a counter in the test's own frame, so the number can still be read once the
        // component is gone.
        int* draws = nullptr;
        void DrawOverlay(int, int) override { ++*draws; }
    };
    int draws = 0;
    auto& canvas = world->CreateObject("canvas").AddComponent<CanvasLike>();
    canvas.draws = &draws;
    renderer->AddOverlay(&canvas);
    Frame();
    EXPECT_EQ(draws, 1);
    // Destruction is deferred: the next frame still draws the canvas, and the renderer has let go
    // of its pointer by the time that frame ends.
    world->Destroy(canvas.GetGameObject());  // forgot to unregister
    Frame();
    EXPECT_EQ(renderer->OverlayCount(), 0u);
    // With the overlay gone this frame must not reach the canvas, so the count stays at 1 + 1 = 2.
    Frame();
    EXPECT_EQ(draws, 2);  // drawn in the frame it was destroyed, then never again
}

// A plain TEST without the fixture, so no GL context is opened and sizes come from the nominal
// screen: 540x960 until it is set.
TEST(RendererWithoutDisplay, ReportsTheNominalScreenAndDrawsNothing)
{
    ManualClock clock;
    World world(clock);
    auto& renderer = world.AddSystem<Renderer>(world);
    EXPECT_FALSE(renderer.CanDraw());
    EXPECT_EQ(renderer.ScreenWidth(), 540);
    EXPECT_EQ(renderer.ScreenHeight(), 960);
    renderer.SetNominalScreenSize(720, 1280);
    EXPECT_EQ(renderer.SafeArea(), (PixelRect{0, 0, 720, 1280}));
    // A whole scene runs without a GL context: any GL call here would abort.
    GameObject& cam = world.CreateObject("camera");
    cam.AddComponent<Camera>();
    world.CreateObject("sun").AddComponent<Light>();
    world.CreateObject("box").AddComponent<MeshRenderer>();
    for (int i = 0; i < 3; ++i) {
        // The manual clock moves only when told to, so each frame needs its own step of time
        // first.
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    EXPECT_TRUE(renderer.ReadScreen().Empty());
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    EXPECT_EQ(renderer.MeshRenderers().size(), 1u);
}

}  // namespace
