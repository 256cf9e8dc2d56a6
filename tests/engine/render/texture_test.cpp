#include "RenderFixture.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A 2x2 picture: top row red, green; bottom row blue, white.
const uint8_t kPixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST(TextureWithoutGl, KeepsItsPixelsBottomRowFirstAndUploadsNothing)
{
    auto t = Texture::FromPixels(2, 2, kPixels);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 2);
    ASSERT_EQ(t->Pixels().size(), 16u);
    EXPECT_EQ(t->Pixels()[0], 0);    // bottom-left: blue
    EXPECT_EQ(t->Pixels()[2], 255);
    EXPECT_EQ(t->Pixels()[8], 255);  // top-left: red
    EXPECT_EQ(t->GlId(), 0u);        // no context: nothing to upload to, and no GL call made

    auto bad = Texture::FromPixels(0, 5, nullptr);
    EXPECT_EQ(bad->Width(), 1);
    EXPECT_EQ(bad->Pixels(), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(TextureWithoutGl, AMissingOrBrokenFileGivesAWhitePlaceholderAndAWarning)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    std::string broken = std::string(LEGWORK_BINARY_DIR) + "/render-broken.png";
    if (std::FILE* f = std::fopen(broken.c_str(), "wb")) {
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    for (const std::string& path : {std::string("/nonexistent/picture.png"), broken}) {
        LogCapture log(world.GetLog());
        auto t = Texture::FromPngFile(path, world.GetLog());
        EXPECT_TRUE(t->IsPlaceholder()) << path;
        EXPECT_EQ(t->Width(), 1);
        EXPECT_TRUE(log.Contains("Cannot read the picture " + path)) << path;
    }
}

TEST(TextureWithoutGl, APictureSavedAndReadBackIsTheSame)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    Image image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(kPixels, kPixels + 16);
    std::string path = std::string(LEGWORK_BINARY_DIR) + "/render-roundtrip.png";
    ASSERT_TRUE(SavePng(image, path, world.GetLog()));
    Image back = LoadImageFile(path, world.GetLog());
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_EQ(back.At(1, 0), (Rgba8{0, 255, 0, 255}));  // x right, y down
    EXPECT_EQ(back.At(5, 0), Rgba8{});                   // outside: blank

    LogCapture log(world.GetLog());
    EXPECT_FALSE(SavePng(image, "/nonexistent/folder/out.png", world.GetLog()));
    EXPECT_FALSE(SavePng(Image{}, path, world.GetLog()));
    EXPECT_EQ(log.Warnings(), 2);
    EXPECT_EQ(LoadImageFile(path, world.GetLog()).rgba, image.rgba);  // the failed writes left it alone
}

using TextureOnGpu = RenderFixture;

TEST_F(TextureOnGpu, UploadsOnFirstUseAndAgainAfterTheContextChanged)
{
    auto t = Texture::FromPixels(2, 2, kPixels);
    unsigned id = t->GlId();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(t->GlId(), id);
    // The texture holds the picture with (0, 0) at the bottom-left: read it back.
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    uint8_t px[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[2], 255);  // blue, from the picture's bottom row
    EXPECT_EQ(px[0], 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fb);

    // Another context: the texture notices and uploads itself again.
    gpu::ContextScope another;
    EXPECT_NE(t->GlId(), 0u);
}

TEST_F(TextureOnGpu, ACameraRendersIntoATargetThatATextureShows)
{
    auto target = RenderTexture::Create(32, 32);
    Camera& cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam.SetTargetTexture(target);
    cam.SetClear(Camera::ClearMode::Color);
    cam.SetBackgroundColor({0, 0, 0, 0});
    MakeSun({50, 30, 0}).SetShadows(false);
    Shape(PrimitiveShape::Box, {0, 0, 0}, Vector3(1.0f), {1, 0.2f, 0.2f, 1});

    Frame();
    Image picture = target->ReadPixels();
    ASSERT_EQ(picture.width, 32);
    EXPECT_GT(picture.At(16, 16).r, 150);          // the box in the middle
    EXPECT_EQ(picture.At(0, 0), (Rgba8{0, 0, 0, 0}));  // a see-through backdrop around it
    EXPECT_NE(target->GetTexture()->GlId(), 0u);
    EXPECT_EQ(renderer->MainCamera(), nullptr);  // a camera with a target is not the main one
    EXPECT_TRUE(renderer->RenderNow(cam));
}

}  // namespace
