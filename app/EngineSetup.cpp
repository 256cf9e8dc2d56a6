#include "app/EngineSetup.h"

#include "engine/app/CommandLine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/Haptics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/ui/UISystem.h"

#include <memory>

void SetUpEngine(World& world, const CommandLine& options)
{
    // Scenes first: a load requested last frame takes effect before anything reads the world.
    if (!world.GetSystem<SceneManager>())
        world.AddSystem<SceneManager>(world, options.contentDir.empty() ? Resources::DefaultContentRoot()
                                                                        : options.contentDir);

    // Input.
    auto& input = world.AddSystem<PointerInput>(world);
    if (!options.inputScript.empty())
        input.SetSource(std::make_unique<ScriptedPointerSource>(
            ScriptedPointerSource::FromFile(options.inputScript, world.GetLog())));

    // Physics.
    if (!world.GetSystem<PhysicsWorld>()) world.AddSystem<PhysicsWorld>();

    // Animation: every animator steps after Update, delayed calls and routines, then its IK pass.
    if (!world.GetSystem<AnimationSystem>()) world.AddSystem<AnimationSystem>(world);

    // The UI after input, so its clicks reach the listeners before any Update and the game reads the
    // same touches; it draws itself as the Renderer's overlay, after the 3D scene.
    world.AddSystem<UISystem>(world);

    // Ads, the social start-up and the remote configuration; the house ads draw above the game's UI.
    InstallSdk(world, options.contentDir.empty() ? Resources::DefaultContentRoot() : options.contentDir, options.headless);

    // Cameras and rendering, last: they show what the frame made.
    auto& renderer = world.AddSystem<Renderer>(world);
    renderer.SetNominalScreenSize(options.width, options.height);

    // Sound after the cameras, so the listener stands where this frame's camera stands. Headless
    // runs hear nothing unless a test asks for the WAV file.
    if (!world.GetSystem<AudioSystem>()) {
        AudioOutputKind output = AudioOutputKind::Null;
        if (!options.audioOutPath.empty()) output = AudioOutputKind::WavFile;
        else if (!options.headless && !options.mute) output = AudioOutputKind::Device;
        world.AddSystem<AudioSystem>(world, output, options.audioOutPath);
    }
    if (!world.GetSystem<Haptics>()) world.AddSystem<Haptics>();
}
