// skinshots: renders the shop picture of every skin of the player character with the game's own
// renderer and writes them as PNG files (content/resources/Sprites/Skins/<skin name>.png).
//
// The character is made from its prefab in an empty world, posed by its idle clip, turned a
// little towards the light, and photographed for each skin in turn on a see-through background.
// Run it (headless, software GL is fine) after changing a skin or adding one:
//
//     build/<dir>/skinshots [--content <content folder>] [--out <folder>] [--size <pixels>]

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/scene/Scenes.h"
#include "game/all/RegisterAll.h"
#include "game/skins/Skins.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string content = LEGWORK_CONTENT_DIR;
    std::string out;
    int size = 256;
};

bool Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 < argc && a == "--content") o.content = argv[++i];
        else if (i + 1 < argc && a == "--out") o.out = argv[++i];
        else if (i + 1 < argc && a == "--size") o.size = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: skinshots [--content <folder>] [--out <folder>] [--size <pixels>]\n");
            return false;
        }
    }
    if (o.out.empty()) o.out = o.content + "/resources/Sprites/Skins";
    if (o.size < 16 || o.size > 2048) o.size = 256;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) return 2;

    PlatformOptions po;
    po.width = options.size;
    po.height = options.size;
    po.graphics = true;
    std::unique_ptr<Platform> platform = CreateHeadlessPlatform(po);
    World world(platform->GetClock());
    Log& log = world.GetLog();
    if (!platform->Open(world) || !platform->GetDisplay()) {
        log.Warning("skinshots: no off-screen GL context");
        return 1;
    }

    auto& scenes = world.AddSystem<SceneManager>(world, options.content);
    RegisterAllComponents(scenes.Registry());
    RegisterAllAssetTypes(scenes.GetResources());
    world.AddSystem<AnimationSystem>(world);
    auto& renderer = world.AddSystem<Renderer>(world);
    renderer.SetDisplay(platform->GetDisplay());
    world.SetActiveScene(world.CreateScene("Booth"));

    std::shared_ptr<const Prefab> prefab = scenes.GetResources().LoadPrefab("Characters/Player");
    if (!prefab) {
        log.Warning("skinshots: no player character in {}", options.content);
        return 1;
    }
    GameObject& player = Instantiate(world, *prefab, Vector3(0.0f), math::Euler(Vector3(0.0f, 20.0f, 0.0f)));
    auto* holder = player.GetComponent<SkinView>();
    if (!holder) {
        log.Warning("skinshots: the player character has no skin holder");
        return 1;
    }

    GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(math::Euler(Vector3(35.0f, 150.0f, 0.0f)));
    auto& light = sun.AddComponent<Light>();
    light.SetIntensity(1.1f);
    light.SetShadows(false);

    GameObject& lens = world.CreateObject("Booth Camera");
    lens.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 4.3f));
    lens.GetTransform().SetRotation(math::Euler(Vector3(0.0f, 180.0f, 0.0f)));
    auto& camera = lens.AddComponent<Camera>();
    camera.SetFieldOfView(30.0f);
    camera.SetClear(Camera::ClearMode::Color);
    camera.SetBackgroundColor(Vector4(0.0f));
    camera.SetTargetTexture(RenderTexture::Create(options.size, options.size));

    std::filesystem::create_directories(options.out);
    int written = 0;
    for (const Ref<GameObject>& skin : holder->Skins()) {
        if (!skin) continue;
        holder->SelectSkinByName(skin->Name());
        // A few frames of the idle clip, so the bones and the shapes on them settle.
        for (int i = 0; i < 10; ++i) {
            platform->PumpEvents(world);
            world.RunFrame();
            platform->Present();
        }
        if (!renderer.RenderNow(camera)) {
            log.Warning("skinshots: nothing was drawn for {}", skin->Name());
            return 1;
        }
        Image picture = camera.TargetTexture()->ReadPixels();
        std::string path = options.out + "/" + skin->Name() + ".png";
        if (picture.Empty() || !SavePng(picture, path, log)) return 1;
        log.Info("skinshots: {}", path);
        ++written;
    }
    renderer.SetDisplay(nullptr);
    return written > 0 ? 0 : 1;
}
